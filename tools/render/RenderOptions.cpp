/*
 * Turns the command-line words into a RenderOptions value and reports the first problem as a
 * message. Each option is one row of a table that pairs its long and short names with a
 * capture-free function that checks the value and stores it. Parsing walks the words once, splits
 * options from at most two positional paths (IN, then OUT), and finally rejects option
 * combinations that contradict each other. The remaining functions read the finished options: they
 * derive the default output path, decide whether a render is needed at all, and test whether a
 * --piano-roll name can be a PNG.
 */
#include "RenderOptions.h"

#include "AudioFile.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace orvane::render
{
// Accepts only a whole base-10 number that fills the string: empty text, trailing characters
// ("12x") and values beyond long long (errno set by strtoll) all fail.
bool ParseInt(const std::string& text, long long& out)
{
  if (text.empty())
    return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  // On failure out may still have been written, so callers read out only after a true result.
  return errno == 0 && end && *end == '\0';
}

// Also rejects values that are not finite, so "inf" and "nan" fail; an overflowing "1e400" fails
// through errno.
bool ParseDouble(const std::string& text, double& out)
{
  if (text.empty())
    return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

namespace
{
// One option of the command line: its names, whether it takes a value, and what it does
// with it (false and a message for a bad value).
struct OptionSpec
{
  const char* name;
  const char* shortName;
  bool takesValue;
  // Stores the parsed value in o and returns true, or leaves a message in error and returns false,
  // which ends parsing.
  bool (*apply)(RenderOptions& o, const std::string& value, std::string& error);
};

// FindOption returns the first row whose long or short name matches the word.
const OptionSpec kOptions[] = {
    {"--help", "-h", false, [](RenderOptions& o, const std::string&, std::string&) { return o.help = true; }},
    {"--list-presets", nullptr, false,
     [](RenderOptions& o, const std::string&, std::string&) { return o.listPresets = true; }},
    {"--print-params", nullptr, false,
     [](RenderOptions& o, const std::string&, std::string&) { return o.printParams = true; }},
    {"--random-blocks", nullptr, false,
     [](RenderOptions& o, const std::string&, std::string&) { return o.randomBlocks = true; }},
    {"--preset", nullptr, true,
     [](RenderOptions& o, const std::string& v, std::string&)
     {
       o.preset = v;
       return true;
     }},
    {"--load-state", nullptr, true,
     [](RenderOptions& o, const std::string& v, std::string&)
     {
       o.loadState = v;
       return true;
     }},
    {"--save-state", nullptr, true,
     [](RenderOptions& o, const std::string& v, std::string&)
     {
       o.saveState = v;
       return true;
     }},
    {"--type", nullptr, true,
     [](RenderOptions& o, const std::string& v, std::string& error)
     {
       // Exact, case-sensitive match, so "WAV" is refused.
       if (v != "wav" && v != "aiff" && v != "flac" && v != "ogg")
       {
         error = "--type expects " + OutputTypeList() + ", got \"" + v + "\"";
         return false;
       }
       o.type = v;
       return true;
     }},
    {"--voices", nullptr, true,
     [](RenderOptions& o, const std::string& v, std::string&)
     {
       o.voicesCsv = v;
       return true;
     }},
    {"--piano-roll", nullptr, true,
     [](RenderOptions& o, const std::string& v, std::string& error)
     {
       if (!NamesPng(v))
       {
         error = "--piano-roll writes a PNG picture; give a name ending in .png, not \"" + v + "\"";
         return false;
       }
       o.pianoRoll = v;
       return true;
     }},
    {"--set", nullptr, true,
     [](RenderOptions& o, const std::string& v, std::string& error)
     {
       const auto eq = v.find('=');
       // Splits at the first '=': "a=b=c" sets a to "b=c"; "=5" is refused for its empty name,
       // while "gain=" passes with an empty value.
       if (eq == std::string::npos || eq == 0)
       {
         error = "--set expects \"NAME=VALUE\", got \"" + v + "\"";
         return false;
       }
       // Each --set is appended, so repeated sets keep the command-line order in which they are
       // applied.
       o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
       return true;
     }},
    {"--block", nullptr, true,
     [](RenderOptions& o, const std::string& v, std::string& error)
     {
       long long n = 0;
       if (!ParseInt(v, n) || n < 1 || n > kMaxBlockSize)
       {
         error = "--block expects a whole number of frames from 1 to " + std::to_string(kMaxBlockSize) + ", got \"" +
                 v + "\"";
         return false;
       }
       o.blockSize = static_cast<int>(n);
       return true;
     }},
    {"--seed", nullptr, true,
     [](RenderOptions& o, const std::string& v, std::string& error)
     {
       long long n = 0;
       // The upper bound is the largest 32-bit unsigned value, so the cast below cannot wrap.
       if (!ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFll)
       {
         error = "--seed expects a whole number from 0 to 4294967295, got \"" + v + "\"";
         return false;
       }
       o.seed = static_cast<std::uint32_t>(n);
       return true;
     }},
    {"--tail", nullptr, true,
     [](RenderOptions& o, const std::string& v, std::string& error)
     {
       double s = 0;
       // NaN and infinity are already refused by ParseDouble, so only the range is checked here.
       if (!ParseDouble(v, s) || s < 0 || s > 3600)
       {
         error = "--tail expects seconds from 0 to 3600, got \"" + v + "\"";
         return false;
       }
       o.tailSeconds = s;
       return true;
     }},
};

// A linear search over the table; nullptr means the name is unknown.
const OptionSpec* FindOption(const std::string& name)
{
  for (const OptionSpec& spec : kOptions)
    if (name == spec.name || (spec.shortName && name == spec.shortName))
      return &spec;
  return nullptr;
}

// Combinations that cannot mean what the user wants.
std::string CheckCombination(const RenderOptions& o)
{
  if (o.seed && !o.randomBlocks)
    return "--seed only chooses the sizes of --random-blocks; add --random-blocks or drop --seed";
  // When several are given, the message names the first of --voices, --piano-roll and --type.
  if (o.printParams && (o.voicesCsv || o.pianoRoll || o.type))
    return std::string(o.voicesCsv   ? "--voices"
                       : o.pianoRoll ? "--piano-roll"
                                     : "--type") +
           " needs a render, and --print-params renders nothing";
  // With no OUT the output name is derived from IN, which standard input cannot supply.
  if (o.input == kStandardStream && o.output.empty() && !o.printParams)
    return "IN is standard input, so OUT has no name to follow: give OUT (- for standard output)";
  return {};
}
} // namespace

// Stops at the first bad word, so r.options can be partly filled when r.error is set; an empty
// r.error means the arguments were accepted.
ParseResult ParseRenderArguments(const std::vector<std::string>& args)
{
  ParseResult r;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i)
  {
    const std::string& a = args[i];
    // Words after "--", the empty word and a lone "-" (a standard stream) are paths even though
    // some begin with '-'.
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
    std::optional<std::string> value;
    // Only long names split at '=', and at the first one, so "--set=a=b" gives "--set" with "a=b";
    // "-h=1" stays whole and is reported as unknown.
    if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos)
    {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
    }
    const OptionSpec* spec = FindOption(name);
    if (!spec)
    {
      r.error = "unknown option \"" + name + "\"";
      return r;
    }
    if (!spec->takesValue && value)
    {
      r.error = name + " takes no value";
      return r;
    }
    if (spec->takesValue && !value)
    {
      if (i + 1 >= args.size())
      {
        r.error = name + " needs a value";
        return r;
      }
      // The next word is taken as the value even if it starts with '-': "--tail -1" passes "-1",
      // which --tail then refuses.
      value = args[++i];
    }
    // Options that take no value receive an empty string.
    if (!spec->apply(r.options, value.value_or(""), r.error))
      return r;
  }

  // Counted only after every option is read, so options may follow IN and OUT.
  if (positional.size() > 2)
  {
    r.error = "too many arguments: expected at most IN and OUT, got " + std::to_string(positional.size());
    return r;
  }
  if (!positional.empty())
    r.options.input = positional[0];
  if (positional.size() > 1)
    r.options.output = positional[1];
  r.error = CheckCombination(r.options);
  return r;
}

