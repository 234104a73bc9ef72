#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AAX_IEffectParameters;

namespace orvane::aaxhost
{
// One host call, parsed from a line such as "@0.5 update 3 0.25":
//   update ID NORM | value ID | display ID NORM | parse ID TEXT | chunk-id INDEX | chunk-size ID |
//   get-chunk ID FILE | set-chunk ID FILE | compare-chunk ID FILE | notify CODE [TEXT] | bypass on|off
struct HostCall
{
  std::optional<double> mSeconds; // when given with "@SECONDS"
  std::string mText;              // the whole line as printed in results
  std::string mName;
  std::vector<std::string> mArgs; // the last argument of parse / notify keeps its spaces
};

// Parses one line; false with a message for a malformed or unknown call. Blank lines and lines
// starting with "#" give no call (true, call.mName empty).
bool ParseHostCall(const std::string& line, HostCall& call, std::string& error);
// Parses a whole file of calls; false with "FILE:LINE: message" for the first bad line.
bool ReadHostCalls(const std::string& path, std::vector<HostCall>& calls, std::string& error);

// Runs one call on a parameters object and returns its result line
// "CALL -> RESULT-CODE [values]". Files named by chunk calls are read or written as asked.
std::string RunHostCall(AAX_IEffectParameters& params, const HostCall& call);
// Whether a result line tells of a file its call could not read or write ("-> error: ...",
// "-> 0 error: ..."); the plug-in's own result codes are reported, not judged.
bool HostCallFailed(const std::string& line);

// A chunk identifier given as four characters or a decimal number; false for anything else.
bool ParseChunkID(const std::string& text, uint32_t& id);
} // namespace orvane::aaxhost
