/*
 * Parses the orvane-aaxhost command line and runs one of its five commands against a plug-in
 * library loaded only through its entry points. RunAAXHost splits out --plugin and --help, checks
 * the command, its options and its operand count, and for render prepares the output files before
 * the library is loaded. LoadAndDescribe then opens the library and has it register into a
 * HostCollection, and every later command works on its first effect. params and calls create an
 * instance of that effect's last component at 48000 Hz, and gui hands that component to RunGui.
 * render picks the component by channel layout, runs timed host calls between audio blocks and
 * commits its outputs only at the end; every function returns an AAXHostExit code.
 */
#include "AAXHostTool.h"

#include "AAXPluginLibrary.h"
#include "HostCalls.h"
#include "HostDescription.h"
#include "HostGui.h"
#include "HostInstance.h"
#include "NameSuggestions.h"
#include "OutputSet.h"
#include "WavFile.h"
#include "aax/AAX_IEffectParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

namespace orvane::aaxhost
{
// The help text for -h and --help. Its commands, options, limits and exit codes restate what
// RunAAXHost and RunRender check, so a change on one side needs the same change on the other.
std::string AAXHostUsage()
{
  return R"(usage: orvane-aaxhost [--plugin LIBRARY] COMMAND [ARGS]

Loads the plug-in library through its entry points, as an AAX host does, and drives it.

Commands:
  describe               print the whole description as JSON
  params                 one line per parameter, tab-separated: index (as orvane-render
                         --print-params numbers them; "-" for the master bypass),
                         identifier, name, value type, steps,
                         discrete/continuous, automatable, default (normalised), display
                         text of the default
  render IN OUT [--component 1-1|2-2] [--block N] [--calls FILE] [--meters CSV]
                         put a WAVE file through the render procedure; OUT is 32-bit float
                         WAVE. The component follows IN's channel count unless given.
                         OUT and the meters file are written only once the render
                         succeeded, and may not name IN, the calls file or each other.
                         --block: frames per block (1 to 65536, default 512); --calls: host
                         calls applied before the block holding their time; --meters: the
                         meter taps after every block as CSV
  calls FILE             run host calls without audio, one result line each
  gui [--screenshot OUT.png] [--ticks N] [--calls FILE]
                         open the editor in a host view, run N editor ticks (default 10),
                         write what it drew, close it; the calls run while the editor is
                         open, each before the tick (20 ms) that holds its time

Host calls, one per line, optionally "@SECONDS " first:
  update ID NORM | value ID | display ID NORM | parse ID TEXT | chunk-id INDEX |
  chunk-size ID | get-chunk ID FILE | set-chunk ID FILE | compare-chunk ID FILE |
  notify CODE [TEXT] | bypass on|off | highlight ID on|off COLOUR (gui only; colour
  0 red, 1 blue, 2 green, 3 yellow)
  Each prints "CALL -> RESULT-CODE [values]". A parameter is given by its identifier
  ("1" ... "11", index + 1, and "MasterBypassID") or by its name in any letter case; an
  argument with blanks goes in double quotes: update "fx level" 0.5. Chunk IDs and
  notification codes are four characters or a number.

Options:
  --plugin LIBRARY       the plug-in library (default: the one built beside this program)
  -h, --help             show this text

Exit codes:
  0    done, and every host call returned 0
  1    the library could not be loaded or described, a file (IN, a calls file, a chunk
       file, an output) could not be read or written, or a host call returned an error
       code (every call still runs and prints its line)
  2    bad arguments, a malformed calls file, an output that names an input or another
       output, or a component that does not fit IN
  130  a render interrupted by SIGINT (129 SIGHUP, 143 SIGTERM): no output was touched
)";
}