// An explicit OUT wins; otherwise "music/guitar.flac" becomes "music/guitar-orvane.flac", and with
// --type aiff "music/guitar-orvane.aif".
std::string ResolveOutputPath(const RenderOptions& options)
{
  if (!options.output.empty())
    return options.output;
  if (options.input.empty())
    return kDemoOutputName;
  const std::filesystem::path in(options.input);
  std::string ext = in.extension().string();
  if (options.type)
    ext = *options.type == "aiff" ? ".aif" : "." + *options.type;
  else if (ext.empty() || OutputFormatForPath(options.input) == 0)
    ext = ".wav";
  return (in.parent_path() / (in.stem().string() + "-orvane" + ext)).string();
}

// Compares the extension case-insensitively, so "roll.PNG" passes; a name with no extension also
// passes.
bool NamesPng(const std::string& path)
{
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext.empty() || ext == ".png";
}

// A render is skipped only for --print-params or when --save-state is the sole product: "--preset
// X --save-state s" renders nothing, and adding any output path or --type brings the render back.
bool WantsRender(const RenderOptions& options)
{
  if (options.printParams)
    return false;
  const bool onlyState = options.saveState && options.input.empty() && options.output.empty() && !options.voicesCsv &&
                         !options.pianoRoll && !options.type;
  return !onlyState;
}

