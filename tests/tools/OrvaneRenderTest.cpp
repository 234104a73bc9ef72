/*
 * End-to-end tests of the render tool: RunOrvane calls RunRenderTool in-process with a fresh
 * OrvaneRenderProcessor and captures its output and error text, which Lines and Split then cut
 * into rows and fields. The tests cover a state-file round trip for every preset, --set values
 * reaching parameters, the demo render's voices landing on its chords' pitches, and mono input
 * under different block sizes.
 */
#include "AudioFile.h"
#include "DemoInput.h"
#include "OrvaneRenderProcessor.h"
#include "RenderOptions.h"
#include "RenderTool.h"
#include "TempDir.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace orvane::render::test
{
namespace
{
struct Result
{
  int code;
  std::string out, err;
};

Result RunOrvane(const std::vector<std::string>& args)
{
  std::ostringstream out, err;
  ToolStreams streams{out, err, false, nullptr};
  // The factory builds a new processor on each call, so no state carries over from one run to the
  // next.
  const int code = RunRenderTool(
      args, [] { return std::make_unique<OrvaneRenderProcessor>(); }, streams);
  return {code, out.str(), err.str()};
}

// A trailing newline adds no empty line, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Empty fields between separators are kept, but getline drops a trailing empty field, so "a\tb\t"
// gives two fields.
std::vector<std::string> Split(const std::string& line, char sep)
{
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, sep);)
    fields.push_back(f);
  return fields;
}

TEST(OrvaneRender, EveryPresetSurvivesAStateFileRoundTrip)
{
  TempDir dir;
  const std::vector<std::string> presets = Lines(RunOrvane({"--list-presets"}).out);
  ASSERT_EQ(presets.size(), 17u);
  for (const std::string& line : presets)
  {
    // Each preset line is tab-separated, with the preset name in field 1.
    const std::string name = Split(line, '\t')[1];
    const std::string state = dir / "preset.state";
    const Result direct = RunOrvane({"--preset", name, "--save-state", state, "--print-params"});
    ASSERT_EQ(direct.code, kExitOk) << name << direct.err;
    EXPECT_EQ(std::filesystem::file_size(state), 88u) << name;
    // Loading the saved state must reproduce both the printed parameters and the exact bytes of a
    // second save.
    const Result loaded = RunOrvane({"--load-state", state, "--save-state", dir / "again.state", "--print-params"});
    ASSERT_EQ(loaded.code, kExitOk) << name << loaded.err;
    EXPECT_EQ(loaded.out, direct.out) << name;
    EXPECT_EQ(ReadText(state), ReadText(dir / "again.state")) << name;
  }
}

