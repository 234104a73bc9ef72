// orvane-render: puts audio files through the Orvane effect (see --help).
#include "OrvaneRenderProcessor.h"
#include "RenderTool.h"
#include "StopSignals.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
  // Signal handlers update this counter, and the tool reaches it through streams so a stop can be
  // noticed while it works.
  std::atomic<int>& stop = orvane::files::InstallStopSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The third field records whether stderr is a terminal, which decides whether a progress bar is
  // drawn there.
  orvane::render::ToolStreams streams{std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0, &stop};
  return orvane::render::RunRenderTool(
      args, [] { return std::make_unique<orvane::render::OrvaneRenderProcessor>(); }, streams);
}
