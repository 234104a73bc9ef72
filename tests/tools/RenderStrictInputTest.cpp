// What orvane-render accepts: --set values, presets by number, state files, and how it reports
// progress, a truncated input and clipping.
#include "AudioFile.h"
#include "FakeRenderProcessor.h"
#include "OrvaneRenderProcessor.h"
#include "RenderTool.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace orvane::render::test
{
namespace
{
namespace fs = std::filesystem;

// Exit code and the two captured streams of one in-process run; the code stays -1 until a run sets
// it.
struct ToolResult
{
  int code = -1;
  std::string out, err;
};

// Runs the tool in this process with the real processor and captures stdout and stderr in strings.
// The false flag tells the tool the streams are not a terminal.
ToolResult RunOrvane(const std::vector<std::string>& args)
{
  std::ostringstream out, err;
  ToolStreams streams{out, err, false, nullptr};
  const int code = RunRenderTool(
      args, [] { return std::make_unique<OrvaneRenderProcessor>(); }, streams);
  return {code, out.str(), err.str()};
}

// The value column of --print-params for one parameter.
std::string PrintedValue(const std::string& printed, int index)
{
  // Reads index + 1 lines, so index 0 returns the first line of the printout.
  std::istringstream in(printed);
  std::string line;
  for (int i = 0; i <= index; ++i)
    std::getline(in, line);
  size_t at = 0;
  // Each find moves just past one tab; after three, `at` points to the start of the value column.
  for (int column = 0; column < 3; ++column) // index, host ID, name
    at = line.find('\t', at) + 1;
  // Takes the text up to the next tab, or to the end of the line when no tab follows.
  return line.substr(at, line.find('\t', at) - at);
}

TEST(RenderSet, TakesNumbersWithTheirUnitTextsAndChoiceIndices)
{
  struct Case
  {
    const char* set;
    int index;
    const char* value; // as --print-params prints it
  };
  // Names match regardless of case, and spaces around "=" and the value are ignored. Units may be
  // attached or spaced, "kHz" multiplies by 1000, exponents are read, and a choice takes either
  // its label or its index. Printed values use full double precision, so 95.2 shows as
  // "95.200000000000003".
  const Case cases[] = {
      {"fx level=0.5", 0, "0.5"},
      {"fx level = .25 ", 0, "0.25"},
      {"threshold=-20 dB", 4, "-20"},
      {"threshold=-20dB", 4, "-20"},
      {"THRESHOLD=-12.5 db", 4, "-12.5"},
      {"threshold=-6e1", 4, "-60"},
      {"low freq=95.2 Hz", 7, "95.200000000000003"},
      {"high freq=1.5 kHz", 8, "1500"},
      {"high freq=3227.9", 8, "3227.9000000000001"},
      {"resonators=2", 1, "2"},
      {"filter type=All Pass", 2, "0"},
      {"filter type=1", 2, "1"},
      {"limit=OFF", 10, "0"},
      {"cpu killer=1", 9, "1"},
  };
  for (const Case& c : cases)
  {
    // --print-params shows the value that --set produced without rendering anything.
    const ToolResult r = RunOrvane({"--set", c.set, "--print-params"});
    ASSERT_EQ(r.code, 0) << c.set << ": " << r.err;
    EXPECT_EQ(PrintedValue(r.out, c.index), c.value) << c.set;
  }
}

TEST(RenderSet, RefusesAnythingElseSayingWhatTheParameterTakes)
{
  struct Case
  {
    const char* set;
    const char* message;
  };
  // A refusal must exit with 2, print nothing on stdout, and name the parameter with its range and
  // unit where it has them. The cases cover percentages, a "k" suffix, a decimal comma, a wrong
  // unit, out-of-range values, a fraction for a whole-number parameter, unknown labels, empty,
  // non-finite and hex values, and an unknown name.
  const Case cases[] = {
      {"fx level=50%", "\"fx level\" takes a number from 0 to 1, not \"50%\""},
      {"low freq=1k", "\"low freq\" takes a number from 95.2 to 3227.9 (Hz), not \"1k\""},
      {"threshold=-20,5", "\"threshold\" takes a number from -60 to 0 (dB)"},
      {"threshold=-20 Hz", "\"threshold\" takes a number"},
      {"threshold=-70", "\"threshold\" ranges from -60 to 0 dB; \"-70\" is outside"},
      {"fx level=1.01", "\"fx level\" ranges from 0 to 1"},
      {"low freq=95", "\"low freq\" ranges from 95.2 to 3227.9 Hz"},
      {"resonators=2.5", "\"resonators\" takes a whole number from 1 to 4"},
      {"resonators=0", "\"resonators\" ranges from 1 to 4"},
      {"filter type=2", "\"filter type\" ranges from 0 to 1"},
      {"filter type=band pass", "\"filter type\" takes \"all pass\" or \"low pass\" (or 0 to 1)"},
      {"limit=yes", "\"limit\" takes \"off\" or \"on\""},
      {"limit=0.5", "\"limit\" takes"},
      {"fx level=", "\"fx level\" takes a number"},
      {"fx level=nan", "\"fx level\" takes a number"},
      {"fx level=inf", "\"fx level\" takes a number"},
      {"fx level=0x1", "\"fx level\" takes a number"},
      {"volume=1", "no parameter named \"volume\""},
  };
  for (const Case& c : cases)
  {
    const ToolResult r = RunOrvane({"--set", c.set, "--print-params"});
    EXPECT_EQ(r.code, 2) << c.set;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.set << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.set;
  }
}

TEST(RenderSet, PresetsByNameOrNumber)
{
  // A preset chosen by number and by its name in lower case must print identical parameters.
  const ToolResult byNumber = RunOrvane({"--preset", "5", "--print-params"});
  const ToolResult byName = RunOrvane({"--preset", "low glow", "--print-params"});
  ASSERT_EQ(byNumber.code, 0) << byNumber.err;
  EXPECT_EQ(byNumber.out, byName.out);
  EXPECT_EQ(PrintedValue(byNumber.out, 0), "0.99399999999999999");
  // A number above 16 is refused as a number, while "-1" and "5x" are treated as names. Near
  // misses, including a trailing space, get a "did you mean" suggestion.
  const std::pair<const char*, const char*> refused[] = {
      {"17", "no preset numbered 17; the presets are numbered 0 to 16 (see --list-presets)"},
      {"-1", "no preset named \"-1\" (see --list-presets for the names and the numbers 0 to 16)"},
      {"5x", "no preset named \"5x\""},
      {"Low Glow 2", "no preset named \"Low Glow 2\"; did you mean \"Low Glow\"?"},
      {"Talking Base", "did you mean \"Talking Bass\"?"},
      {"Under Water ", "did you mean \"Under Water\"?"},
  };
  for (const auto& [bad, message] : refused)
  {
    const ToolResult r = RunOrvane({"--preset", bad, "--print-params"});
    EXPECT_EQ(r.code, 2) << bad;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
  // Parameter names get the same kind of suggestion as preset names.
  const ToolResult misspelt = RunOrvane({"--set", "fxlevel=1"});
  EXPECT_EQ(misspelt.code, 2);
  EXPECT_NE(misspelt.err.find("no parameter named \"fxlevel\"; did you mean \"fx level\"?"), std::string::npos)
      << misspelt.err;
}

// Nothing but a small regular file is read, and never further than a state could reach:
// a folder, a FIFO without a writer, a zero device and an oversized file are refused.
TEST(RenderStateFile, OnlySmallRegularFilesAreRead)
{
  TempDir dir;
  fs::create_directory(dir / "folder");
  // One byte over the 88 a state may hold, plus a 1 MiB file, so each refusal must report the
  // file's byte count.
  WriteText(dir / "long.state", std::string(89, '\0'));
  WriteText(dir / "huge.state", std::string(1 << 20, '\0'));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // A device node can be made only where the test has permission, so the zero-device case is added
  // only when one was made.
  const bool haveDevice = MakeCharacterDevice(dir / "zero", 1, 5);
  struct Case
  {
    std::string file, message;
  };
  std::vector<Case> cases = {
      {dir / "folder", "is a folder"},
      {dir / "fifo", "is not a regular file"},
      {dir / "long.state", "holds 89 bytes; a state holds at most 88"},
      {dir / "huge.state", "holds 1048576 bytes"},
  };
  if (haveDevice)
    cases.push_back({dir / "zero", "is not a regular file"});
  for (const Case& c : cases)
  {
    const ToolResult r = RunOrvane({"--load-state", c.file, "--print-params"});
    EXPECT_EQ(r.code, 2) << c.file;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(RenderTool, ProgressGoesToStderrAndOnlyToATerminal)
{
  // Runs once as a non-terminal and once as a terminal. Stdout stays empty both times, and
  // "rendering [" must appear on stderr only in the terminal run.
  TempDir dir;
  WriteTone(dir / "in.wav");
  for (bool terminal : {false, true})
  {
    std::ostringstream out, err;
    ToolStreams streams{out, err, terminal, nullptr};
    const int code = RunRenderTool(
        {dir / "in.wav", dir / "out.wav"}, [] { return std::make_unique<FakeRenderProcessor>(); }, streams);
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().find("rendering [") != std::string::npos, terminal) << err.str();
  }
}

TEST(RenderTool, ATruncatedInputRendersWhatCouldBeReadAndWarns)
{
  TempDir dir;
  // 8000 samples of 4 bytes each at 8000 Hz. Cutting 6000 samples' worth of bytes leaves 2000
  // samples, which is 0.25 s.
  WriteWav(dir / "in.wav", 1, 8000, std::vector<float>(8000, 0.25f)); // 1 s announced
  const auto size = fs::file_size(dir / "in.wav");
  fs::resize_file(dir / "in.wav", size - 4 * 6000); // 0.25 s left
  std::ostringstream out, err;
  ToolStreams streams{out, err, false, nullptr};
  const int code = RunRenderTool(
      {"--tail", "0.5", dir / "in.wav", dir / "out.wav"}, [] { return std::make_unique<FakeRenderProcessor>(); },
      streams);
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_NE(err.str().find("warning: " + dir / "in.wav" + " ends after 0.25 s although its header announces 1.00 s"),
            std::string::npos)
      << err.str();
  AudioData rendered;
  ASSERT_EQ(ReadAudioFile(dir / "out.wav", rendered).status, AudioStatus::kOk);
  // 2000 frames read, plus 0.5 s of tail at 8000 Hz, which is 4000 frames.
  EXPECT_EQ(rendered.FrameCount(), 2000u + 4000u) << "what was read and the tail";
}

// Samples beyond full scale are told of in every format, with their count and peak, and
// whether the format kept them; so are inputs that cannot sound as meant. None of it fails the
// run.
TEST(RenderTool, WarningsTellOfLevelsAndOddInputsWithoutFailing)
{
  TempDir dir;
  std::vector<float> x(1000, 0.25f);
  x[10] = x[20] = 0.9f; // times the fake's gain of 1.25: beyond full scale, peak +1.0 dBFS
  WriteWav(dir / "in.wav", 1, 8000, x);
  std::vector<float> odd(1000, 0.25f);
  odd[3] = NAN;
  odd[4] = INFINITY;
  odd[5] = -INFINITY;
  WriteWav(dir / "odd.wav", 1, 8000, odd);
  WriteWav(dir / "empty.wav", 1, 8000, {});
  const std::string beyond = "warning: 2 samples went beyond full scale (peak +1.0 dBFS) in ";
  struct Case
  {
    std::vector<std::string> args;
    std::string warning; // "" for none
  };
  // FLAC and AIFF clip the two loud samples, while WAV and Ogg keep them. With gain 1 the same
  // input stays within full scale and no warning may appear. The three non-finite samples in
  // odd.wav are counted, and an empty input renders only the tail.
  const Case cases[] = {
      {{dir / "in.wav", dir / "out.flac"}, beyond + dir / "out.flac" + "; its format clipped them"},
      {{dir / "in.wav", dir / "out.aiff"}, beyond + dir / "out.aiff" + "; its format clipped them"},
      {{dir / "in.wav", dir / "out.wav"}, beyond + dir / "out.wav" + "; its format keeps them"},
      {{dir / "in.wav", dir / "out.ogg"}, beyond + dir / "out.ogg" + "; its format keeps them"},
      {{"--set", "gain=1", dir / "in.wav", dir / "quiet.wav"}, ""},
      {{"--set", "gain=1", dir / "odd.wav", dir / "odd-out.wav"},
       "warning: 3 input samples were not a finite number (NaN or infinity) and rendered as 0"},
      {{dir / "empty.wav", dir / "empty-out.wav"},
       "warning: " + dir / "empty.wav" + " holds no samples; the output is the tail alone"},
  };
  for (const Case& c : cases)
  {
    std::ostringstream out, err;
    ToolStreams streams{out, err, false, nullptr};
    // Every case starts from a gain of 1.25 and a 10 ms tail. A later "--set gain=1" in a case
    // takes effect, which is why the quiet case expects no warning.
    std::vector<std::string> args = {"--set", "gain=1.25", "--tail", "0.01"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const int code = RunRenderTool(
        args, [] { return std::make_unique<FakeRenderProcessor>(); }, streams);
    EXPECT_EQ(code, 0) << err.str();
    if (c.warning.empty())
      EXPECT_EQ(err.str().find("warning"), std::string::npos) << err.str();
    else
      EXPECT_NE(err.str().find(c.warning), std::string::npos) << err.str();
  }
  // The output for odd.wav must hold no NaN or infinity.
  AudioData rendered;
  ASSERT_EQ(ReadAudioFile(dir / "odd-out.wav", rendered).status, AudioStatus::kOk);
  for (const float v : rendered.channels[0])
    ASSERT_TRUE(std::isfinite(v));
}

// "low freq" above "high freq" leaves nothing for a voice to sound at: said before the render.
TEST(RenderTool, WarnsWhenNoVoiceCanSound)
{
  TempDir dir;
  WriteTone(dir / "in.wav", 0.1);
  // Both values are set in one run. The run still exits with 0; the crossing is only warned about.
  const ToolResult crossed = RunOrvane(
      {"--set", "low freq=1000 Hz", "--set", "high freq=200 Hz", "--tail", "0", dir / "in.wav", dir / "a.wav"});
  EXPECT_EQ(crossed.code, 0) << crossed.err;
  EXPECT_NE(crossed.err.find("warning: \"low freq\" (1000 Hz) is above \"high freq\" (200 Hz): no voice can sound"),
            std::string::npos)
      << crossed.err;
  // With the default frequencies, nothing about "low freq" may be printed.
  const ToolResult fine = RunOrvane({"--tail", "0", dir / "in.wav", dir / "b.wav"});
  EXPECT_EQ(fine.err.find("low freq"), std::string::npos) << fine.err;
}
} // namespace
} // namespace orvane::render::test
