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
  std::ostream& out;          // what was asked for: --help, --list-presets, --print-params
  std::ostream& err;          // messages, warnings, the summary and the progress bar
  bool errIsTerminal = false; // draws the progress bar on `err`
  // Holds the number of a signal that asked the run to stop (0 while none did).
  const std::atomic<int>* cancel = nullptr;
};

// The whole of orvane-render for the arguments after the program name; returns the exit
// code. Outputs are written only when everything succeeded; otherwise nothing is touched.
int RunRenderTool(const std::vector<std::string>& args, const ProcessorFactory& makeProcessor,
                  const ToolStreams& streams);
} // namespace orvane::render
