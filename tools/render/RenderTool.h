#pragma once

#include "RenderProcessor.h"

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::render
{
using ProcessorFactory = std::function<std::unique_ptr<RenderProcessor>()>;

struct ToolStreams
{
  std::ostream& out;
  std::ostream& err;
  bool outIsTerminal = false; // draws the progress bar on `out`
  const std::atomic<bool>* cancel = nullptr;
};

// The whole of orvane-render for the arguments after the program name; returns the exit
// code. Messages go to the given streams; files are written only when complete.
int RunRenderTool(const std::vector<std::string>& args, const ProcessorFactory& makeProcessor,
                  const ToolStreams& streams);
} // namespace orvane::render