namespace
{
// The library and what its registration produced, kept together for one run. Members are destroyed
// in reverse order, so mCollection goes before mLibrary, whose destructor calls ACFShutdown and
// unloads.
struct Loaded
{
  AAXPluginLibrary mLibrary;
  HostCollection mCollection;
  // The result of ACFRegisterPlugin, kept so describe can print it with the JSON even when
  // registration failed.
  AAX_Result mDescribeResult = AAX_SUCCESS;
  // The first registered effect, taken from mCollection's list; null when none was registered.
  const HostEffect* mEffect = nullptr;
};

// A failed load is the only false result. A failing registration still returns true with its code
// in mDescribeResult, so describe can report it and the other commands can refuse to go on.
bool LoadAndDescribe(const std::string& path, Loaded& loaded, std::ostream& err)
{
  std::string error;
  if (!loaded.mLibrary.Load(path, error))
  {
    err << "orvane-aaxhost: " << error << "\n";
    return false;
  }
  loaded.mDescribeResult = loaded.mLibrary.RegisterPlugin(&loaded.mCollection);
  if (!loaded.mCollection.Effects().empty())
    loaded.mEffect = loaded.mCollection.Effects().front().second;
  return true;
}

// The component whose input and output stems carry these channel counts.
const HostComponent* FindComponent(const HostEffect& effect, int inputs, int outputs)
{
  // The low 16 bits of an AAX stem format hold its channel count; the first component in
  // registration order whose input and output counts both match wins.
  for (const HostComponent* comp : effect.Components())
    if ((comp->Property(AAX_eProperty_InputStemFormat, 0) & 0xFFFF) == inputs &&
        (comp->Property(AAX_eProperty_OutputStemFormat, 0) & 0xFFFF) == outputs)
      return comp;
  return nullptr;
}

// Only the two layouts the usage text names are accepted; for any other text, inputs and outputs
// keep their values and the result is false.
bool ParseLayout(const std::string& text, int& inputs, int& outputs)
{
  if (text == "1-1")
    inputs = outputs = 1;
  else if (text == "2-2")
    inputs = outputs = 2;
  else
    return false;
  return true;
}

// A value type other than the four named ones prints as "unknown".
const char* ValueTypeName(AAX_EParameterValueType type)
{
  switch (type)
  {
  case AAX_eParameterValueType_Bool:
    return "bool";
  case AAX_eParameterValueType_Int32:
    return "int";
  case AAX_eParameterValueType_Float:
    return "float";
  case AAX_eParameterValueType_Double:
    return "double";
  }
  return "unknown";
}

// Parses a whole decimal number within [lo, hi] into an int. The whole text must be consumed, so
// "12x" fails, and stoll's exceptions for non-numbers and out-of-range values become false. On
// false, value is left as it was: ParseWhole("65537", 1, 65536, v) keeps v.
bool ParseWhole(const std::string& text, long long lo, long long hi, int& value)
{
  try
  {
    size_t used = 0;
    const long long v = std::stoll(text, &used);
    if (used != text.size() || v < lo || v > hi)
      return false;
    value = static_cast<int>(v);
    return true;
  }
  catch (...)
  {
    return false;
  }
}

// Prints one tab-separated line per parameter the plug-in counts, in index order. The queries'
// result codes are not checked, so a failing query leaves its initial value in the line (value
// type double, 0 steps, continuous, fixed, default 0).
int RunParams(AAX_IEffectParameters& params, std::ostream& out)
{
  int32_t count = 0;
  params.GetNumberOfParameters(&count);
  for (int32_t i = 0; i < count; ++i)
  {
    AAX_CString id, name, display;
    params.GetParameterIDFromIndex(i, &id);
    params.GetParameterName(id.Get(), &name);
    AAX_EParameterValueType valueType = AAX_eParameterValueType_Double;
    params.GetParameterValueType(id.Get(), &valueType);
    int32_t steps = 0;
    params.GetParameterNumberOfSteps(id.Get(), &steps);
    AAX_EParameterType type = AAX_eParameterType_Continuous;
    params.GetParameterType(id.Get(), &type);
    AAX_CBoolean automatable = 0;
    params.GetParameterIsAutomatable(id.Get(), &automatable);
    double def = 0.0;
    params.GetParameterDefaultNormalizedValue(id.Get(), &def);
    // The default's display text, asked for at the same 31-character length HostCalls uses for
    // display calls.
    params.GetParameterStringFromValue(id.Get(), def, &display, 31);
    char defText[40];
    // %.17g keeps every digit of the default, so the printed text parses back to the same double.
    std::snprintf(defText, sizeof defText, "%.17g", def);
    // The plug-in's own index: the identifier less one ("-" for the master bypass, which the
    // plug-in does not count among its parameters).
    int index = 0;
    // For identifier "11" this prints index 10; an identifier that is not a positive whole number
    // prints "-".
    const bool counted = ParseWhole(id.Get(), 1, INT32_MAX, index);
    out << (counted ? std::to_string(index - 1) : std::string("-")) << "\t" << id.Get() << "\t" << name.Get() << "\t"
        << ValueTypeName(valueType) << "\t" << steps << "\t"
        << (type == AAX_eParameterType_Discrete ? "discrete" : "continuous") << "\t"
        << (automatable ? "automatable" : "fixed") << "\t" << defText << "\t" << display.Get() << "\n";
  }
  return kAAXHostOk;
}

// A calls file read whole before anything runs: a file that cannot be read is a file error, a
// bad line a usage error.
int ReadCalls(const std::string& path, std::vector<HostCall>& calls, std::ostream& err)
{
  std::string error;
  const CallsFile read = ReadHostCalls(path, calls, error);
  if (read == CallsFile::kRead)
    return kAAXHostOk;
  err << "orvane-aaxhost: " << error << "\n";
  // Any result other than kRead and kUnreadable is taken as a malformed file, exit 2.
  return read == CallsFile::kUnreadable ? kAAXHostFailed : kAAXHostUsage;
}

// The render command's settings as RunAAXHost parsed them: mComponent stays empty when the layout
// follows IN, and mBlock stays 512 without --block.
struct RenderArgs
{
  // An empty mCallsFile or mMetersFile means that option was not given.
  std::string mIn, mOut, mCallsFile, mMetersFile;
  std::optional<std::string> mComponent;
  int mBlock = 512;
};

// The files a render writes: checked before any work, put in place only once it succeeded,
// and left as they were otherwise.
struct RenderOutputs
{
  files::OutputSet mSet;
  files::OutputFile* mAudio = nullptr;
  // Stays null when no --meters file was given; RunRender tests it both to collect meter rows and
  // to write them.
  files::OutputFile* mMeters = nullptr;
};

// Registers OUT and, if given, the meters file with the output set, then prepares them against IN
// and the calls file as inputs. Prepare's refused flag separates a name clash (exit 2) from a
// file-system failure (exit 1).
int PrepareRenderOutputs(const RenderArgs& args, RenderOutputs& outputs, std::ostream& err)
{
  outputs.mAudio = &outputs.mSet.Add("OUT", args.mOut);
  if (!args.mMetersFile.empty())
    outputs.mMeters = &outputs.mSet.Add("--meters", args.mMetersFile);
  std::string error;
  bool refused = false;
  if (!outputs.mSet.Prepare({args.mIn, args.mCallsFile}, error, refused))
  {
    err << "orvane-aaxhost: " << error << "\n";
    return refused ? kAAXHostUsage : kAAXHostFailed;
  }
  return kAAXHostOk;
}

// Renders IN block by block through the component that matches its channel layout, then writes the
// audio and meter CSV through the prepared outputs. Host calls are sorted by their frame, and each
// runs before the first block whose range reaches its frame. Calls left after the last block run
// at the end. A set stop flag makes it return 128 plus the signal number before any output is
// committed; a failed host call only turns the final exit code into 1.
int RunRender(Loaded& loaded, const RenderArgs& args, RenderOutputs& targets, const std::atomic<int>* stop,
              std::ostream& out, std::ostream& err)
{
  // stop is optional; without it a render is never stopped.
  auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed) != 0; };
  auto interrupted = [&]
  {
    err << "orvane-aaxhost: interrupted; no output was touched\n";
    // The signal number is added to 128, so SIGINT (2) gives 130 and SIGTERM (15) gives 143.
    return kAAXHostSignalBase + stop->load(std::memory_order_relaxed);
  };
  std::vector<HostCall> calls;
  std::string error;
  // The calls file is read whole before IN, so a malformed line fails with exit 2 before any audio
  // is read.
  if (!args.mCallsFile.empty())
    if (const int code = ReadCalls(args.mCallsFile, calls, err); code != kAAXHostOk)
      return code;
  WavAudio input;
  if (!ReadWav(args.mIn, input, error))
  {
    if (stopped()) // a signal broke off the read, e.g. of a FIFO
      return interrupted();
    err << "orvane-aaxhost: " << error << "\n";
    return kAAXHostFailed;
  }
  // Without --component the layout takes IN's channel count on both sides, so a stereo file asks
  // for 2-2. With --component, the layout's input count must equal IN's channel count.
  int inputs = input.ChannelCount(), outputs = input.ChannelCount();
  if (args.mComponent)
    ParseLayout(*args.mComponent, inputs, outputs);
  if (inputs != input.ChannelCount())
  {
    err << "orvane-aaxhost: " << args.mIn << " has " << input.ChannelCount() << " channel(s); the component "
        << *args.mComponent << " takes " << inputs << "\n";
    return kAAXHostUsage;
  }
  // A component missing for this layout is exit 2, like a component that does not fit IN.
  const HostComponent* comp = loaded.mEffect ? FindComponent(*loaded.mEffect, inputs, outputs) : nullptr;
  if (!comp)
  {
    err << "orvane-aaxhost: the plug-in has no " << inputs << "-" << outputs << " component\n";
    return kAAXHostUsage;
  }
  // The instance is created at IN's sample rate, the same rate callFrame uses to turn seconds into
  // frames.
  HostInstance instance(loaded.mLibrary, *comp);
  if (!instance.Create(input.mSampleRate, error))
  {
    err << "orvane-aaxhost: " << error << "\n";
    return kAAXHostFailed;
  }
  // Meter rows are gathered in memory and written only after the render, like OUT.
  std::string meters = "block,frame,frames,input,output\n";

  WavAudio output;
  output.mSampleRate = input.mSampleRate;
  const size_t frames = input.FrameCount();
  // OUT has IN's frame count, zero-filled, with one channel per output of the component.
  output.mChannels.assign(static_cast<size_t>(outputs), std::vector<float>(frames, 0.f));
  std::vector<float*> in(static_cast<size_t>(inputs)), outPtrs(static_cast<size_t>(outputs));
  size_t nextCall = 0;
  bool callFailed = false;
  // A call without @SECONDS counts as frame 0; @0.02 at 48000 Hz gives llround(960.0) = frame 960.
  auto callFrame = [&](const HostCall& call)
  { return call.mSeconds ? static_cast<size_t>(std::llround(*call.mSeconds * input.mSampleRate)) : 0; };
  // stable_sort keeps calls that fall on the same frame in file order.
  std::stable_sort(calls.begin(), calls.end(),
                   [&](const HostCall& a, const HostCall& b) { return callFrame(a) < callFrame(b); });
  // Runs the calls due before this frame.
  auto runCallsBefore = [&](size_t frame)
  {
    // Runs the calls whose frame is below the given one. With blocks of 512, a call at frame 512
    // runs before the block that starts at 512, and a call at frame 960 runs before that same
    // second block.
    while (nextCall < calls.size() && callFrame(calls[nextCall]) < frame)
    {
      const std::string line = RunHostCall(*instance.Parameters(), calls[nextCall++]);
      out << line << "\n";
      // A failing call is not fatal: the render goes on, and the exit code becomes 1 only at the
      // end.
      callFailed = callFailed || HostCallFailed(line);
    }
  };
  int block = 0;
  // The second condition gives an empty IN one pass: n is 0, max(n, 1) runs the calls at frame 0,
  // and the loop then breaks.
  for (size_t pos = 0; pos < frames || (frames == 0 && block == 0); ++block)
  {
    // The last block takes what is left, so 1000 frames in blocks of 512 give 512 and then 488.
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(args.mBlock), frames - pos));
    runCallsBefore(pos + static_cast<size_t>(std::max(n, 1)));
    // The stop flag is read between blocks, after the due calls ran, so a signal ends the render
    // at a block edge.
    if (n == 0 || stopped())
      break;
    // The channel pointers move to pos for each block, so Render reads IN and writes OUT's buffers
    // in place.
    for (int c = 0; c < inputs; ++c)
      in[static_cast<size_t>(c)] = input.mChannels[static_cast<size_t>(c)].data() + pos;
    for (int c = 0; c < outputs; ++c)
      outPtrs[static_cast<size_t>(c)] = output.mChannels[static_cast<size_t>(c)].data() + pos;
    instance.Render(in.data(), outPtrs.data(), n);
    if (targets.mMeters)
    {
      char line[128];
      // A row holds the block number, its first frame, its frame count and the two meter taps.
      // Because the meters are reset after each read, each row covers one block.
      std::snprintf(line, sizeof line, "%d,%zu,%d,%.9g,%.9g\n", block, pos, n, instance.MeterTap(0),
                    instance.MeterTap(1));
      meters += line;
      instance.ResetMeters();
    }
    pos += static_cast<size_t>(n);
  }
  // Calls timed past the end of IN, and any left after a stop, run now in time order.
  runCallsBefore(SIZE_MAX);
  std::vector<uint8_t> wav;
  if (!EncodeWavFloat(output, wav))
  {
    err << "orvane-aaxhost: " << args.mOut << ": the audio is too long for a WAVE file\n";
    return kAAXHostFailed;
  }
  // An absent file, such as a meters file that was not asked for, counts as written.
  auto write = [&](files::OutputFile* file, const void* data, size_t size)
  {
    if (!file || file->Write(data, size))
      return true;
    err << "orvane-aaxhost: cannot write " << file->Role() << " " << file->Path() << "\n";
    return false;
  };
  // These writes go to the prepared outputs, which are not yet in place, so the stop check after
  // them still leaves every named output untouched.
  if (!write(targets.mAudio, wav.data(), wav.size()) || !write(targets.mMeters, meters.data(), meters.size()))
    return kAAXHostFailed;
  if (stopped())
    return interrupted();
  bool signalled = false; // a write through a FIFO broken off by a signal
  // CommitAll is the step that puts the outputs in place. If it fails because a signal cut a write
  // and stop is set, the exit is 128 plus the signal instead of 1.
  if (!targets.mSet.CommitAll(error, signalled))
  {
    if (signalled && stopped())
      return interrupted();
    err << "orvane-aaxhost: " << error << "\n";
    return kAAXHostFailed;
  }
  // Failed host calls change the exit code only after every output is in place.
  return callFailed ? kAAXHostFailed : kAAXHostOk;
}

