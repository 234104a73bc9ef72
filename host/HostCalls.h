#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AAX_IEffectParameters;
class AAX_IEffectGUI;

namespace orvane::aaxhost
{
// One host call, parsed from a line such as "@0.5 update 3 0.25". An argument with blanks is
// written in double quotes (update "fx level" 0.5).
//   update ID NORM | value ID | display ID NORM | parse ID TEXT | chunk-id INDEX | chunk-size ID |
//   get-chunk ID FILE | set-chunk ID FILE | compare-chunk ID FILE | notify CODE [TEXT] | bypass on|off |
//   highlight ID on|off COLOUR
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
enum class CallsFile
{
  kRead,
  kUnreadable, // missing or not readable: a file error
  kMalformed,  // a bad line: a usage error
};
// Parses a whole file of calls; with a message ("FILE: cannot be opened", "FILE:LINE: message"
// for the first bad line) unless read.
CallsFile ReadHostCalls(const std::string& path, std::vector<HostCall>& calls, std::string& error);

// Runs one call on a parameters object and returns its result line
// "CALL -> RESULT-CODE [values]". A parameter is given by its identifier or its name (any
// letter case); a text that is neither goes to the plug-in as it is, and the line ends with
// the names it was probably meant to be. Files named by chunk calls are read or written as asked.
// highlight goes to the GUI object, and needs one whose editor is open: without it the line
// tells of the error.
std::string RunHostCall(AAX_IEffectParameters& params, const HostCall& call, AAX_IEffectGUI* gui = nullptr);
// Whether a result line tells of a failed call: a result code other than 0 (AAX_SUCCESS), or a
// file its call could not read or write ("-> error: ...", "-> 0 error: ...").
bool HostCallFailed(const std::string& line);

// A chunk identifier given as four characters or a decimal number; false for anything else.
bool ParseChunkID(const std::string& text, uint32_t& id);
} // namespace orvane::aaxhost
