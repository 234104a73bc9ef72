#include "RenderSettings.h"

#include "AtomicFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <strings.h>
#include <vector>

namespace orvane::render
{
namespace
{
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
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string JoinQuoted(const std::vector<std::string>& texts)
{
  std::string all;
  for (const auto& t : texts)
    all += (all.empty() ? "\"" : ", \"") + t + "\"";
  return all;
}

bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
  {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad())
  {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

// Validates a state file before anything of it is applied: a host would take a short
// chunk partly, which a command line tool should rather refuse.
bool CheckStateChunk(const std::vector<std::uint8_t>& chunk, int paramCount, const std::string& path,
                     std::string& error)
{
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
    std::memcpy(&v, chunk.data() + 8 * i, 8); // little-endian host
    if (!std::isfinite(v))
    {
      error = path + " holds no usable value for parameter " + std::to_string(i);
      return false;
    }
  }
  return true;
}
} // namespace

int FindParam(const RenderProcessor& processor, const std::string& name)
{
  return FindByName(processor.ParamCount(), name, [&](int i) { return processor.ParamName(i); });
}

int FindPreset(const RenderProcessor& processor, const std::string& name)
{
  return FindByName(processor.PresetCount(), name, [&](int i) { return processor.PresetName(i); });
}

int ApplySettings(RenderProcessor& processor, const RenderOptions& options, std::ostream& err)
{
  if (options.preset)
  {
    const int p = FindPreset(processor, *options.preset);
    if (p < 0)
    {
      err << "orvane-render: no preset named \"" << *options.preset << "\" (see --list-presets)\n";
      return kExitUsage;
    }
    processor.LoadState(processor.PresetState(p));
  }

  if (options.loadState)
  {
    std::vector<std::uint8_t> chunk;
    std::string error;
    if (!ReadBytes(*options.loadState, chunk, error))
    {
      err << "orvane-render: " << error << '\n';
      return kExitFileError;
    }
    if (!CheckStateChunk(chunk, processor.ParamCount(), *options.loadState, error))
    {
      err << "orvane-render: " << error << '\n';
      return kExitUsage;
    }
    processor.LoadState(chunk);
  }

  for (const auto& [rawName, rawText] : options.sets)
  {
    const std::string name = Trim(rawName), text = Trim(rawText);
    const int index = FindParam(processor, name);
    if (index < 0)
    {
      err << "orvane-render: no parameter named \"" << name << "\" (see --print-params)\n";
      return kExitUsage;
    }
    // Choice parameters read only their texts; anything else would silently become the
    // first choice, so refuse it.
    const auto texts = processor.ParamValueTexts(index);
    if (!texts.empty())
    {
      bool known = false;
      for (const auto& t : texts)
        known = known || t == text;
      if (!known)
      {
        err << "orvane-render: \"" << name << "\" takes one of " << JoinQuoted(texts) << ", not \"" << text << "\"\n";
        return kExitUsage;
      }
    }
    else
    {
      // Numbers may carry their unit ("-42 dB"); text without a leading number is refused.
      char* end = nullptr;
      const double number = std::strtod(text.c_str(), &end);
      if (end == text.c_str() || !std::isfinite(number))
      {
        err << "orvane-render: \"" << name << "\" needs a number, not \"" << text << "\"\n";
        return kExitUsage;
      }
    }
    processor.SetParamValue(index, processor.ParseParamText(index, text));
  }

  if (options.saveState)
  {
    const auto chunk = processor.SaveState();
    std::string error;
    if (!WriteFileAtomically(*options.saveState, chunk.data(), chunk.size(), error))
    {
      err << "orvane-render: " << error << '\n';
      return kExitFileError;
    }
  }
  return kExitOk;
}

void PrintParams(const RenderProcessor& processor, std::ostream& out)
{
  for (int i = 0; i < processor.ParamCount(); ++i)
  {
    char value[40];
    std::snprintf(value, sizeof(value), "%.17g", processor.ParamValue(i));
    out << i << '\t' << processor.ParamName(i) << '\t' << value << '\t' << processor.ParamDisplay(i) << '\t'
        << processor.ParamLabel(i) << '\n';
  }
}

void ListPresets(const RenderProcessor& processor, std::ostream& out)
{
  for (int i = 0; i < processor.PresetCount(); ++i)
    out << i << '\t' << processor.PresetName(i) << '\n';
}
} // namespace orvane::render