// Only text; the limits it states for --type, --seed and --tail are checked by the option table
// above.
std::string UsageText()
{
  return R"(usage: orvane-render [options] [IN] [OUT]

Puts an audio file through the Orvane effect, driving it as a host does, and writes
the result. IN may be WAV, AIFF, FLAC or Ogg Vorbis, mono or stereo, at any sample rate;
OUT gets the same channel count and rate, in the format --type or else its extension
names: .wav (32-bit float), .aif/.aiff (24-bit), .flac (24-bit), .ogg (Vorbis). Without
OUT the result goes next to IN as "<name>-orvane" with IN's extension (.wav if we cannot
write IN's format). Without IN a built-in demo (a plucked chord progression with some
noise) is rendered to orvane-demo.wav in the current directory. IN "-" reads standard
input (then OUT must be given); OUT "-" writes standard output (32-bit float WAV unless
--type says otherwise), so "orvane-render in.wav - | aplay" plays the result.

Settings apply in this order: --preset, then --load-state, then each --set in turn.
  --preset NAME|NUMBER   start from a factory preset, by name (any letter case) or by
                         the number --list-presets prints
  --load-state FILE      load a state chunk as a host stores it (a regular file of at
                         most one value per parameter, as --save-state writes it)
  --set "NAME=VALUE"     set a parameter by name. VALUE is a number in the parameter's
                         range, optionally with its unit ("threshold=-20 dB",
                         "low freq=110 Hz", "high freq=1.5 kHz"), or one of its display
                         texts in any letter case ("filter type=all pass", "limit=off"),
                         or for a choice the number --print-params shows for it
                         ("filter type=0"). Anything else, or a number outside the
                         range, is refused.
  --save-state FILE      write the resulting state chunk; without IN, OUT, --voices,
                         --piano-roll or --type nothing is rendered
  --print-params         print index, host ID (the identifier orvane-aaxhost and AAX
                         hosts use: index + 1), name, value, display text and label of
                         every parameter (tab-separated) and exit without rendering
  --list-presets         print the factory presets (number and name) and exit

Rendering:
  --type TYPE            OUT's format whatever its name: wav, aiff, flac or ogg
  --block N              frames per block, 1 to 65536 (default 512)
  --random-blocks        random block sizes from 1 to 4096 instead
  --seed N               seed for --random-blocks (default 1); only with --random-blocks
  --tail SECONDS         silence appended so the resonances ring out (default 1)
  --voices FILE          write every block's voice message as CSV (see below)
  --piano-roll FILE.png  draw what the effect heard: the input's spectrogram on a
                         log-frequency axis beside a keyboard, with the sounding voices
                         as lines whose brightness follows their level
  -h, --help             show this text

Voices CSV: a header line, then one row per block:
  block,start_sample,count,pitch1,frequency1,level1,...,pitchN,frequencyN,levelN
block counts from 0; start_sample is the block's first frame; count is the number of
sounding voices (0 to 8), and the row has that many triples of
  pitch      semitones above 55 Hz (12 = 110 Hz, 24 = 220 Hz; fractional)
  frequency  the voice's frequency in Hz
  level      its envelope level, 0 to 1

Files: every output (OUT, --voices, --save-state, --piano-roll) is checked before any
work; none may be the input or another output, also through a link. An existing file
is replaced keeping its permissions (a file with several hard links is overwritten in
place); a FIFO or a character device is written through; a folder or block device is
refused. Outputs appear only once the whole render succeeded: after an error or a
signal (SIGINT, SIGTERM, SIGHUP) every target is as it was.

Messages go to stderr, and the progress bar too when stderr is a terminal; stdout
carries only what --help, --list-presets and --print-params print. A truncated input
is rendered as far as it could be read, with a warning. Warnings (on stderr; they do not
change the exit code) also tell of output samples beyond full scale, with their count
and peak in dBFS (integer formats clip them, 32-bit float WAV keeps them), of non-finite
input samples (NaN, infinity: rendered as 0), of an input with no samples, and of "low
freq" above "high freq" (no voice can sound).

Examples:
  orvane-render                                   render the demo to ./orvane-demo.wav
  orvane-render --piano-roll demo.png             the demo, and a picture of the voices
  orvane-render guitar.flac                       writes guitar-orvane.flac
  orvane-render --preset "Under Water" in.flac out.flac
  orvane-render --preset 5 --voices voices.csv in.wav out.wav
  orvane-render --set "filter type=all pass" --set "fx level=1" in.wav out.wav
  orvane-render --preset "Low Glow" --save-state glow.state   the state alone, no render
  orvane-render in.flac - | aplay                 play the result
  orvane-render --type flac in.wav /tmp/pipe      FLAC into a FIFO
  orvane-render --load-state glow.state --random-blocks --tail 3 in.aiff out.wav

Exit codes:
  0    rendered (or listed what was asked)
  1    a file could not be read or written (no output was touched)
  2    bad arguments, unknown preset or parameter, unusable value or state file, an
       output that is the input or another output, a folder or a block device, or an
       input with more than two channels
  130  interrupted by SIGINT (129 SIGHUP, 143 SIGTERM); no output was touched
)";
}
} // namespace orvane::render
