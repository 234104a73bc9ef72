// orvane-aaxhost: a host harness that drives the plug-in library through its entry points.
#include "AAXHostTool.h"
#include "StopSignals.h"

#include <iostream>

#ifndef ORVANE_AAXHOST_DEFAULT_PLUGIN
#define ORVANE_AAXHOST_DEFAULT_PLUGIN ""
#endif

int main(int argc, char** argv)
{
  const std::atomic<int>& stop = orvane::files::InstallStopSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  return orvane::aaxhost::RunAAXHost(args, ORVANE_AAXHOST_DEFAULT_PLUGIN, std::cout, std::cerr, &stop);
}
