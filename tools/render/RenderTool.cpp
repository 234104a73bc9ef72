#include "RenderTool.h"

#include "AtomicFile.h"
#include "AudioFile.h"
#include "BlockRenderer.h"
#include "DemoInput.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "RenderSettings.h"
#include "VoiceCsv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace orvane::render
{
namespace
{
bool SameFile(const std::string& a, const std::string& b)
{
  std::error_code ec;
  return std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec) && std::filesystem::equivalent(a, b, ec);
}

std::string Absolute(const std::string& path)
{
  std::error_code ec;
  auto p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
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
    err << "orvane-render: " << parsed.error << "\n(run orvane-render --help for the options)\n";
    return kExitUsage;
  }
  const RenderOptions& options = parsed.options;
  if (options.help)
  {
    out << UsageText();
    return kExitOk;
  }

  std::unique_ptr<RenderProcessor> processor = makeProcessor();
  if (options.listPresets)
  {
    ListPresets(*processor, out);
    return kExitOk;
  }
  if (const int code = ApplySettings(*processor, options, err); code != kExitOk)
    return code;
  if (options.printParams)
  {
    PrintParams(*processor, out);
    return kExitOk;
  }

  const std::string outputPath = ResolveOutputPath(options);
  if (OutputFormatForPath(outputPath) == 0)
  {
    err << "orvane-render: cannot write " << outputPath << ": unknown extension (use .wav, .aif, .aiff, .flac or "
        << ".ogg)\n";
    return kExitUsage;
  }
  if (!options.input.empty() && SameFile(options.input, outputPath))
  {
    err << "orvane-render: OUT is the input file itself; choose another name\n";
    return kExitUsage;
  }

  // The input: the demo in memory, or the file a piece at a time.
  AudioData demo;
  AudioFileReader reader;
  double sampleRate = 0.0;
  int channels = 0;
  size_t inputFrames = 0;
  RenderStreams io;
  if (options.input.empty())
  {
    demo = MakeDemoInput();
    sampleRate = demo.sampleRate;
    channels = demo.ChannelCount();
    inputFrames = demo.FrameCount();
    io.read = [&demo, at = size_t{0}](float* const* dst, int n) mutable
    {
      for (int c = 0; c < demo.ChannelCount(); ++c)
        std::copy_n(demo.channels[c].data() + at, n, dst[c]);
      at += static_cast<size_t>(n);
      return true;
    };
  }
  else
  {
    const AudioResult opened = reader.Open(options.input);
    if (opened.status != AudioStatus::kOk)
    {
      err << "orvane-render: " << opened.message << '\n';
      return opened.status == AudioStatus::kUnsupported ? kExitUsage : kExitFileError;
    }
    sampleRate = reader.SampleRate();
    channels = reader.ChannelCount();
    inputFrames = static_cast<size_t>(std::max(reader.FrameCount(), 0ll));
    io.read = [&reader](float* const* dst, int n)
    {
      const long long got = reader.Read(dst, n);
      if (got < 0)
        return false;
      // A file shorter than its header says reads as silence from where it ends.
      for (int c = 0; c < reader.ChannelCount(); ++c)
        std::fill(dst[c] + got, dst[c] + n, 0.0f);
      return true;
    };
  }
  const size_t tailFrames = static_cast<size_t>(std::llround(options.tailSeconds * sampleRate));

  AudioFileWriter writer;
  if (const AudioResult opened = writer.Open(outputPath, sampleRate, channels); opened.status != AudioStatus::kOk)
  {
    err << "orvane-render: " << opened.message << '\n';
    return opened.status == AudioStatus::kUnsupported ? kExitUsage : kExitFileError;
  }
  io.write = [&writer](const float* const* src, int n) { return writer.Write(src, n); };

  std::unique_ptr<AtomicFile> csvFile;
  std::ofstream csvStream;
  std::unique_ptr<VoiceCsvWriter> csv;
  if (options.voicesCsv)
  {
    csvFile = std::make_unique<AtomicFile>(*options.voicesCsv);
    csvStream.open(csvFile->TempPath());
    if (!csvStream)
    {
      err << "orvane-render: cannot write " << *options.voicesCsv << '\n';
      return kExitFileError;
    }
    csv = std::make_unique<VoiceCsvWriter>(csvStream);
  }

  ProgressBar progress(out, streams.outIsTerminal);
  BlockSizer sizer(options.blockSize, options.randomBlocks, options.seed);
  const RenderOutcome outcome = RenderAudio(*processor, sampleRate, channels, inputFrames, tailFrames, sizer,
                                            {csv.get(), &progress, streams.cancel}, io);
  if (outcome != RenderOutcome::kDone)
  {
    progress.Finish();
    if (outcome == RenderOutcome::kCancelled)
    {
      err << "orvane-render: interrupted; nothing written\n";
      return kExitInterrupted;
    }
    err << "orvane-render: " << (outcome == RenderOutcome::kReadFailed ? reader.Error() : writer.Error()) << '\n';
    return kExitFileError;
  }

  if (const AudioResult written = writer.Commit(); written.status != AudioStatus::kOk)
  {
    err << "orvane-render: " << written.message << '\n';
    return kExitFileError;
  }
  if (csv)
  {
    csvStream.close();
    std::string error;
    if (!csvStream || !csvFile->Commit(error))
    {
      err << "orvane-render: " << (error.empty() ? "cannot write " + *options.voicesCsv : error) << '\n';
      return kExitFileError;
    }
  }

  char summary[160];
  std::snprintf(summary, sizeof(summary), "%.2f s + %.2f s tail, %s, %.0f Hz",
                static_cast<double>(inputFrames) / sampleRate, static_cast<double>(tailFrames) / sampleRate,
                channels == 1 ? "mono" : "stereo", sampleRate);
  out << "orvane-render: " << (options.input.empty() ? "rendered the built-in demo to " : "wrote ")
      << Absolute(outputPath) << " (" << summary << ")\n";
  if (options.voicesCsv)
    out << "orvane-render: voices in " << Absolute(*options.voicesCsv) << '\n';
  return kExitOk;
}
} // namespace orvane::render
