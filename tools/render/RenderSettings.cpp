/*
 * Looks up parameters and presets by name, reads and checks state files, applies one run's
 * settings to a RenderProcessor, and prints the parameter and preset listings. ApplySettings
 * drives the three private appliers in a fixed order (preset, state file, then each --set) and
 * stops at the first that writes a message to `err` and returns a nonzero exit code. A state file
 * passes through ReadStateFile, capped at the size of the processor's current SaveState chunk, and
 * then CheckStateChunk, before LoadState sees it. Parameter and preset lookups share FindByName's
 * exact-then-case-insensitive search.
 */
#include "RenderSettings.h"

#include "NameSuggestions.h"
#include "ParamText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::render
{
namespace
{
// Two full passes, so an exact match anywhere beats an earlier case-only match: with names "Mix"
// and "mix", the query "mix" gives 1 and "MIX" gives 0.
template <typename NameOf> int FindByName(int count, const std::string& name, NameOf nameOf)
{
  for (int i = 0; i < count; ++i)
    if (nameOf(i) == name)
      return i;
  for (int i = 0; i < count; ++i)
    if (::strcasecmp(nameOf(i).c_str(), name.c_str()) == 0)
      return i;
  return -1;
}

std::string Trim(const std::string& s)
{
  // Only spaces and tabs are stripped; text made only of them becomes empty.
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  // The length is last minus first plus one: for " cutoff\t", first is 1 and last is 6, giving
  // "cutoff".
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Validates a state file before anything of it is applied: a host would take a short
// chunk partly, which a command line tool should rather refuse.
bool CheckStateChunk(const std::vector<std::uint8_t>& chunk, int paramCount, const std::string& path,
                     std::string& error)
{
  // Eight bytes per parameter: with 12 parameters, a chunk under 96 bytes is refused. Longer
  // chunks pass, and only the first paramCount values are checked.
  const size_t expected = static_cast<size_t>(paramCount) * 8;
  if (chunk.size() < expected)
  {
    error = path + " holds " + std::to_string(chunk.size()) + " bytes; a state holds " + std::to_string(expected) +
            " (one 64-bit value per parameter)";
    return false;
  }
  for (int i = 0; i < paramCount; ++i)
  {
    double v = 0;
    // Copied rather than read through a cast, so the chunk's byte alignment does not matter.
    std::memcpy(&v, chunk.data() + 8 * i, 8); // little-endian host
    // One NaN or infinity refuses the whole file, so nothing of it is applied.
    if (!std::isfinite(v))
    {
      error = path + " holds no usable value for parameter " + std::to_string(i);
      return false;
    }
  }
  return true;
}

int ApplyPreset(RenderProcessor& processor, const std::string& name, std::ostream& err)
{
  const int p = FindPreset(processor, name);
  if (p < 0)
  {
    // With 10 presets the message says "0 to 9".
    const std::string range = "0 to " + std::to_string(processor.PresetCount() - 1);
    // All-digit text reached here only as a number with no preset, so it gets the numbering hint
    // rather than name suggestions.
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
      err << "orvane-render: no preset numbered " << name << "; the presets are numbered " << range
          << " (see --list-presets)\n";
    else
    {
      std::vector<std::string> known;
      for (int i = 0; i < processor.PresetCount(); ++i)
        known.push_back(processor.PresetName(i));
      err << "orvane-render: no preset named \"" << name << "\"" << names::DidYouMean(name, known)
          << " (see --list-presets for the names and the numbers " << range << ")\n";
    }
    return kExitUsage;
  }
  // The preset is applied through its state chunk, the way a host loads a stored state.
  processor.LoadState(processor.PresetState(p));
  return kExitOk;
}

int ApplyStateFile(RenderProcessor& processor, const std::string& path, std::ostream& err)
{
  std::vector<std::uint8_t> chunk;
  std::string error;
  // The cap is the size of the chunk the processor saves now, so a file longer than any state it
  // writes is refused before being read whole.
  if (const int code = ReadStateFile(path, processor.SaveState().size(), chunk, error); code != kExitOk)
  {
    err << "orvane-render: " << error << '\n';
    return code;
  }
  // The read only bounds the size from above; this check bounds it from below and checks the
  // values.
  if (!CheckStateChunk(chunk, processor.ParamCount(), path, error))
  {
    err << "orvane-render: " << error << '\n';
    return kExitUsage;
  }
  processor.LoadState(chunk);
  return kExitOk;
}

int ApplySet(RenderProcessor& processor, const std::string& rawName, const std::string& text, std::ostream& err)
{
  // Only the name is trimmed; the value text reaches ParseParamValue as given.
  const std::string name = Trim(rawName);
  const int index = FindParam(processor, name);
  if (index < 0)
  {
    std::vector<std::string> known;
    for (int i = 0; i < processor.ParamCount(); ++i)
      known.push_back(processor.Param(i).name);
    err << "orvane-render: no parameter named \"" << name << "\"" << names::DidYouMean(name, known)
        << " (see --print-params)\n";
    return kExitUsage;
  }
  double value = 0.0;
  std::string error;
  if (!ParseParamValue(processor.Param(index), text, value, error))
  {
    err << "orvane-render: --set: " << error << '\n';
    return kExitUsage;
  }
  // Runs only after the value parsed, so a failed --set changes nothing.
  processor.SetParamValue(index, value);
  return kExitOk;
}
} // namespace

int FindParam(const RenderProcessor& processor, const std::string& name)
{
  return FindByName(processor.ParamCount(), name, [&](int i) { return processor.Param(i).name; });
}

int FindPreset(const RenderProcessor& processor, const std::string& name)
{
  const int byName = FindByName(processor.PresetCount(), name, [&](int i) { return processor.PresetName(i); });
  // Name lookup comes first, so a preset actually named "3" wins over preset number 3. Only texts
  // of one to three digits are converted, which keeps stoi within range.
  if (byName >= 0 || name.empty() || name.size() > 3 || name.find_first_not_of("0123456789") != std::string::npos)
    return byName;
  const int number = std::stoi(name);
  // With 10 presets, "9" gives 9, "10" gives -1, and "1234" is never converted.
  return number < processor.PresetCount() ? number : -1;
}

int ReadStateFile(const std::string& path, size_t maxBytes, std::vector<std::uint8_t>& bytes, std::string& error)
{
  // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check below refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
  {
    error = "cannot read --load-state " + path + ": " + std::strerror(errno);
    // A missing or permission-denied file is a file error; any other failure to open counts as a
    // usage error.
    return errno == ENOENT || errno == EACCES ? kExitFileError : kExitUsage;
  }
  struct stat st;
  int code = kExitOk;
  if (::fstat(fd, &st) != 0)
  {
    error = "cannot read --load-state " + path + ": " + std::strerror(errno);
    code = kExitFileError;
  }
  else if (!S_ISREG(st.st_mode))
  {
    error = "--load-state " + path + " is " + (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file") +
            "; give a state file saved with --save-state";
    code = kExitUsage;
  }
  else if (static_cast<unsigned long long>(st.st_size) > maxBytes)
  {
    error = "--load-state " + path + " holds " + std::to_string(st.st_size) + " bytes; a state holds at most " +
            std::to_string(maxBytes) + ", so this is no state file";
    code = kExitUsage;
  }
  else
  {
    // Read one byte more than allowed, in case the file grows while we read.
    bytes.assign(maxBytes + 1, 0);
    size_t got = 0;
    // Reads until the buffer is full or the file ends, retrying reads interrupted by a signal.
    while (got < bytes.size())
    {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0)
      {
        error = "cannot read --load-state " + path + ": " + std::strerror(errno);
        code = kExitFileError;
        break;
      }
      if (n == 0)
        break;
      got += static_cast<size_t>(n);
    }
    // Shrinks to what was read, on a failed read as well.
    bytes.resize(got);
    if (code == kExitOk && got > maxBytes)
    {
      error = "--load-state " + path + " is longer than any state; this is no state file";
      code = kExitUsage;
    }
  }
  ::close(fd);
  return code;
}

int ApplySettings(RenderProcessor& processor, const RenderOptions& options, std::ostream& err)
{
  // This order means each --set overrides the state file, and the state file overrides the preset.
  if (options.preset)
    if (const int code = ApplyPreset(processor, *options.preset, err); code != kExitOk)
      return code;
  if (options.loadState)
    if (const int code = ApplyStateFile(processor, *options.loadState, err); code != kExitOk)
      return code;
  for (const auto& [name, text] : options.sets)
    if (const int code = ApplySet(processor, name, text, err); code != kExitOk)
      return code;
  return kExitOk;
}

int HostParamID(int index)
{
  // Index 0 is host ID 1.
  return index + 1;
}

void PrintParams(const RenderProcessor& processor, std::ostream& out)
{
  for (int i = 0; i < processor.ParamCount(); ++i)
  {
    char value[40];
    // Seventeen significant digits let the printed text read back as the same double; 40
    // characters hold any such value.
    std::snprintf(value, sizeof(value), "%.17g", processor.ParamValue(i));
    const ParamSpec param = processor.Param(i);
    out << i << '\t' << HostParamID(i) << '\t' << param.name << '\t' << value << '\t' << processor.ParamDisplay(i)
        << '\t' << param.label << '\n';
  }
}

void ListPresets(const RenderProcessor& processor, std::ostream& out)
{
  for (int i = 0; i < processor.PresetCount(); ++i)
    out << i << '\t' << processor.PresetName(i) << '\n';
}
} // namespace orvane::render
