// orvane-render: puts audio files through the Orvane effect (see --help).
#include "OrvaneRenderProcessor.h"
#include "RenderTool.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace
{
std::atomic<int> sSignal{0};

extern "C" void OnSignal(int signal)
{
  sSignal.store(signal, std::memory_order_relaxed);
}

// SIGINT, SIGTERM and SIGHUP ask the run to stop: it removes its temporaries and leaves every
// target as it was. Without SA_RESTART a blocking call (a FIFO waiting for its reader) is
// broken off too. A reader that goes away gives a write error instead of killing us.
void InstallSignalHandlers()
{
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}
} // namespace

int main(int argc, char** argv)
{
  InstallSignalHandlers();
  const std::vector<std::string> args(argv + 1, argv + argc);
  orvane::render::ToolStreams streams{std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0, &sSignal};
  return orvane::render::RunRenderTool(
      args, [] { return std::make_unique<orvane::render::OrvaneRenderProcessor>(); }, streams);
}
