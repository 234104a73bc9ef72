#pragma once

#include <atomic>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::aaxhost
{
// Exit codes of orvane-aaxhost.
enum AAXHostExit : int
{
  kAAXHostOk = 0,
  kAAXHostFailed = 1,       // the library, a file or a host call failed
  kAAXHostUsage = 2,        // bad arguments or a malformed calls file
  kAAXHostSignalBase = 128, // + the signal that stopped a render; no output was touched
};

// Runs orvane-aaxhost with argv[1..]: results on out, messages on err; returns the exit code.
// defaultPlugin: the library used without --plugin. stop (if given): set to a signal's number
// by a handler, it breaks off a render before its outputs are put in place.
int RunAAXHost(const std::vector<std::string>& args, const std::string& defaultPlugin, std::ostream& out,
               std::ostream& err, const std::atomic<int>* stop = nullptr);

std::string AAXHostUsage();
} // namespace orvane::aaxhost
