// orvane-render: puts audio files through the Orvane effect (see --help).
#include "OrvaneRenderProcessor.h"
#include "RenderTool.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace
{
std::atomic<bool> sInterrupted{false};

extern "C" void OnInterrupt(int)
{
  sInterrupted.store(true, std::memory_order_relaxed);
}
} // namespace

int main(int argc, char** argv)
{
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  const std::vector<std::string> args(argv + 1, argv + argc);
  orvane::render::ToolStreams streams{std::cout, std::cerr, ::isatty(STDOUT_FILENO) != 0, &sInterrupted};
  return orvane::render::RunRenderTool(
      args, [] { return std::make_unique<orvane::render::OrvaneRenderProcessor>(); }, streams);
}
