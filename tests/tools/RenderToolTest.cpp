/*
 * Exercises the orvane-render tool in-process, without starting a separate process.
 * ParseRenderArguments and ApplySettings are checked directly against a FakeRenderProcessor. Whole
 * runs go through RunRenderTool via RunTool, which captures stdout and stderr in string streams.
 * Its factory points every fake processor at the run's record, so a test can see afterwards which
 * block sizes were rendered. Inputs and outputs live in TempDir folders, and the tests check exit
 * codes, message fragments and which files remain in the folder.
 */
#include "RenderTool.h"
#include "AudioFile.h"
#include "FakeRenderProcessor.h"
#include "RenderOptions.h"
#include "RenderSettings.h"
#include "TempDir.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

namespace orvane::render::test
{
namespace
{
// Everything one RunTool call leaves behind: the tool's exit code, its stdout and stderr text, and
// what the fake processor recorded.
struct ToolRun
{
  int code = -1;
  std::string out, err;
  // Each processor made by RunTool's factory writes into this one record.
  FakeRenderProcessor::Record record;
};

// Runs the tool with captured streams and a factory that points each FakeRenderProcessor it makes
// at run.record. The record stays valid because run is local to this call and is only returned
// after RunRenderTool has finished.
ToolRun RunTool(const std::vector<std::string>& args)
{
  ToolRun run;
  std::ostringstream out, err;
  // No cancel flag is passed (InterruptionWritesNothing passes one), so a run is never cut short
  // here.
  ToolStreams streams{out, err, false, nullptr};
  run.code = RunRenderTool(
      args,
      [&run]
      {
        auto p = std::make_unique<FakeRenderProcessor>();
        p->mRecord = &run.record;
        return p;
      },
      streams);
  // The streams are read only once the tool has returned, so they hold all it wrote.
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Packs doubles as raw native 8-byte values, which is the state layout these tests load and
// compare; Chunk({0.9, 1, 250}) gives 24 bytes.
std::vector<std::uint8_t> Chunk(std::initializer_list<double> values)
{
  std::vector<std::uint8_t> bytes(values.size() * 8);
  std::memcpy(bytes.data(), std::data(values), bytes.size());
  return bytes;
}

// The temporary ofstream is destroyed at the end of the statement, so the file is flushed and
// closed before the test reads it.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Whatever the argument order, the preset is loaded first, then the state file, then each --set in
// the order given.
TEST(RenderSettings, ApplyInFixedOrderWhateverTheCommandLineOrder)
{
  TempDir dir;
  // The state file holds the three parameters in index order: gain 0.9, mode 1 and cutoff 250.
  WriteBytes(dir / "s.state", Chunk({0.9, 1, 250}));
  FakeRenderProcessor p;
  // The --set options are placed both before and after --load-state, and the --preset comes last,
  // so a correct result cannot come from command-line order.
  const ParseResult r = ParseRenderArguments(
      {"--set", "cutoff=300 Hz", "--load-state", dir / "s.state", "--set", "MODE=soft", "--preset", "loud"});
  ASSERT_EQ(r.error, "");
  std::ostringstream err;
  ASSERT_EQ(ApplySettings(p, r.options, err), kExitOk) << err.str();
  // The two 24-byte loads are the preset and the state file, followed by the two sets.
  EXPECT_EQ(p.mLog, (std::vector<std::string>{"load 24", "load 24", "set cutoff", "set mode"}));
  EXPECT_EQ(p.mParams[0].value, 0.9); // from the state file, after the preset
  // "soft" maps to 0.0 and overrides the state file's 1.
  EXPECT_EQ(p.mParams[1].value, 0.0); // --set after the state file
  // "300 Hz" is accepted with its unit, and it overrides the state file's 250.
  EXPECT_EQ(p.mParams[2].value, 300.0);
  // The saved state mixes the sources: 0.9 from the file, and 0 and 300 from the --set options.
  EXPECT_EQ(p.SaveState(), Chunk({0.9, 0, 300}));
}

// Every case parses cleanly; the refusal and its exit code come only from ApplySettings.
TEST(RenderSettings, RefusesUnknownNamesBadValuesAndBadStateFiles)
{
  TempDir dir;
  // Two values make 16 bytes, short of the 24 a three-parameter state needs.
  WriteBytes(dir / "short.state", Chunk({0.9, 1}));
  // The NaN sits in the second slot, which is parameter 1 when counting from zero.
  WriteBytes(dir / "nan.state", Chunk({0.9, NAN, 1}));
  struct Case
  {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {{"--preset", "Quiet"}, kExitUsage, "no preset named \"Quiet\""},
      {{"--set", "volume=1"}, kExitUsage, "no parameter named \"volume\""},
      {{"--set", "mode=medium"}, kExitUsage, "\"mode\" takes \"soft\" or \"hard\" (or 0 to 1)"},
      {{"--set", "mode=2"}, kExitUsage, "\"mode\" ranges from 0 to 1"},
      {{"--set", "gain=loud"}, kExitUsage, "\"gain\" takes a number from 0 to 1000, not \"loud\""},
      {{"--set", "gain="}, kExitUsage, "\"gain\" takes a number"},
      {{"--load-state", dir / "missing.state"}, kExitFileError, "cannot read"},
      {{"--load-state", dir / "short.state"}, kExitUsage, "holds 16 bytes; a state holds 24"},
      {{"--load-state", dir / "nan.state"}, kExitUsage, "no usable value for parameter 1"},
  };
  for (const Case& c : cases)
  {
    FakeRenderProcessor p;
    const ParseResult r = ParseRenderArguments(c.args);
    ASSERT_EQ(r.error, "");
    std::ostringstream err;
    // c.args.back() labels a failing case by its value.
    EXPECT_EQ(ApplySettings(p, r.options, err), c.code) << c.args.back();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    // A refused state file must leave the processor log empty; cases that are not about
    // --load-state may have logged.
    EXPECT_TRUE(p.mLog.empty() || c.args[0] != "--load-state") << "a refused state file must change nothing";
  }
}

// Printing parameters applies the --set options first, but nothing is rendered.
TEST(RenderTool, PrintsParamsAndPresetsWithoutRendering)
{
  ToolRun params = RunTool({"--set", "gain=0.125", "--set", "mode=hard", "--print-params"});
  EXPECT_EQ(params.code, kExitOk);
  // index, host ID (index + 1), name, value, display, label
  EXPECT_EQ(params.out, "0\t1\tgain\t0.125\t0\t\n1\t2\tmode\t1\thard\t\n2\t3\tcutoff\t100\t100\tHz\n");
  EXPECT_TRUE(params.record.blocks.empty());

  // Listing presets succeeds even with a --preset that names no preset, so the name is not refused
  // when only listing.
  ToolRun presets = RunTool({"--list-presets", "--preset", "nonexistent"});
  EXPECT_EQ(presets.code, kExitOk);
  // The duplicate name "Loud" is listed twice, once under each index.
  EXPECT_EQ(presets.out, "0\tDefault\n1\tLoud\n2\tLoud\n");
}

// Runs a test body in a fresh current folder, so that a render of the demo would show up there.
class InTempFolder
{
public:
  // mDir is declared first, so the folder already exists when the constructor body makes it the
  // current path.
  InTempFolder() : mPrevious(std::filesystem::current_path()) { std::filesystem::current_path(mDir / ""); }
  // The destructor body runs before the members are destroyed, so the old folder becomes current
  // again before TempDir removes this one.
  ~InTempFolder() { std::filesystem::current_path(mPrevious); }
  const TempDir& Dir() const { return mDir; }

private:
  TempDir mDir;
  std::filesystem::path mPrevious;
};

// Asking only for the state (with or without --print-params) renders nothing and writes only
// the state; with anything that needs audio, the demo (or IN) is rendered as well.
TEST(RenderTool, TheStateAloneRendersNothing)
{
  InTempFolder here;
  struct Case
  {
    std::vector<std::string> args;
    std::vector<std::string> files; // afterwards, sorted
    bool renders;
  };
  const Case cases[] = {
      {{"--preset", "1", "--save-state", "s.state"}, {"s.state"}, false},
      {{"--save-state", "s.state", "--print-params"}, {"s.state"}, false},
      {{"--save-state", "s.state", "--tail", "0"}, {"s.state"}, false},
      {{"--save-state", "s.state", "--tail", "0", "--voices", "v.csv"}, {kDemoOutputName, "s.state", "v.csv"}, true},
  };
  for (const Case& c : cases)
  {
    // Each case starts with an empty folder, so files from the previous case are not counted.
    for (const std::string& name : here.Dir().Files())
      std::filesystem::remove(here.Dir() / name);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.code, kExitOk) << run.err;
    // A run counts as rendering when at least one block was recorded.
    EXPECT_EQ(!run.record.blocks.empty(), c.renders) << c.args.back();
    std::vector<std::string> files = here.Dir().Files();
    // directory_iterator gives no fixed order, hence the sort before comparing.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files) << c.args.back();
  }
}

// --type chooses OUT's format whatever its name says.
TEST(RenderTool, TypeChoosesTheFormatOfOut)
{
  TempDir dir;
  // 800 mono samples at 8000 Hz make 0.1 s of input.
  WriteWav(dir / "in.wav", 1, 8000, std::vector<float>(800, 0.1f));
  struct Case
  {
    std::vector<std::string> args;
    std::string out;
    int format; // SF_FORMAT_* container
  };
  // The third case names no OUT, so the tool derives in-orvane.ogg from the input name. The other
  // cases give OUT an extension that disagrees with --type.
  const Case cases[] = {
      {{"--type", "flac", dir / "in.wav", dir / "out.sink"}, dir / "out.sink", SF_FORMAT_FLAC},
      {{"--type", "aiff", dir / "in.wav", dir / "out.wav"}, dir / "out.wav", SF_FORMAT_AIFF},
      {{"--type", "ogg", dir / "in.wav"}, dir / "in-orvane.ogg", SF_FORMAT_OGG},
      {{"--type", "wav", dir / "in.wav", dir / "out.flac"}, dir / "out.flac", SF_FORMAT_WAV},
  };
  for (const Case& c : cases)
  {
    const ToolRun run = RunTool(c.args);
    ASSERT_EQ(run.code, kExitOk) << run.err;
    // Zeroed because libsndfile expects a zero format field when opening a non-raw file for
    // reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(c.out.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << c.out;
    sf_close(file);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, c.format) << c.out;
    // The 8000 frames beyond the 800 input frames are one second at 8000 Hz: the tail added when
    // no --tail is given.
    EXPECT_EQ(info.frames, 800 + 8000) << c.out;
  }
  // Without --type, the unknown ".sink" extension is a usage error, and the message suggests
  // --type.
  const ToolRun unknown = RunTool({dir / "in.wav", dir / "out.sink"});
  EXPECT_EQ(unknown.code, kExitUsage);
  EXPECT_NE(unknown.err.find("or give --type wav, aiff, flac or ogg"), std::string::npos) << unknown.err;
}

TEST(RenderTool, RendersAFileWithTailInBlocksAndWritesTheVoices)
{
  TempDir dir;
  std::vector<float> mono(1000);
  for (size_t i = 0; i < mono.size(); ++i)
    mono[i] = 0.001f * static_cast<float>(i);
  // A 1000-frame ramp from 0 to 0.999 at 1000 Hz makes one second of input.
  WriteWav(dir / "in.wav", 1, 1000, mono);

  ToolRun run =
      RunTool({"--block", "300", "--tail", "0.5", "--voices", dir / "v.csv", dir / "in.wav", dir / "out.aiff"});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  // 1000 input frames plus a 0.5 s tail (500 frames) make 1500 frames, which is five blocks of
  // 300.
  EXPECT_EQ(run.record.blocks, (std::vector<int>{300, 300, 300, 300, 300}));
  // The name of the written file is reported on stderr, leaving stdout empty.
  EXPECT_NE(run.err.find("out.aiff"), std::string::npos);
  EXPECT_EQ(run.out, "") << "stdout carries only what was asked for";

  AudioData out;
  ASSERT_EQ(ReadAudioFile(dir / "out.aiff", out).status, AudioStatus::kOk);
  EXPECT_EQ(out.ChannelCount(), 1);
  EXPECT_EQ(out.sampleRate, 1000.0);
  ASSERT_EQ(out.FrameCount(), 1500u);
  // The last input frame comes out at half its value.
  EXPECT_NEAR(out.channels[0][999], 0.999f * 0.5f, 1e-6);
  // Frame 1200 lies in the tail, which is silent.
  EXPECT_EQ(out.channels[0][1200], 0.0f);

  const std::string csv = ReadText(dir / "v.csv");
  // The header line is skipped. Each row is a block number, its start frame (block × 300), a
  // count, and then that many groups of three values.
  EXPECT_EQ(csv.substr(csv.find('\n') + 1), "0,0,0\n"
                                            "1,300,1,12,110,0.5\n"
                                            "2,600,2,12,110,0.5,13,220,0.5\n"
                                            "3,900,0\n"
                                            "4,1200,1,12,110,0.5\n");
}

// After every failure the folder must hold exactly the three inputs: no partial output and no
// voices file.
TEST(RenderTool, FailuresLeaveNoOutputBehind)
{
  TempDir dir;
  WriteWav(dir / "three.wav", 3, 8000, std::vector<float>(300, 0.1f));
  WriteWav(dir / "stereo.wav", 2, 8000, std::vector<float>(300, 0.1f));
  // A text file with a .wav name, so reading it fails.
  std::ofstream(dir / "garbage.wav") << "this is not audio";
  struct Case
  {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {{dir / "three.wav", dir / "out.wav"}, kExitUsage, "3 channels; supported layouts are mono in/mono out (1-1)"},
      {{dir / "missing.wav", dir / "out.wav"}, kExitFileError, "missing.wav: no such file"},
      {{dir / "garbage.wav", dir / "out.wav"}, kExitFileError, "cannot read"},
      {{dir / "stereo.wav", dir / "out.mp3"}, kExitUsage, "unknown extension"},
      {{dir / "stereo.wav", dir / "stereo.wav"}, kExitUsage, "is the input file"},
      {{"--voices", dir / "v.csv", dir / "stereo.wav", dir / "nowhere/out.wav"}, kExitFileError, "cannot write"},
      {{"--bogus", dir / "stereo.wav", dir / "out.wav"},
       kExitUsage,
       "unknown option \"--bogus\"\nTry 'orvane-render --help'."},
  };
  for (const Case& c : cases)
  {
    ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(dir.Files().size(), 3u) << "left behind after: " << run.err; // the three inputs and no more
  }
}

// The flag already holds SIGINT before the run starts, so the tool stops at its first check. The
// exit code 130 is 128 plus SIGINT's number, 2.
TEST(RenderTool, InterruptionWritesNothing)
{
  TempDir dir;
  WriteWav(dir / "in.wav", 2, 8000, std::vector<float>(2000, 0.1f));
  std::atomic<int> cancel{SIGINT};
  std::ostringstream out, err;
  ToolStreams streams{out, err, false, &cancel};
  const int code = RunRenderTool(
      {dir / "in.wav", dir / "out.wav"}, [] { return std::make_unique<FakeRenderProcessor>(); }, streams);
  EXPECT_EQ(code, 130);
  // Only the input remains, so neither the output nor any temporary is left behind.
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"in.wav"});
}

TEST(RenderTool, RandomBlocksAreReproducibleAndCoverTheInput)
{
  TempDir dir;
  // 2 × 44100 interleaved samples in two channels make 44100 frames, one second.
  WriteWav(dir / "in.wav", 2, 44100, std::vector<float>(2 * 44100, 0.1f));
  ToolRun a = RunTool({"--random-blocks", "--seed", "5", dir / "in.wav", dir / "a.wav"});
  ToolRun b = RunTool({"--random-blocks", "--seed", "5", dir / "in.wav", dir / "b.wav"});
  ASSERT_EQ(a.code, kExitOk);
  // The same seed must produce the same block sizes.
  EXPECT_EQ(a.record.blocks, b.record.blocks);
  long total = 0;
  for (int n : a.record.blocks)
  {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 4096);
    total += n;
  }
  // 88200 is the 44100 input frames plus one second of default tail at 44100 Hz.
  EXPECT_EQ(total, 2 * 44100);
}
} // namespace
} // namespace orvane::render::test