TEST(OrvaneRender, SettingsReachThePluginsParameters)
{
  const Result r = RunOrvane({"--preset", "Talking Bass", "--set", "filter type=low pass", "--set",
                              "threshold=-42.25 dB", "--set", "resonators=3", "--set", "limit=off", "--print-params"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const auto lines = Lines(r.out);
  // The output has one line per parameter; only the indices in the map below are checked.
  ASSERT_EQ(lines.size(), 11u);
  const std::map<int, std::vector<std::string>> expected = {
      // index, host ID (index + 1, as orvane-aaxhost takes it), name, value, display, label
      {0, {"0", "1", "fx level", "0.13400000000000001", "0.134", ""}},
      {1, {"1", "2", "resonators", "3", "3", ""}},
      {2, {"2", "3", "filter type", "1", "low pass", ""}},
      {4, {"4", "5", "threshold", "-42.25", "-42.2", "dB"}},         // not stepped: kept as typed
      {7, {"7", "8", "low freq", "95.200000000000003", "95", "Hz"}}, // the preset's 95, clamped on load
      {8, {"8", "9", "high freq", "215", "215", "Hz"}},
      {10, {"10", "11", "limit", "0", "off", ""}},
  };
  for (const auto& [index, fields] : expected)
  {
    auto got = Split(lines[index], '\t');
    // Padding to six fields restores an empty label that Split dropped at the line's end, and it
    // cuts off any further fields.
    got.resize(6);
    EXPECT_EQ(got, fields) << lines[index];
  }
}

TEST(OrvaneRender, TheDemoRingsAtTheChordsPitches)
{
  TempDir dir;
  const auto previous = std::filesystem::current_path();
  // No input is given, so the tool renders the demo to its default name in the current folder. The
  // old folder is restored before any ASSERT can return early, so later tests do not run inside
  // the temporary folder.
  std::filesystem::current_path(dir / "");
  const Result r = RunOrvane({"--voices", "voices.csv"});
  std::filesystem::current_path(previous);
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_NE(r.err.find("orvane-demo.wav"), std::string::npos);

  AudioData out;
  ASSERT_EQ(ReadAudioFile(dir / "orvane-demo.wav", out).status, AudioStatus::kOk);
  EXPECT_EQ(out.ChannelCount(), 2);
  // 7 s at 48000 Hz is 336000 frames.
  EXPECT_EQ(out.FrameCount(), 7u * 48000u); // 6 s and the 1 s tail

  // For each chord, the voices that sound clearly in its second half sit on its notes.
  const auto rows = Lines(ReadText(dir / "voices.csv"));
  const auto& chords = DemoChords();
  for (size_t c = 0; c < chords.size(); ++c)
  {
    const double from = chords[c].startSeconds + 0.5, to = chords[c].startSeconds + 1.5;
    std::set<long> notes, heard;
    for (double f : chords[c].frequencies)
      notes.insert(std::lround(12.0 * std::log2(f / 55.0)));
    for (size_t i = 1; i < rows.size(); ++i)
    {
      const auto fields = Split(rows[i], ',');
      // Row 0 is the header; field 1 is a start sample at 48 kHz, turned into seconds here.
      const double t = std::stod(fields[1]) / 48000.0;
      if (t < from || t >= to)
        continue;
      // Field 2 holds the voice count, and each voice takes three fields from field 3 on (voice 1
      // uses fields 6 to 8). A voice counts only when its third field exceeds 0.5, and its first
      // field is then rounded to a semitone.
      for (int v = 0; v < std::stoi(fields[2]); ++v)
        if (std::stod(fields[5 + 3 * v]) > 0.5)
          heard.insert(std::lround(std::stod(fields[3 + 3 * v])));
    }
    EXPECT_GE(heard.size(), 3u) << "chord " << c;
    for (long p : heard)
      EXPECT_TRUE(notes.count(p)) << "chord " << c << " rings at " << p << " semitones";
  }
}

TEST(OrvaneRender, MonoFilesInAnyBlockingGiveMonoOutput)
{
  TempDir dir;
  // One second of a 330 Hz sine at amplitude 0.3, sampled at 22050 Hz.
  std::vector<float> tone(22050);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.3f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 330.0 * i / 22050.0));
  WriteWav(dir / "in.wav", 1, 22050, tone);
  for (const std::vector<std::string>& blocking :
       {std::vector<std::string>{"--block", "1"}, {"--block", "10000"}, {"--random-blocks", "--seed", "3"}})
  {
    std::vector<std::string> args = blocking;
    args.insert(args.end(), {"--tail", "0.25", dir / "in.wav", dir / "out.flac"});
    const Result r = RunOrvane(args);
    ASSERT_EQ(r.code, kExitOk) << r.err;
    AudioData out;
    ASSERT_EQ(ReadAudioFile(dir / "out.flac", out).status, AudioStatus::kOk);
    EXPECT_EQ(out.ChannelCount(), 1);
    EXPECT_EQ(out.sampleRate, 22050);
    // A 0.25 s tail at 22050 Hz is 5512.5 frames, which the tool turns into 5513.
    ASSERT_EQ(out.FrameCount(), 22050u + 5513u);
    float peak = 0;
    for (float v : out.channels[0])
      peak = std::max(peak, std::abs(v));
    // The peak bound checks that the output is not silent for any of the three blockings.
    EXPECT_GT(peak, 0.05f) << blocking[0];
  }
}
} // namespace
} // namespace orvane::render::test
