#include "RenderTool.h"

#include "AtomicFile.h"
#include "AudioFile.h"
#include "BlockRenderer.h"
#include "DemoInput.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "RenderSettings.h"
#include "VoiceCsv.h"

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

  AudioData input;
  if (options.input.empty())
  {
    input = MakeDemoInput();
  }
  else
  {
    const AudioResult read = ReadAudioFile(options.input, input);
    if (read.status != AudioStatus::kOk)
    {
      err << "orvane-render: " << read.message << '\n';
      return read.status == AudioStatus::kUnsupported ? kExitUsage : kExitFileError;
    }
  }
  const size_t inputFrames = input.FrameCount();
  const size_t tailFrames = static_cast<size_t>(std::llround(options.tailSeconds * input.sampleRate));
  for (auto& c : input.channels)
    c.resize(inputFrames + tailFrames, 0.0f);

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
  AudioData output;
  if (!RenderAudio(*processor, input, sizer, {csv.get(), &progress, streams.cancel}, output))
  {
    progress.Finish();
    err << "orvane-render: interrupted; nothing written\n";
    return kExitInterrupted;
  }

  const AudioResult written = WriteAudioFile(outputPath, output);
  if (written.status != AudioStatus::kOk)
  {
    err << "orvane-render: " << written.message << '\n';
    return written.status == AudioStatus::kUnsupported ? kExitUsage : kExitFileError;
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
                static_cast<double>(inputFrames) / input.sampleRate, static_cast<double>(tailFrames) / input.sampleRate,
                input.ChannelCount() == 1 ? "mono" : "stereo", input.sampleRate);
  out << "orvane-render: " << (options.input.empty() ? "rendered the built-in demo to " : "wrote ")
      << Absolute(outputPath) << " (" << summary << ")\n";
  if (options.voicesCsv)
    out << "orvane-render: voices in " << Absolute(*options.voicesCsv) << '\n';
  return kExitOk;
}
} // namespace orvane::render