// Runs every call of the file in file order, without audio, against an instance of the effect's
// last component at 48000 Hz; @SECONDS times play no part here. Every call prints its line, and
// any failure makes the exit code 1 after all of them have run.
int RunCalls(Loaded& loaded, const std::string& file, std::ostream& out, std::ostream& err)
{
  std::vector<HostCall> calls;
  std::string error;
  if (const int code = ReadCalls(file, calls, err); code != kAAXHostOk)
    return code;
  // The last registered component is the one params, calls and gui use too.
  const HostComponent* comp =
      loaded.mEffect && !loaded.mEffect->Components().empty() ? loaded.mEffect->Components().back() : nullptr;
  if (!comp)
  {
    err << "orvane-aaxhost: the plug-in described no component\n";
    return kAAXHostFailed;
  }
  HostInstance instance(loaded.mLibrary, *comp);
  if (!instance.Create(48000.0, error))
  {
    err << "orvane-aaxhost: " << error << "\n";
    return kAAXHostFailed;
  }
  bool failed = false;
  for (const HostCall& call : calls)
  {
    const std::string line = RunHostCall(*instance.Parameters(), call);
    out << line << "\n";
    failed = failed || HostCallFailed(line);
  }
  return failed ? kAAXHostFailed : kAAXHostOk;
}

