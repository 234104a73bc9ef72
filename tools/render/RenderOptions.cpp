#include "RenderOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace orvane::render
{
namespace
{
bool ParseInt(const std::string& text, long long& out)
{
  if (text.empty())
    return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

bool ParseDouble(const std::string& text, double& out)
{
  if (text.empty())
    return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}
} // namespace

ParseResult ParseRenderArguments(const std::vector<std::string>& args)
{
  ParseResult r;
  RenderOptions& o = r.options;
  std::vector<std::string> positional;
  bool optionsEnded = false;

  for (size_t i = 0; i < args.size(); ++i)
  {
    const std::string& a = args[i];
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-")
    {
      positional.push_back(a);
      continue;
    }
    if (a == "--")
    {
      optionsEnded = true;
      continue;
    }

    // Options take their value as the next argument or after "=" (--block=256).
    std::string name = a;
    std::optional<std::string> inlineValue;
    if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos)
    {
      name = a.substr(0, eq);
      inlineValue = a.substr(eq + 1);
    }
    auto value = [&](std::string& out) -> bool
    {
      if (inlineValue)
      {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size())
      {
        r.error = name + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto flag = [&](bool& out) -> bool
    {
      if (inlineValue)
      {
        r.error = name + " takes no value";
        return false;
      }
      out = true;
      return true;
    };

    std::string v;
    if (name == "-h" || name == "--help")
    {
      if (!flag(o.help))
        return r;
    }
    else if (name == "--list-presets")
    {
      if (!flag(o.listPresets))
        return r;
    }
    else if (name == "--print-params")
    {
      if (!flag(o.printParams))
        return r;
    }
    else if (name == "--random-blocks")
    {
      if (!flag(o.randomBlocks))
        return r;
    }
    else if (name == "--preset")
    {
      if (!value(v))
        return r;
      o.preset = v;
    }
    else if (name == "--load-state")
    {
      if (!value(v))
        return r;
      o.loadState = v;
    }
    else if (name == "--save-state")
    {
      if (!value(v))
        return r;
      o.saveState = v;
    }
    else if (name == "--voices")
    {
      if (!value(v))
        return r;
      o.voicesCsv = v;
    }
    else if (name == "--set")
    {
      if (!value(v))
        return r;
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0)
      {
        r.error = "--set expects \"NAME=VALUE\", got \"" + v + "\"";
        return r;
      }
      o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    }
    else if (name == "--block")
    {
      long long n = 0;
      if (!value(v))
        return r;
      if (!ParseInt(v, n) || n < 1 || n > kMaxBlockSize)
      {
        r.error = "--block expects a whole number of frames from 1 to " + std::to_string(kMaxBlockSize) + ", got \"" +
                  v + "\"";
        return r;
      }
      o.blockSize = static_cast<int>(n);
    }
    else if (name == "--seed")
    {
      long long n = 0;
      if (!value(v))
        return r;
      if (!ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFll)
      {
        r.error = "--seed expects a whole number from 0 to 4294967295, got \"" + v + "\"";
        return r;
      }
      o.seed = static_cast<std::uint32_t>(n);
    }
    else if (name == "--tail")
    {
      double s = 0;
      if (!value(v))
        return r;
      if (!ParseDouble(v, s) || s < 0 || s > 3600)
      {
        r.error = "--tail expects seconds from 0 to 3600, got \"" + v + "\"";
        return r;
      }
      o.tailSeconds = s;
    }
    else
    {
      r.error = "unknown option " + name;
      return r;
    }
  }

  if (positional.size() > 2)
  {
    r.error = "too many arguments: expected at most IN and OUT, got " + std::to_string(positional.size());
    return r;
  }
  if (!positional.empty())
    o.input = positional[0];
  if (positional.size() > 1)
    o.output = positional[1];
  return r;
}

std::string ResolveOutputPath(const RenderOptions& options)
{
  if (!options.output.empty())
    return options.output;
  if (options.input.empty())
    return kDemoOutputName;
  std::filesystem::path in(options.input);
  std::filesystem::path out = in.parent_path() / (in.stem().string() + "-orvane.wav");
  return out.string();
}

std::string UsageText()
{
  return R"(usage: orvane-render [options] [IN] [OUT]

Puts an audio file through the Orvane effect, driving it as a host does, and writes
the result. IN may be WAV, AIFF, FLAC or Ogg Vorbis, mono or stereo, at any sample rate;
OUT gets the same channel count and rate, in the format its extension names:
.wav (32-bit float, also the default), .aif/.aiff (24-bit), .flac (24-bit), .ogg (Vorbis).
Without OUT the result goes to IN's folder as "<name>-orvane.wav". Without IN a built-in
demo (a plucked chord progression with some noise) is rendered with the default preset
to orvane-demo.wav in the current directory.

Settings apply in this order: --preset, then --load-state, then each --set in turn.
  --preset NAME          start from a factory preset (see --list-presets)
  --load-state FILE      load a state chunk as a host stores it
  --set "NAME=VALUE"     set a parameter by name; VALUE is read as the editor reads
                         typed text ("filter type=all pass", "threshold=-42.5")
  --save-state FILE      write the resulting state chunk
  --print-params         print index, name, value, display text and label of every
                         parameter (tab-separated) and exit without rendering
  --list-presets         print the factory presets and exit

Rendering:
  --block N              frames per block, 1 to 65536 (default 512)
  --random-blocks        random block sizes from 1 to 4096 instead
  --seed N               seed for --random-blocks (default 1)
  --tail SECONDS         silence appended so the resonances ring out (default 1)
  --voices FILE          write every block's voice message as CSV:
                         block,start_sample,count, then pitch,frequency,level per voice
  -h, --help             show this text

Examples:
  orvane-render                                   render the demo to ./orvane-demo.wav
  orvane-render --voices voices.csv               the demo, plus what the voices did
  orvane-render guitar.wav                        writes guitar-orvane.wav
  orvane-render --preset "Under Water" in.flac out.flac
  orvane-render --set "filter type=all pass" --set "fx level=1" in.wav out.wav
  orvane-render --preset "Low Glow" --save-state glow.state --print-params
  orvane-render --load-state glow.state --random-blocks --tail 3 in.aiff out.wav

Exit codes:
  0    rendered (or listed what was asked)
  1    a file could not be read or written (nothing partial is left behind)
  2    bad arguments, unknown preset or parameter, unusable value or state file,
       or an input with more than two channels
  130  interrupted
)";
}
} // namespace orvane::render
