/*
 * Runs orvane-render from arguments to exit code. RunRenderTool parses the arguments, builds the
 * processor, applies the settings, and registers every output in an OutputSet before the input is
 * opened or anything is rendered. Render streams the input through RenderAudio into an
 * AudioFileWriter and, when asked, a voice CSV writer and a piano roll recorder, each writing into
 * its output's temporary path. CommitOutputs runs only after the state write and the render
 * succeed; every earlier failure or signal returns an exit code before it. Warnings and the
 * summary collect in a report stream that reaches `err` only after the commit, so a failed run
 * never prints a success summary.
 */
#include "RenderTool.h"

#include "AudioFile.h"
#include "BlockRenderer.h"
#include "DemoInput.h"
#include "OutputSet.h"
#include "PianoRoll.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "RenderSettings.h"
#include "VoiceCsv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace orvane::render
{
namespace
{
constexpr const char* kTool = "orvane-render: ";

std::string Absolute(const std::string& path)
{
  // The "-" stream gets a readable name; when the absolute path cannot be formed, the path is
  // shown as given.
  if (path == kStandardStream)
    return "standard output";
  std::error_code ec;
  auto p = std::filesystem::absolute(path, ec);
  // For example "/tmp/a/../b.wav" becomes "/tmp/b.wav".
  return ec ? path : p.lexically_normal().string();
}

std::string Seconds(size_t frames, double rate)
{
  char text[32];
  // For example 66150 frames at 44100 Hz give "1.50 s".
  std::snprintf(text, sizeof(text), "%.2f s", static_cast<double>(frames) / rate);
  return text;
}

// Every file this run writes, registered and checked before any work.
struct Outputs
{
  files::OutputSet set;
  // Each pointer is null unless its output was asked for and registered in `set` below.
  files::OutputFile* audio = nullptr;
  files::OutputFile* voices = nullptr;
  files::OutputFile* pianoRoll = nullptr;
  files::OutputFile* state = nullptr;
  std::string audioPath;
  int format = 0; // OUT's, as OutputFormat gives it
};

// When not rendering, only --save-state is registered. A refusal from Prepare is a usage error;
// any other failure is a file error.
int PlanOutputs(const RenderOptions& options, bool rendering, Outputs& outputs, std::ostream& err)
{
  if (rendering)
  {
    outputs.audioPath = ResolveOutputPath(options);
    outputs.format = OutputFormat(outputs.audioPath, options.type);
    // Zero means neither the extension nor --type names a format that can be written.
    if (outputs.format == 0)
    {
      err << kTool << "cannot write " << outputs.audioPath
          << ": unknown extension (use .wav, .aif, .aiff, .flac or .ogg, or give --type " << OutputTypeList() << ")\n";
      return kExitUsage;
    }
    // "-" registers standard output instead of a named file.
    outputs.audio = outputs.audioPath == kStandardStream ? &outputs.set.AddStandardOutput("OUT")
                                                         : &outputs.set.Add("OUT", outputs.audioPath);
    if (options.voicesCsv)
      outputs.voices = &outputs.set.Add("--voices", *options.voicesCsv);
    if (options.pianoRoll)
      outputs.pianoRoll = &outputs.set.Add("--piano-roll", *options.pianoRoll);
  }
  if (options.saveState)
    outputs.state = &outputs.set.Add("--save-state", *options.saveState);

  std::string error;
  bool refused = false;
  // Prepare is given the input's path together with the outputs registered above.
  if (!outputs.set.Prepare({options.input}, error, refused))
  {
    err << kTool << error << '\n';
    return refused ? kExitUsage : kExitFileError;
  }
  return kExitOk;
}

// The input: the built-in demo in memory, or a file read a piece at a time.
struct Input
{
  AudioData demo;
  AudioFileReader reader;
  double sampleRate = 0.0;
  int channels = 0;
  size_t frames = 0;          // that can be read
  size_t announcedFrames = 0; // by the file's header
  std::string name;           // for the piano roll's title
  std::string label;          // for messages: the path as given, or "standard input"
  // The read and write callbacks RenderAudio calls. Both capture members of this Input by
  // reference, so the Input must outlive the render.
  RenderStreams io;
};

int OpenInput(const RenderOptions& options, Input& input, const ToolStreams& streams)
{
  std::ostream& err = streams.err;
  if (options.input.empty())
  {
    input.demo = MakeDemoInput();
    input.sampleRate = input.demo.sampleRate;
    input.channels = input.demo.ChannelCount();
    input.frames = input.announcedFrames = input.demo.FrameCount();
    input.name = "Built-in demo";
    input.label = "the built-in demo";
    // `at` is captured by value and made mutable, so each call continues where the last one
    // stopped.
    input.io.read = [&demo = input.demo, at = size_t{0}](float* const* dst, int n) mutable
    {
      for (int c = 0; c < demo.ChannelCount(); ++c)
        std::copy_n(demo.channels[c].data() + at, n, dst[c]);
      at += static_cast<size_t>(n);
      return static_cast<long long>(n);
    };
    return kExitOk;
  }
  const AudioResult opened = input.reader.Open(options.input);
  if (opened.status != AudioStatus::kOk)
  {
    // A signal while standard input was awaited.
    if (const int signal = streams.cancel ? streams.cancel->load() : 0; signal != 0)
    {
      err << kTool << "interrupted; no output was touched\n";
      return kExitSignalBase + signal;
    }
    err << kTool << opened.message << '\n';
    return opened.status == AudioStatus::kUnsupported ? kExitUsage : kExitFileError;
  }
  input.sampleRate = input.reader.SampleRate();
  input.channels = input.reader.ChannelCount();
  // Negative counts become 0 before the cast, since a negative value would wrap to a huge size_t.
  input.frames = static_cast<size_t>(std::max(input.reader.FrameCount(), 0ll));
  input.announcedFrames = static_cast<size_t>(std::max(input.reader.AnnouncedFrameCount(), 0ll));
  input.label = options.input == kStandardStream ? "standard input" : options.input;
  input.name =
      options.input == kStandardStream ? input.label : std::filesystem::path(options.input).filename().string();
  input.io.read = [&reader = input.reader](float* const* dst, int n)
  {
    // Short reads until n frames or the end: a decoder may hand out less than asked.
    long long total = 0;
    while (total < n)
    {
      // The second channel's pointer is null for mono input; both advance by the frames already
      // read in this call.
      float* at[2] = {dst[0] + total, reader.ChannelCount() > 1 ? dst[1] + total : nullptr};
      const long long got = reader.Read(at, static_cast<int>(n - total));
      // A read error returns -1, even when earlier passes in this call did read frames.
      if (got < 0)
        return -1ll;
      if (got == 0)
        break;
      total += got;
    }
    return total;
  };
  return kExitOk;
}

// What the settings make of the effect, for the piano roll's subtitle.
std::string DescribeSettings(const RenderProcessor& processor, const RenderOptions& options)
{
  std::string text;
  if (options.loadState)
    text = "state " + std::filesystem::path(*options.loadState).filename().string();
  else
  {
    // Without --preset the text names preset 0. The max covers -1, although ApplySettings has
    // already refused unknown presets.
    const int preset = options.preset ? FindPreset(processor, *options.preset) : 0;
    text = "preset \"" + processor.PresetName(std::max(preset, 0)) + "\"";
  }
  if (!options.sets.empty())
    text += " + " + std::to_string(options.sets.size()) + (options.sets.size() == 1 ? " change" : " changes");
  return text;
}

// Warnings about the input and the output's level; none changes the exit code.
void ReportInputAndLevels(const Input& input, const AudioFileWriter& writer, const Outputs& outputs,
                          const RenderResult& result, std::ostream& report)
{
  // Only when nothing was read and the header announced nothing too; a file cut short gets its own
  // warning in Render.
  if (result.inputFrames == 0 && input.announcedFrames == 0)
    report << kTool << "warning: " << input.label << " holds no samples; the output is the tail alone\n";
  if (const long long bad = input.reader.NonFiniteSamples(); bad > 0)
    report << kTool << "warning: " << bad << (bad == 1 ? " input sample was" : " input samples were")
           << " not a finite number (NaN or infinity) and rendered as 0\n";
  if (const long long over = writer.SamplesBeyondFullScale(); over > 0)
  {
    char peak[32];
    // A peak of 1.5 gives 20·log10(1.5) ≈ 3.52, printed as "+3.5 dBFS".
    std::snprintf(peak, sizeof(peak), "%+.1f dBFS", 20.0 * std::log10(static_cast<double>(writer.Peak())));
    report << kTool << "warning: " << over << (over == 1 ? " sample" : " samples") << " went beyond full scale (peak "
           << peak << ") in " << Absolute(outputs.audioPath) << "; "
           << (writer.ClipsBeyondFullScale() ? "its format clipped them; write .wav (32-bit float) to keep them"
                                             : "its format keeps them, but they clip wherever the file is played "
                                               "or converted to a fixed-point format")
           << "; lower \"fx level\" or \"resonance\", or turn \"limit\" on\n";
  }
}

// The render itself with everything that listens to it; writes OUT, --voices and the piano
// roll into their temporaries.
int Render(RenderProcessor& processor, const RenderOptions& options, Input& input, Outputs& outputs,
           const ToolStreams& streams, std::ostringstream& report)
{
  std::ostream& err = streams.err;
  AudioFileWriter writer;
  // The writer writes to the descriptor of OUT's registered output, so the audio lands in its
  // temporary rather than at the final path.
  if (const AudioResult opened =
          writer.Open(outputs.audio->Fd(), outputs.audioPath, outputs.format, input.sampleRate, input.channels);
      opened.status != AudioStatus::kOk)
  {
    err << kTool << opened.message << '\n';
    return opened.status == AudioStatus::kUnsupported ? kExitUsage : kExitFileError;
  }
  // Set only after the writer has opened, since RenderAudio writes through it.
  input.io.write = [&writer](const float* const* src, int n) { return writer.Write(src, n); };

  std::ofstream csvStream;
  std::optional<VoiceCsvWriter> csv;
  if (outputs.voices)
  {
    csvStream.open(outputs.voices->TempPath(), std::ios::trunc);
    csv.emplace(csvStream);
  }
  // For example 1.0 s at 48000 Hz adds 48000 frames after the input.
  const size_t tailFrames = static_cast<size_t>(std::llround(options.tailSeconds * input.sampleRate));
  std::optional<PianoRollRecorder> roll;
  if (outputs.pianoRoll)
    roll.emplace(input.sampleRate, input.channels, input.frames + tailFrames);

  ProgressBar progress(err, streams.errIsTerminal);
  // Without --seed, random block sizes are drawn from seed 1.
  BlockSizer sizer(options.blockSize, options.randomBlocks, options.seed.value_or(1));
  const RenderResult result =
      RenderAudio(processor, input.sampleRate, input.channels, input.frames, tailFrames, sizer,
                  {csv ? &*csv : nullptr, roll ? &*roll : nullptr, &progress, streams.cancel}, input.io);
  switch (result.outcome)
  {
  case RenderOutcome::kCancelled:
    err << kTool << "interrupted; no output was touched\n";
    // The exit code is 128 plus the signal's number: SIGINT, which is 2, gives 130.
    return kExitSignalBase + streams.cancel->load();
  case RenderOutcome::kReadFailed:
    err << kTool << input.reader.Error() << '\n';
    return kExitFileError;
  case RenderOutcome::kWriteFailed:
    err << kTool << writer.Error() << '\n';
    return kExitFileError;
  case RenderOutcome::kDone:
    break;
  }

  // Finish runs before the CSV and piano roll are completed; a failure here stops the run before
  // either is finished.
  if (const AudioResult finished = writer.Finish(); finished.status != AudioStatus::kOk)
  {
    err << kTool << finished.message << '\n';
    return kExitFileError;
  }
  if (csv)
  {
    csvStream.close();
    // Close flushes the stream, so the state is checked afterwards to catch failed writes.
    if (!csvStream)
    {
      err << kTool << "cannot write --voices " << *options.voicesCsv << '\n';
      return kExitFileError;
    }
  }
  if (roll)
  {
    // For example: preset "Warm" · 3.00 s + 1.00 s tail · 44100 Hz stereo.
    std::string subtitle = DescribeSettings(processor, options) + "  ·  " + Seconds(input.frames, input.sampleRate) +
                           " + " + Seconds(result.frames - result.inputFrames, input.sampleRate) + " tail  ·  " +
                           std::to_string(static_cast<int>(input.sampleRate)) + " Hz " +
                           (input.channels == 1 ? "mono" : "stereo");
    std::string error;
    if (!WritePianoRoll(roll->Finish(result.frames, result.inputFrames, input.name, subtitle),
                        outputs.pianoRoll->TempPath(), error))
    {
      err << kTool << error << '\n';
      return kExitFileError;
    }
  }

  // The header promised more frames than could be read; the render still counts as done.
  if (result.inputFrames < input.announcedFrames)
    report << kTool << "warning: " << input.label << " ends after " << Seconds(result.inputFrames, input.sampleRate)
           << " although its header announces " << Seconds(input.announcedFrames, input.sampleRate)
           << "; rendered what could be read\n";
  ReportInputAndLevels(input, writer, outputs, result, report);

  char summary[160];
  // For example "3.00 s + 1.00 s tail, stereo, 44100 Hz".
  std::snprintf(summary, sizeof(summary), "%s + %s tail, %s, %.0f Hz",
                Seconds(result.inputFrames, input.sampleRate).c_str(),
                Seconds(result.frames - result.inputFrames, input.sampleRate).c_str(),
                input.channels == 1 ? "mono" : "stereo", input.sampleRate);
  report << kTool << (options.input.empty() ? "rendered the built-in demo to " : "wrote ")
         << Absolute(outputs.audioPath) << " (" << summary << ")\n";
  return kExitOk;
}

// Settings that make the render pointless, told before it starts.
void WarnAboutSettings(const RenderProcessor& processor, std::ostream& err)
{
  const int low = FindParam(processor, "low freq"), high = FindParam(processor, "high freq");
  // Warns only when both parameters exist under these names and low lies above high.
  if (low >= 0 && high >= 0 && processor.ParamValue(low) > processor.ParamValue(high))
    err << kTool << "warning: \"low freq\" (" << processor.ParamDisplay(low) << ' ' << processor.Param(low).label
        << ") is above \"high freq\" (" << processor.ParamDisplay(high) << ' ' << processor.Param(high).label
        << "): no voice can sound\n";
}

int WriteState(RenderProcessor& processor, const Outputs& outputs, std::ostream& err)
{
  // Saved after ApplySettings and before the render, so the state holds the preset, the state file
  // and every --set.
  const auto chunk = processor.SaveState();
  if (!outputs.state->Write(chunk.data(), chunk.size()))
  {
    err << kTool << "cannot write --save-state " << outputs.state->Path() << '\n';
    return kExitFileError;
  }
  return kExitOk;
}

int CommitOutputs(Outputs& outputs, const ToolStreams& streams)
{
  // A signal that arrived after the render is still honoured, before anything is committed.
  const int signal = streams.cancel ? streams.cancel->load() : 0;
  if (signal != 0)
  {
    streams.err << kTool << "interrupted; no output was touched\n";
    return kExitSignalBase + signal;
  }
  std::string error;
  bool interrupted = false;
  if (!outputs.set.CommitAll(error, interrupted))
  {
    streams.err << kTool << error << '\n';
    const int late = streams.cancel ? streams.cancel->load() : 0;
    // A failed commit exits with the signal's code only when CommitAll reports an interruption and
    // a signal is recorded; otherwise it is a file error.
    return interrupted && late != 0 ? kExitSignalBase + late : kExitFileError;
  }
  return kExitOk;
}
} // namespace

int RunRenderTool(const std::vector<std::string>& args, const ProcessorFactory& makeProcessor,
                  const ToolStreams& streams)
{
  std::ostream& out = streams.out;
  std::ostream& err = streams.err;
  const ParseResult parsed = ParseRenderArguments(args);
  if (!parsed.error.empty())
  {
    err << kTool << parsed.error << "\nTry 'orvane-render --help'.\n";
    return kExitUsage;
  }
  const RenderOptions& options = parsed.options;
  // --help is answered before any processor is created.
  if (options.help)
  {
    out << UsageText();
    return kExitOk;
  }

  std::unique_ptr<RenderProcessor> processor = makeProcessor();
  // Presets are listed before the settings are applied, so a bad --set cannot stop the listing.
  if (options.listPresets)
  {
    ListPresets(*processor, out);
    return kExitOk;
  }
  if (const int code = ApplySettings(*processor, options, err); code != kExitOk)
    return code;

  // False when the run only asks for the parameters or to save the state, and then no input is
  // opened.
  const bool rendering = WantsRender(options);
  if (rendering)
    WarnAboutSettings(*processor, err);
  Outputs outputs;
  if (const int code = PlanOutputs(options, rendering, outputs, err); code != kExitOk)
    return code;
  if (outputs.state)
    if (const int code = WriteState(*processor, outputs, err); code != kExitOk)
      return code;

  std::ostringstream report;
  if (rendering)
  {
    Input input;
    if (const int code = OpenInput(options, input, streams); code != kExitOk)
      return code;
    if (const int code = Render(*processor, options, input, outputs, streams, report); code != kExitOk)
      return code;
  }
  if (const int code = CommitOutputs(outputs, streams); code != kExitOk)
    return code;

  // The report is printed only after the commit succeeded.
  err << report.str();
  if (options.printParams)
    PrintParams(*processor, out);
  if (outputs.voices)
    err << kTool << "voices in " << Absolute(outputs.voices->Path()) << '\n';
  if (outputs.pianoRoll)
    err << kTool << "piano roll in " << Absolute(outputs.pianoRoll->Path()) << '\n';
  return kExitOk;
}
} // namespace orvane::render