// A command-line mistake: the message, the hint, and the usage exit code.
int UsageError(std::ostream& err, const std::string& message)
{
  err << "orvane-aaxhost: " << message << "\nTry 'orvane-aaxhost --help'.\n";
  return kAAXHostUsage;
}
} // namespace

// Reads the arguments in two passes: the first takes --plugin and --help wherever they stand, the
// second reads the command's options and operands. The checks run in order: options, command name,
// operand count, plug-in path, then render's outputs. Only after all of them is the library
// loaded.
int RunAAXHost(const std::vector<std::string>& args, const std::string& defaultPlugin, std::ostream& out,
               std::ostream& err, const std::atomic<int>* stop)
{
  std::string plugin = defaultPlugin;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i)
  {
    // Help wins wherever it stands, even after a command or an unknown option.
    if (args[i] == "-h" || args[i] == "--help")
    {
      out << AAXHostUsage();
      return kAAXHostOk;
    }
    if (args[i] == "--plugin")
    {
      if (i + 1 >= args.size())
      {
        return UsageError(err, "--plugin needs a library path");
      }
      // The value is taken as it is, even one that starts with '-', and a later --plugin replaces
      // an earlier one.
      plugin = args[++i];
      continue;
    }
    rest.push_back(args[i]);
  }
  if (rest.empty())
  {
    return UsageError(err, "no command given");
  }
  // A lone "-" passes here as a command name and then fails as an unknown command.
  if (rest[0].size() > 1 && rest[0][0] == '-')
    return UsageError(err, "unknown option \"" + rest[0] + "\"");
  const std::string command = rest[0];
  std::vector<std::string> operands;
  RenderArgs render;
  GuiArgs gui;
  // --calls is shared: it becomes render.mCallsFile or gui.mCalls once the command is known.
  std::string callsFile; // render's or gui's
  for (size_t i = 1; i < rest.size(); ++i)
  {
    const std::string& a = rest[i];
    // An option's value is always the next word, so "--block --ticks" takes "--ticks" as the block
    // size and fails because it is not a number.
    const bool takesValue = a == "--component" || a == "--block" || a == "--calls" || a == "--meters" ||
                            a == "--screenshot" || a == "--ticks";
    if (takesValue && i + 1 >= rest.size())
    {
      return UsageError(err, a + " needs a value");
    }
    const bool renderOnly = a == "--component" || a == "--block" || a == "--meters";
    const bool guiOnly = a == "--screenshot" || a == "--ticks";
    // An option that belongs to another command is refused before its value is checked, as in
    // "params --block 9".
    if (takesValue && ((renderOnly && command != "render") || (guiOnly && command != "gui") ||
                       (a == "--calls" && command != "render" && command != "gui")))
    {
      return UsageError(err, a + " does not belong to \"" + command + "\"");
    }
    if (a == "--component")
    {
      int i1 = 0, o1 = 0;
      // The layout is only validated here; RunRender parses it again from the stored text.
      if (!ParseLayout(rest[i + 1], i1, o1))
      {
        return UsageError(err, "--component expects 1-1 or 2-2, got \"" + rest[i + 1] + "\"");
      }
      render.mComponent = rest[++i];
    }
    else if (a == "--block")
    {
      if (!ParseWhole(rest[i + 1], 1, 65536, render.mBlock))
      {
        return UsageError(err, "--block expects a whole number from 1 to 65536, got \"" + rest[i + 1] + "\"");
      }
      ++i;
    }
    else if (a == "--calls")
      callsFile = rest[++i];
    else if (a == "--meters")
      render.mMetersFile = rest[++i];
    else if (a == "--screenshot")
      gui.mScreenshot = rest[++i];
    else if (a == "--ticks")
    {
      if (!ParseWhole(rest[i + 1], 0, 100000, gui.mTicks))
      {
        return UsageError(err, "--ticks expects a whole number from 0 to 100000, got \"" + rest[i + 1] + "\"");
      }
      ++i;
    }
    else if (a.size() > 1 && a[0] == '-' && a != "-")
    {
      return UsageError(err, "unknown option \"" + a + "\"");
    }
    else
      operands.push_back(a);
  }
  // render takes IN and OUT, calls takes its file, and the other commands take none.
  const size_t wanted = command == "render" ? 2 : command == "calls" ? 1 : 0;
  if (command != "describe" && command != "params" && command != "render" && command != "calls" && command != "gui")
  {
    return UsageError(err, "unknown command \"" + command + "\"" +
                               names::DidYouMean(command, {"describe", "params", "render", "calls", "gui"}));
  }
  if (operands.size() != wanted)
  {
    return UsageError(err, "\"" + command + "\" takes " + std::to_string(wanted) + " operand(s)");
  }
  // An empty default, as when ORVANE_AAXHOST_DEFAULT_PLUGIN is not defined, together with no
  // --plugin ends here.
  if (plugin.empty())
  {
    return UsageError(err, "no plug-in library: give --plugin");
  }

  // A render's outputs are checked before anything is loaded or read.
  std::unique_ptr<RenderOutputs> renderOutputs;
  if (command == "render")
  {
    render.mIn = operands[0];
    render.mOut = operands[1];
    render.mCallsFile = callsFile;
    // Held until RunRender, which either commits these outputs or leaves them as they were.
    renderOutputs = std::make_unique<RenderOutputs>();
    if (const int code = PrepareRenderOutputs(render, *renderOutputs, err); code != kAAXHostOk)
      return code;
  }

  auto loaded = std::make_unique<Loaded>();
  if (!LoadAndDescribe(plugin, *loaded, err))
    return kAAXHostFailed;
  // describe prints the JSON even for a failed registration, and then exits 1 for it.
  if (command == "describe")
  {
    out << loaded->mCollection.ToJSON(loaded->mDescribeResult);
    return loaded->mDescribeResult == AAX_SUCCESS ? kAAXHostOk : kAAXHostFailed;
  }
  // Every other command needs a successful registration with at least one effect.
  if (loaded->mDescribeResult != AAX_SUCCESS || !loaded->mEffect)
  {
    err << "orvane-aaxhost: the description failed with " << loaded->mDescribeResult << "\n";
    return kAAXHostFailed;
  }
  if (command == "params")
  {
    // params creates an instance only to query its parameters; no audio runs.
    const HostComponent* comp = loaded->mEffect->Components().empty() ? nullptr : loaded->mEffect->Components().back();
    if (!comp)
    {
      err << "orvane-aaxhost: the plug-in described no component\n";
      return kAAXHostFailed;
    }
    HostInstance instance(loaded->mLibrary, *comp);
    std::string error;
    if (!instance.Create(48000.0, error))
    {
      err << "orvane-aaxhost: " << error << "\n";
      return kAAXHostFailed;
    }
    return RunParams(*instance.Parameters(), out);
  }
  if (command == "render")
  {
    return RunRender(*loaded, render, *renderOutputs, stop, out, err);
  }
  if (command == "calls")
    return RunCalls(*loaded, operands[0], out, err);
  const HostComponent* comp = loaded->mEffect->Components().empty() ? nullptr : loaded->mEffect->Components().back();
  if (!comp)
  {
    err << "orvane-aaxhost: the plug-in described no component\n";
    return kAAXHostFailed;
  }
  // Unlike render's calls file, gui's is read only after the library has loaded and registered.
  if (!callsFile.empty())
    if (const int code = ReadCalls(callsFile, gui.mCalls, err); code != kAAXHostOk)
      return code;
  return RunGui(loaded->mLibrary, *comp, gui, out, err);
}
} // namespace orvane::aaxhost
