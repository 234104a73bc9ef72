/*
 * Reads host-call scripts and runs each call against the plug-in's parameter object. ParseHostCall
 * turns one line into a HostCall (an optional time, a name and its arguments) and checks the
 * argument count and forms against the table in Shapes. ReadHostCalls applies it line by line and
 * stops at the first bad line. RunHostCall parses the checked arguments again, resolves a
 * parameter given by identifier or by name, makes the AAX call and returns one "TEXT -> RESULT
 * [values]" line, from which HostCallFailed later reads the result code. Chunk calls move data
 * between files and the header-plus-data records AAX uses.
 */
#include "HostCalls.h"

#include "HostDescription.h"
#include "NameSuggestions.h"
#include "OutputSet.h"
#include "aax/AAX_IEffectGUI.h"
#include "aax/AAX_IEffectParameters.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <strings.h>

namespace orvane::aaxhost
{
namespace
{
// The display length a host offers for one value.
constexpr int32_t kDisplayLength = 31;

// How many arguments a call takes. With mRestIsText, the last argument is everything left on the
// line, quotes and blanks included: in `parse "fx level" -6 dB` the text is "-6 dB".
struct CallShape
{
  int mMinArgs;
  int mMaxArgs;
  bool mRestIsText; // the last argument takes the rest of the line
};

const std::map<std::string, CallShape>& Shapes()
{
  // ParseHostCall uses this table both for its checks and for suggestions on an unknown call; a
  // new call needs an entry here and a branch in RunHostCall.
  static const std::map<std::string, CallShape> shapes = {
      {"update", {2, 2, false}},   {"value", {1, 1, false}},    {"display", {2, 2, false}},
      {"parse", {2, 2, true}},     {"chunk-id", {1, 1, false}}, {"chunk-size", {1, 1, false}},
      {"get-chunk", {2, 2, true}}, {"set-chunk", {2, 2, true}}, {"compare-chunk", {2, 2, true}},
      {"notify", {1, 2, true}},    {"bypass", {1, 1, false}},   {"highlight", {3, 3, false}},
  };
  return shapes;
}

// Accepts only a finite number with nothing after it: "0.5" passes, while "0.5x", "inf", "nan" and
// an out-of-range "1e999" fail.
bool ParseDouble(const std::string& text, double& value)
{
  if (text.empty())
    return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return *end == 0 && errno != ERANGE && std::isfinite(value);
}

// A base-10 whole number with nothing after it; a value outside long long fails through ERANGE.
bool ParseInt(const std::string& text, long long& value)
{
  if (text.empty())
    return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  return *end == 0 && errno != ERANGE;
}

std::string Trim(const std::string& text)
{
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
    return "";
  const size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// %.17g keeps every digit of a double, so a printed value parses back to the same number.
std::string Number(double value)
{
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The most a chunk file may hold: far beyond any state the plug-in writes (a few hundred
// bytes), and a bound for a device or a pipe that never ends.
constexpr size_t kMaxChunkFileBytes = 16u << 20;

// Reads in 64 KiB pieces until end of file or until more than kMaxChunkFileBytes have been read. A
// file over the bound fails instead of being cut short, while one of exactly 16 MiB passes.
bool ReadFileBytes(const std::string& path, std::vector<char>& bytes)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  bytes.clear();
  // read() turns a read error (a folder) into badbit instead of an exception.
  char piece[1 << 16];
  while (in && bytes.size() <= kMaxChunkFileBytes)
  {
    in.read(piece, sizeof piece);
    bytes.insert(bytes.end(), piece, piece + in.gcount());
  }
  return !in.bad() && bytes.size() <= kMaxChunkFileBytes;
}

// WriteWholeFile's message is dropped; RunHostCall reports a failed write on its own line.
bool WriteFileBytes(const std::string& path, const char* data, size_t size)
{
  std::string error;
  return files::WriteWholeFile("get-chunk", path, data, size, error);
}

// A chunk record of the given data, as a host keeps it.
std::vector<uint64_t> MakeRecord(uint32_t chunkID, const std::vector<char>& data, uint32_t& recordBytes)
{
  // The record is built in zeroed uint64_t storage, so it is 8-byte aligned, with recordBytes
  // rounded up to whole 8-byte words plus one more word: (recordBytes + 7) / 8 + 1 words.
  recordBytes = static_cast<uint32_t>(kAAX_ChunkHeaderSize + data.size());
  std::vector<uint64_t> storage((recordBytes + 7) / 8 + 1, 0);
  auto* record = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
  // fSize holds the data length alone, without the header. get-chunk passes zeroed data of the
  // reported size for the plug-in to fill.
  record->fSize = static_cast<int32_t>(data.size());
  record->fChunkID = chunkID;
  if (!data.empty())
    std::memcpy(record->fData, data.data(), data.size());
  return storage;
}

// The identifier of a parameter given by identifier or by name (letter case aside); the text
// itself when it is neither, with `hint` telling what it was probably meant to be.
std::string ParameterID(AAX_IEffectParameters& params, const std::string& given, std::string& hint)
{
  // The master bypass is matched first, because the plug-in does not list it among its indexed
  // parameters.
  AAX_CString bypassID;
  params.GetMasterBypassParameter(&bypassID);
  if (given == bypassID.Get())
    return given;
  int32_t count = 0;
  params.GetNumberOfParameters(&count);
  std::vector<std::string> ids, known;
  for (int32_t i = 0; i < count; ++i)
  {
    AAX_CString id, name;
    params.GetParameterIDFromIndex(i, &id);
    params.GetParameterName(id.Get(), &name);
    // An exact identifier match returns at once, before any name is compared, so an identifier
    // wins over a parameter whose name is the same text.
    if (given == id.Get())
      return given;
    ids.emplace_back(id.Get());
    known.emplace_back(name.Get());
  }
  // Names are compared without regard to letter case, and the first parameter with a matching name
  // wins.
  for (size_t i = 0; i < known.size(); ++i)
    if (::strcasecmp(known[i].c_str(), given.c_str()) == 0)
      return ids[i];
  // A number: the range of the numbered identifiers, rather than names that look alike.
  long long number = 0, low = 0, high = 0;
  // low starts at 0 for "none yet", so the first numeric identifier sets it. With identifiers "1"
  // to "11", a given "12" gets the hint "the identifiers are 1 to 11 and" the bypass identifier.
  for (const std::string& id : ids)
    if (ParseInt(id, number))
    {
      low = low == 0 ? number : std::min(low, number);
      high = std::max(high, number);
    }
  hint = " (no parameter \"" + given + "\"" +
         (ParseInt(given, number) && high > 0 ? "; the identifiers are " + std::to_string(low) + " to " +
                                                    std::to_string(high) + " and " + bypassID.Get()
                                              : names::DidYouMean(given, known)) +
         ")";
  // The unresolved text is still returned, so the AAX call runs and reports its own error code,
  // with the hint added to the line.
  return given;
}
} // namespace

bool HostCallFailed(const std::string& line)
{
  const size_t arrow = line.rfind(" -> ");
  if (arrow == std::string::npos)
    return false;
  long long code = 0;
  const std::string result = line.substr(arrow + 4, line.find(' ', arrow + 4) - (arrow + 4));
  return (ParseInt(result, code) && code != AAX_SUCCESS) || line.find(" error: ", arrow + 3) != std::string::npos;
}

// A number from 0 to 0xFFFFFFFF is taken as it is; any other text of exactly four characters is
// packed big-endian, with the first character in the top byte. A four-digit text such as "1234" is
// therefore read as a number, not as characters.
bool ParseChunkID(const std::string& text, uint32_t& id)
{
  long long number = 0;
  if (ParseInt(text, number) && number >= 0 && number <= 0xFFFFFFFFll)
  {
    id = static_cast<uint32_t>(number);
    return true;
  }
  if (text.size() == 4)
  {
    id = (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
    return true;
  }
  return false;
}

// An empty or #-comment line succeeds with an empty mName, which ReadHostCalls drops. Argument
// values are only validated here; RunHostCall parses them again and ignores those results.
bool ParseHostCall(const std::string& line, HostCall& call, std::string& error)
{
  call = HostCall{};
  std::string text = Trim(line);
  if (text.empty() || text[0] == '#')
    return true;
  // mText keeps the trimmed line, time included, as the echo that starts the result line.
  call.mText = text;
  if (text[0] == '@')
  {
    const size_t space = text.find_first_of(" \t");
    double seconds = 0.0;
    // "@1.5 update 1 0" gives 1.5 seconds, while "@" with no call, "@x" or a negative time is an
    // error.
    if (space == std::string::npos || !ParseDouble(text.substr(1, space - 1), seconds) || seconds < 0.0)
    {
      error = "\"" + text + "\": a time is \"@SECONDS\" (0 or more) followed by a call";
      return false;
    }
    call.mSeconds = seconds;
    text = Trim(text.substr(space));
  }
  const size_t nameEnd = text.find_first_of(" \t");
  call.mName = text.substr(0, nameEnd);
  const auto shape = Shapes().find(call.mName);
  if (shape == Shapes().end())
  {
    std::vector<std::string> known;
    for (const auto& [name, shape] : Shapes())
      known.push_back(name);
    error = "\"" + text + "\": unknown call \"" + call.mName + "\"" + names::DidYouMean(call.mName, known);
    return false;
  }
  std::string rest = nameEnd == std::string::npos ? "" : Trim(text.substr(nameEnd));
  while (!rest.empty())
  {
    // For a rest-is-text call, once all but the last argument have been read, whatever remains
    // becomes the last argument whole.
    if (shape->second.mRestIsText && static_cast<int>(call.mArgs.size()) == shape->second.mMaxArgs - 1)
    {
      call.mArgs.push_back(rest);
      break;
    }
    if (rest[0] == '"')
    {
      const size_t close = rest.find('"', 1);
      // A quote must be closed and followed by a blank or the end of the line, so `"fx level"x` is
      // refused.
      if (close == std::string::npos || (close + 1 < rest.size() && rest[close + 1] != ' ' && rest[close + 1] != '\t'))
      {
        error = "\"" + text + "\": a quoted argument needs its closing quote followed by a blank";
        return false;
      }
      // Quotes allow blanks but not a quote character inside, and `""` gives an empty argument.
      call.mArgs.push_back(rest.substr(1, close - 1));
      rest = Trim(rest.substr(close + 1));
      continue;
    }
    const size_t end = rest.find_first_of(" \t");
    call.mArgs.push_back(rest.substr(0, end));
    rest = end == std::string::npos ? "" : Trim(rest.substr(end));
  }
  const int n = static_cast<int>(call.mArgs.size());
  if (n < shape->second.mMinArgs || n > shape->second.mMaxArgs)
  {
    error = "\"" + text + "\": wrong number of arguments for \"" + call.mName + "\"";
    return false;
  }
  double number = 0.0;
  uint32_t id = 0;
  long long index = 0;
  // Only the first failing check sets error. Parameter arguments and parse's text are not checked
  // here; parameters are resolved only when the call runs.
  if ((call.mName == "update" || call.mName == "display") && !ParseDouble(call.mArgs[1], number))
    error = "\"" + text + "\": \"" + call.mArgs[1] + "\" is not a number";
  else if (call.mName == "chunk-id" && !ParseInt(call.mArgs[0], index))
    error = "\"" + text + "\": \"" + call.mArgs[0] + "\" is not a whole number";
  else if ((call.mName == "chunk-size" || call.mName == "get-chunk" || call.mName == "set-chunk" ||
            call.mName == "compare-chunk" || call.mName == "notify") &&
           !ParseChunkID(call.mArgs[0], id))
    error = "\"" + text + "\": \"" + call.mArgs[0] + "\" is neither four characters nor a number";
  else if (call.mName == "bypass" && call.mArgs[0] != "on" && call.mArgs[0] != "off")
    error = "\"" + text + "\": bypass takes \"on\" or \"off\"";
  else if (call.mName == "highlight" && call.mArgs[1] != "on" && call.mArgs[1] != "off")
    error = "\"" + text + "\": highlight takes \"on\" or \"off\" after the parameter";
  else if (call.mName == "highlight" && !ParseInt(call.mArgs[2], index))
    error = "\"" + text + "\": the colour \"" + call.mArgs[2] + "\" is not a whole number";
  return error.empty();
}

// Parses the whole file before anything runs, and the first bad line stops it with "path:line" in
// the message. Calls are appended as they are read, so after a failure the list holds the calls
// before the bad line.
CallsFile ReadHostCalls(const std::string& path, std::vector<HostCall>& calls, std::string& error)
{
  std::ifstream in(path);
  if (!in)
  {
    error = path + ": cannot be opened";
    return CallsFile::kUnreadable;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number)
  {
    HostCall call;
    std::string message;
    if (!ParseHostCall(line, call, message))
    {
      error = path + ":" + std::to_string(number) + ": " + message;
      return CallsFile::kMalformed;
    }
    if (!call.mName.empty())
      calls.push_back(std::move(call));
  }
  // A read error after opening (badbit) makes the file unreadable, while reaching end of file is
  // success.
  return in.bad() ? (error = path + ": cannot be read", CallsFile::kUnreadable) : CallsFile::kRead;
}

// Returns the line "TEXT -> RESULT [values][hint]". gui may be null, as it is for render and
// calls; only highlight uses it.
std::string RunHostCall(AAX_IEffectParameters& params, const HostCall& call, AAX_IEffectGUI* gui)
{
  std::ostringstream out;
  out << call.mText << " -> ";
  const auto& args = call.mArgs;
  double number = 0.0;
  uint32_t id = 0;
  std::string hint;
  const bool onParameter = call.mName == "update" || call.mName == "value" || call.mName == "display" ||
                           call.mName == "parse" || call.mName == "highlight";
  // Only calls that name a parameter resolve it, which fills hint when the name is not known.
  const std::string param = onParameter ? ParameterID(params, args[0], hint) : std::string();
  if (call.mName == "update")
  {
    ParseDouble(args[1], number);
    out << params.UpdateParameterNormalizedValue(param.c_str(), number);
  }
  else if (call.mName == "value")
  {
    double value = 0.0;
    const AAX_Result result = params.GetParameterNormalizedValue(param.c_str(), &value);
    out << result;
    if (result == AAX_SUCCESS)
      out << " " << Number(value);
  }
  else if (call.mName == "display")
  {
    ParseDouble(args[1], number);
    AAX_CString text;
    const AAX_Result result = params.GetParameterStringFromValue(param.c_str(), number, &text, kDisplayLength);
    out << result;
    if (result == AAX_SUCCESS)
      out << " " << text.Get();
  }
  else if (call.mName == "parse")
  {
    double value = 0.0;
    // The text goes to the plug-in as given, blanks included.
    const AAX_Result result = params.GetParameterValueFromString(param.c_str(), &value, AAX_CString(args[1].c_str()));
    out << result;
    if (result == AAX_SUCCESS)
      out << " " << Number(value);
  }
  else if (call.mName == "chunk-id")
  {
    long long index = 0;
    ParseInt(args[0], index);
    AAX_CTypeID chunkID = 0;
    const AAX_Result result = params.GetChunkIDFromIndex(static_cast<int32_t>(index), &chunkID);
    out << result << " " << FourCharText(chunkID);
  }
  else if (call.mName == "chunk-size")
  {
    ParseChunkID(args[0], id);
    uint32_t size = 0;
    const AAX_Result result = params.GetChunkSize(id, &size);
    out << result << " " << size;
  }
  else if (call.mName == "get-chunk")
  {
    ParseChunkID(args[0], id);
    uint32_t size = 0;
    // get-chunk asks for the size first and offers a record of exactly that size. The length
    // written is fSize clamped to 0..size, so a reported 500 with a size of 300 writes 300 bytes.
    AAX_Result result = params.GetChunkSize(id, &size);
    if (result == AAX_SUCCESS)
    {
      uint32_t recordBytes = 0;
      std::vector<uint64_t> storage = MakeRecord(id, std::vector<char>(size), recordBytes);
      auto* record = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
      result = params.GetChunk(id, record, recordBytes);
      out << result;
      if (result == AAX_SUCCESS)
      {
        const size_t n = static_cast<size_t>(std::clamp<int32_t>(record->fSize, 0, static_cast<int32_t>(size)));
        // A failed write ends the line with " error: ...", which HostCallFailed counts as a
        // failure even though the AAX result was 0.
        if (WriteFileBytes(args[1], record->fData, n))
          out << " " << n;
        else
          out << " error: " << args[1] << " cannot be written";
      }
    }
    else
    {
      out << result;
    }
  }
  else if (call.mName == "set-chunk" || call.mName == "compare-chunk")
  {
    ParseChunkID(args[0], id);
    std::vector<char> data;
    // A chunk file that cannot be read, or holds more than 16 MiB, gives "TEXT -> error: ..."
    // before any AAX call.
    if (!ReadFileBytes(args[1], data))
    {
      out << "error: " << args[1] << " cannot be read";
      return out.str();
    }
    uint32_t recordBytes = 0;
    std::vector<uint64_t> storage = MakeRecord(id, data, recordBytes);
    const auto* record = reinterpret_cast<const AAX_SPlugInChunk*>(storage.data());
    if (call.mName == "set-chunk")
      out << params.SetChunk(id, record, recordBytes);
    else
    {
      AAX_CBoolean equal = 0;
      const AAX_Result result = params.CompareActiveChunk(record, recordBytes, &equal);
      out << result << " " << static_cast<int>(equal);
    }
  }
  else if (call.mName == "notify")
  {
    ParseChunkID(args[0], id);
    const std::string text = args.size() > 1 ? args[1] : "";
    // Without a text the plug-in gets a null pointer and size 0; with one, the size counts the
    // terminating NUL, so "hi" gives 3.
    out << params.NotificationReceived(id, args.size() > 1 ? text.c_str() : nullptr,
                                       args.size() > 1 ? static_cast<uint32_t>(text.size() + 1) : 0);
  }
  else if (call.mName == "bypass")
  {
    AAX_CString bypassID;
    params.GetMasterBypassParameter(&bypassID);
    // on and off set the master bypass to the normalised values 1.0 and 0.0.
    out << params.UpdateParameterNormalizedValue(bypassID.Get(), args[0] == "on" ? 1.0 : 0.0);
  }
  else if (call.mName == "highlight")
  {
    long long colour = 0;
    ParseInt(args[2], colour);
    // Without an editor, highlight prints an error line, which counts as a failure.
    if (!gui)
      out << "error: no editor is open (highlight runs in \"gui --calls\")";
    else
      out << gui->SetControlHighlightInfo(param.c_str(), args[1] == "on" ? 1 : 0, static_cast<int32_t>(colour));
  }
  // The hint comes after the result, so HostCallFailed still finds the code right after the arrow.
  out << hint;
  return out.str();
}
} // namespace orvane::aaxhost
