#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orvane::aaxhost
{
// Exit codes of orvane-aaxhost.
enum AAXHostExit : int
{
  kAAXHostOk = 0,
  kAAXHostFailed = 1, // the library, a file or a host call failed
  kAAXHostUsage = 2,  // bad arguments or a malformed calls file
};

// Runs orvane-aaxhost with argv[1..]: results on out, messages on err; returns the exit code.
// defaultPlugin: the library used without --plugin.
int RunAAXHost(const std::vector<std::string>& args, const std::string& defaultPlugin, std::ostream& out,
               std::ostream& err);

std::string AAXHostUsage();
} // namespace orvane::aaxhost
