#pragma once

#include "host/AAXHostTool.h"

#include <sstream>
#include <string>
#include <vector>

namespace orvane::aaxhost::test
{
// One in-process run of orvane-aaxhost's command line: its exit code and what it printed.
struct ToolRun
{
  int code = -1;
  std::string out;
  std::string err;
};

// Runs args with the test target's plug-in library (ORVANE_TEST_AAXPLUGIN) as the default.
inline ToolRun RunTool(const std::vector<std::string>& args)
{
  std::ostringstream out, err;
  ToolRun run;
  run.code = RunAAXHost(args, ORVANE_TEST_AAXPLUGIN, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}
} // namespace orvane::aaxhost::test
