/*
 * Tests the orvane-aaxhost tool and its parts in process: the plug-in loader, the command line run
 * through RunTool, the instance's automation record and the WAV reader. Each test makes a fresh
 * TempFolder, writes inputs or call scripts into it, runs a command and checks exit code, printed
 * text and the folder's Snapshot before and after, so a test can show that a failing run touched
 * nothing. Render tests build their input with MakeInput, and the gui tests read the written PNG
 * back with ReadPixels to count colours or compare two frames pixel by pixel. A TempFolder is
 * removed when it goes out of scope, so each loop row that declares one starts with an empty
 * folder.
 */
#include "host/AAXHostTool.h"
#include "aax/AAX_IEffectParameters.h"
#include "host/AAXPluginLibrary.h"
#include "host/HostCalls.h"
#include "host/HostDescription.h"
#include "host/HostInstance.h"
#include "host/WavFile.h"
#include "tests/host/AAXHostRun.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace orvane::aaxhost;
using orvane::aaxhost::test::RunTool;
using orvane::aaxhost::test::ToolRun;

namespace
{
// Plug-in path from the build, the same library RunTool uses when no --plugin option is given.
const std::string kPlugin = ORVANE_TEST_AAXPLUGIN;

class TempFolder
{
public:
  TempFolder()
  {
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so the pattern must be a writable
    // string; the returned pointer names that same buffer, and its text is copied into mPath.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-aaxhost-test-XXXXXX").string();
    mPath = ::mkdtemp(pattern.data());
  }
  // remove_all takes the folder with everything the test or the tool left in it, removing links
  // themselves rather than their targets.
  ~TempFolder() { std::filesystem::remove_all(mPath); }
  // Joins with a path separator, so dir / "" yields the folder with a trailing slash, which the
  // "@/" replacement in the output test relies on.
  std::string operator/(const std::string& name) const { return (mPath / name).string(); }

  // Every entry by name: a file's bytes, a symlink's target ("-> target"), "<folder>".
  std::map<std::string, std::string> Snapshot() const
  {
    // A std::map keeps names sorted, so two snapshots compare equal with == whatever order the
    // directory lists its entries in.
    std::map<std::string, std::string> entries;
    // The symlink test comes first because is_directory and reading the file follow links; without
    // it a link to in.wav would be recorded as in.wav's bytes and a changed link target would go
    // unseen. Only the top level is listed, not a folder's contents.
    for (const auto& e : std::filesystem::directory_iterator(mPath))
      entries[e.path().filename().string()] = e.is_symlink() ? "-> " + std::filesystem::read_symlink(e.path()).string()
                                              : e.is_directory() ? "<folder>"
                                                                 : ReadBytes(e.path().string());
    return entries;
  }

  static std::string ReadBytes(const std::string& path)
  {
    // istreambuf_iterator copies every byte, whitespace and zeros included; a file that cannot be
    // opened yields an empty string rather than an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

private:
  std::filesystem::path mPath;
};

void WriteText(const std::string& path, const std::string& text)
{
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the next call reads it; an existing file is truncated.
  std::ofstream(path) << text;
}

// The pixels of a PNG written by the gui command, as 32-bit words.
std::vector<std::uint32_t> ReadPixels(const std::string& png, int& width, int& height)
{
  // On a missing or unreadable file cairo returns a surface in an error state rather than null, so
  // the status is checked and the surface destroyed in both cases.
  cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
  std::vector<std::uint32_t> pixels;
  if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS)
  {
    width = cairo_image_surface_get_width(shot);
    height = cairo_image_surface_get_height(shot);
    const unsigned char* data = cairo_image_surface_get_data(shot);
    // Rows are stride bytes apart, which can be more than width times four, so each row is found
    // from the stride and indexed within it. On failure width and height keep their old values and
    // the vector is empty.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels.push_back(reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(shot))[x]);
  }
  cairo_surface_destroy(shot);
  return pixels;
}

// Two seconds of a chord with a little noise, channels 1 or 2.
WavAudio MakeInput(int channels)
{
  WavAudio audio;
  // 96000 frames at the 48000 Hz rate used below are the two seconds; every channel starts as
  // silence before the loop fills it.
  audio.mChannels.assign(static_cast<size_t>(channels), std::vector<float>(96000));
  uint32_t noise = 12345;
  for (size_t i = 0; i < 96000; ++i)
  {
    // A linear congruential step: the multiply and add wrap modulo 2^32 through unsigned overflow,
    // and the fixed seed gives every run the same input.
    noise = noise * 1664525u + 1013904223u;
    const double t = static_cast<double>(i) / 48000.0;
    // The top 24 bits over 2^24 give a value in [0, 1); less 0.5 and times 0.01 that is noise
    // within ±0.005.
    const double n = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.01;
    audio.mChannels[0][i] =
        static_cast<float>(0.4 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * 330 * t) + n);
    if (channels == 2)
      audio.mChannels[1][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 440 * t) - n);
  }
  return audio;
}
} // namespace

TEST(AAXPluginLibrary, LoadsThroughTheEntryPointsAndCountsLiveObjects)
{
  AAXPluginLibrary library;
  std::string error;
  // Without the library nothing else in the test can run, so a failed load stops it with the
  // loader's message.
  ASSERT_TRUE(library.Load(kPlugin, error)) << error;
  EXPECT_NE(library.SDKVersion(), 0u);
  EXPECT_EQ(library.GetClassFactory(7), nullptr);
  // CanUnloadNow follows the count of live objects: true before any exists, false while the
  // parameters object lives, true again once it is deleted.
  EXPECT_TRUE(library.CanUnloadNow());
  AAX_IEffectParameters* params = library.CreateEffectParameters();
  ASSERT_NE(params, nullptr);
  EXPECT_FALSE(library.CanUnloadNow());
  delete params;
  EXPECT_TRUE(library.CanUnloadNow());
  // The registration entry points are called with null: registering a component answers success,
  // registering a plug-in answers the null-object error.
  EXPECT_EQ(library.RegisterComponent(nullptr, 0), AAX_SUCCESS);
  EXPECT_EQ(library.RegisterPlugin(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST(AAXPluginLibrary, LoadFailuresSayWhy)
{
  TempFolder dir;
  WriteText(dir / "not-a-library.so", "text");
  // One path that does not exist and one that exists but holds text, so both the file lookup and
  // the library loader must fail with the path in their message.
  const std::string paths[] = {dir / "missing.so", dir / "not-a-library.so"};
  for (const std::string& path : paths)
  {
    AAXPluginLibrary library;
    std::string error;
    EXPECT_FALSE(library.Load(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  // The same failure through the command line: --plugin overrides the default library, and the run
  // exits with the general failure code, not the usage code.
  const ToolRun run = RunTool({"--plugin", dir / "missing.so", "describe"});
  EXPECT_EQ(run.code, kAAXHostFailed);
  EXPECT_NE(run.err.find("missing.so"), std::string::npos);
}

TEST(AAXHostTool, DescribeGivesTheWholeDescriptionAsJSON)
{
  // Each expected fragment is searched for on its own, so field order, spacing elsewhere and any
  // further fields in the JSON do not matter.
  const ToolRun run = RunTool({"describe"});
  ASSERT_EQ(run.code, kAAXHostOk) << run.err;
  const std::string expected[] = {
      "\"result\": 0",
      "\"manufacturer\": \"Quenmark Audio\"",
      "\"packageVersion\": \"0x00040100\"",
      "\"id\": \"com.quenmark.aax.orvane\"",
      "\"names\": [\"Orvane\"]",
      "\"category\": 32",
      "{\"index\": 7, \"kind\": \"midi-node\", \"nodeType\": \"transport\", \"name\": \"Transport\", \"mask\": "
      "\"0x0000FFFF\"}",
      "{\"index\": 24, \"kind\": \"meters\", \"meters\": [\"mtrI\", \"mtrO\"]}",
      "{\"index\": 23, \"kind\": \"private-data\", \"size\": 8}",
      "{\"index\": 25, \"kind\": \"data-in-port\", \"size\": 8}",
      "\"13\": 1331056177, \"14\": 1331052849}", // 'OVN1', 'OVA1'
      "\"13\": 1331056178, \"14\": 1331052850}", // 'OVN2', 'OVA2'
      "{\"id\": \"mtrO\", \"name\": \"Output\", \"properties\": {\"200\": 1, \"201\": 0}}",
  };
  for (const std::string& text : expected)
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

TEST(AAXHostTool, ParamsListsEveryParameter)
{
  // The whole output is compared, so a change in order, in any column or in how a default value is
  // shown fails the test.
  const ToolRun run = RunTool({"params"});
  ASSERT_EQ(run.code, kAAXHostOk) << run.err;
  // The index first, as orvane-render --print-params numbers the parameters, then the host's
  // identifier (index + 1).
  EXPECT_EQ(run.out, "-\tMasterBypassID\tMaster Bypass\tbool\t2\tdiscrete\tautomatable\t0\tbypass\n"
                     "0\t1\tfx level\tdouble\t128\tcontinuous\tautomatable\t0.75\t0.75\n"
                     "1\t2\tresonators\tint\t128\tcontinuous\tautomatable\t1\t4\n"
                     "2\t3\tfilter type\tint\t2\tdiscrete\tautomatable\t1\tlow pass\n"
                     "3\t4\tresonance\tdouble\t128\tcontinuous\tautomatable\t0.75\t0.75\n"
                     "4\t5\tthreshold\tdouble\t128\tcontinuous\tautomatable\t0.5\t-30.00dB\n"
                     "5\t6\tattack\tdouble\t128\tcontinuous\tautomatable\t0.125\t0.12\n"
                     "6\t7\trelease\tdouble\t128\tcontinuous\tautomatable\t0.375\t0.38\n"
                     "7\t8\tlow freq\tdouble\t128\tcontinuous\tautomatable\t0\t95.20Hz\n"
                     "8\t9\thigh freq\tdouble\t128\tcontinuous\tautomatable\t1\t3227.90Hz\n"
                     "9\t10\tCPU killer\tint\t2\tdiscrete\tautomatable\t0\toff\n"
                     "10\t11\tlimit\tint\t2\tdiscrete\tautomatable\t1\ton\n");
}

TEST(AAXHostTool, CallsPrintOneResultLineEach)
{
  TempFolder dir;
  const std::string chunk = dir / "state.chunk";
  // Each line of the script is one call; the line starting with # is skipped and prints nothing,
  // as the expected output shows.
  WriteText(dir / "calls.txt", "# comment\n"
                               "update 12 0.5\n"
                               "update 1 0.25\n"
                               "value 1\n"
                               "bypass on\n"
                               "value MasterBypassID\n"
                               "display 5 0.5\n"
                               "parse 5 -12dB\n"
                               "chunk-id 0\n"
                               "chunk-id 1\n"
                               "chunk-size Orvn\n"
                               "chunk-size xxxx\n"
                               "get-chunk Orvn " +
                                   chunk +
                                   "\n"
                                   "update 1 1\n"
                                   "compare-chunk Orvn " +
                                   chunk +
                                   "\n"
                                   "compare-chunk abcd " +
                                   chunk +
                                   "\n"
                                   "set-chunk Orvn " +
                                   chunk +
                                   "\n"
                                   "value 1\n"
                                   "set-chunk xxxx " +
                                   chunk +
                                   "\n"
                                   "notify AXtn Lead Vocal\n"
                                   "notify 1096314470\n");
  // Each call is echoed with " -> " and its result code, then any returned value; the calls run in
  // file order against one instance, so later lines see what earlier ones changed.
  const ToolRun run = RunTool({"calls", dir / "calls.txt"});
  EXPECT_EQ(run.code, kAAXHostFailed) << "three calls answer with error codes";
  // Traced through: fx level (identifier 1) is set to 0.25, the chunk is saved at 88 bytes, the
  // value is raised to 1, and set-chunk with the saved file brings value 1 back to 0.25.
  // Identifier 12 is one past the last, so its update fails with -20001 and the message lists the
  // valid identifiers.
  EXPECT_EQ(run.out, "update 12 0.5 -> -20001 (no parameter \"12\"; the identifiers are 1 to 11 and MasterBypassID)\n"
                     "update 1 0.25 -> 0\n"
                     "value 1 -> 0 0.25\n"
                     "bypass on -> 0\n"
                     "value MasterBypassID -> 0 1\n"
                     "display 5 0.5 -> 0 -30.00dB\n"
                     "parse 5 -12dB -> 0 0.80000000000000004\n"
                     "chunk-id 0 -> 0 Orvn\n"
                     "chunk-id 1 -> -20006 0x00000000\n"
                     "chunk-size Orvn -> 0 88\n"
                     "chunk-size xxxx -> -20007 0\n"
                     "get-chunk Orvn " +
                         chunk +
                         " -> 0 88\n"
                         "update 1 1 -> 0\n"
                         "compare-chunk Orvn " +
                         chunk +
                         " -> 0 0\n"
                         "compare-chunk abcd " +
                         chunk +
                         " -> 0 1\n"
                         "set-chunk Orvn " +
                         chunk +
                         " -> 0\n"
                         "value 1 -> 0 0.25\n"
                         "set-chunk xxxx " +
                         chunk +
                         " -> -20007\n"
                         "notify AXtn Lead Vocal -> 0\n"
                         "notify 1096314470 -> 0\n");
}

// Exit 0 only when every call returned 0; a call's error code fails the run (exit 1) though
// every call still runs. Parameters are taken by identifier or by name.
TEST(AAXHostTool, CallsTakeNamesAndTheirErrorCodesFailTheRun)
{
  // One folder serves every row; calls.txt is overwritten before each run.
  TempFolder dir;
  const struct
  {
    std::string calls;
    int code;
    std::string out;
  } table[] = {
      {"update \"fx level\" 0.25\nvalue 1\n", kAAXHostOk, "update \"fx level\" 0.25 -> 0\nvalue 1 -> 0 0.25\n"},
      {"value \"FX LEVEL\"\nparse \"low freq\" 95.2 Hz\nvalue MasterBypassID\n", kAAXHostOk,
       "value \"FX LEVEL\" -> 0 0.75\nparse \"low freq\" 95.2 Hz -> 0 0\nvalue MasterBypassID -> 0 0\n"},
      {"display limit 0\n", kAAXHostOk, "display limit 0 -> 0 off\n"},
      {"update fxlevel 0.5\nvalue 1\n", kAAXHostFailed,
       "update fxlevel 0.5 -> -20001 (no parameter \"fxlevel\"; did you mean \"fx level\"?)\nvalue 1 -> 0 0.75\n"},
      {"value 0\n", kAAXHostFailed,
       "value 0 -> -20001 (no parameter \"0\"; the identifiers are 1 to 11 and MasterBypassID)\n"},
      {"chunk-size xxxx\n", kAAXHostFailed, "chunk-size xxxx -> -20007 0\n"},
  };
  // Name lookup ignores case ("FX LEVEL") and takes quotes around names with spaces; a near-miss
  // name gets a suggestion. In the fourth row the failed update leaves fx level at its default, so
  // the value call after it, which still runs, reads 0.75.
  for (const auto& row : table)
  {
    WriteText(dir / "calls.txt", row.calls);
    const ToolRun run = RunTool({"calls", dir / "calls.txt"});
    EXPECT_EQ(run.code, row.code) << row.calls;
    EXPECT_EQ(run.out, row.out);
  }
  // An unclosed quote makes the file unreadable as a whole, so the run ends with the usage code
  // rather than with per-call results.
  WriteText(dir / "calls.txt", "update \"fx level 0.5\n");
  EXPECT_EQ(RunTool({"calls", dir / "calls.txt"}).code, kAAXHostUsage) << "an unclosed quote";
}

TEST(AAXHostTool, ChunkFilesThatCannotBeUsedAreCallErrors)
{
  TempFolder dir;
  // A folder named as a chunk file cannot be read as one, which gives set-chunk its "cannot be
  // read" error.
  std::filesystem::create_directory(dir / "folder");
  WriteText(dir / "huge.chunk", "");
  // 16u << 20 is 16777216 bytes, so the file is 16777217 bytes; resize_file extends it without
  // writing data.
  std::filesystem::resize_file(dir / "huge.chunk", (16u << 20) + 1); // one byte over the bound, sparse
  const struct
  {
    std::string call;
    std::string result;
  } table[] = {
      {"set-chunk Orvn " + dir / "folder", "error: " + dir / "folder" + " cannot be read"},
      {"compare-chunk Orvn " + dir / "huge.chunk", "cannot be read"},
      {"get-chunk Orvn " + dir / "missing/state.chunk", "cannot be written"},
  };
  for (const auto& row : table)
  {
    WriteText(dir / "calls.txt", row.call + "\n");
    const ToolRun run = RunTool({"calls", dir / "calls.txt"});
    EXPECT_EQ(run.code, kAAXHostFailed) << row.call;
    // Each failure is reported on the call's own result line in the output, not as a usage error,
    // so the run exits with the failure code.
    EXPECT_NE(run.out.find(row.call + " -> "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(row.result), std::string::npos) << run.out;
  }
  // get-chunk into a missing folder must neither create that folder nor leave a partial file,
  // which the count of three entries checks.
  EXPECT_EQ(dir.Snapshot().size(), 3u); // folder, huge.chunk, calls.txt: nothing left behind
}

TEST(AAXHostTool, BadArgumentsAndCallFilesAreUsageErrors)
{
  TempFolder dir;
  WriteText(dir / "bad.txt", "value 1\nfrobnicate 2\n");
  // "@x" is a time that is not a number, so the line is refused with its file and line.
  WriteText(dir / "badtime.txt", "@x update 1 0\n");
  WriteText(dir / "typo.txt", "updat 1 0\n");
  const struct
  {
    std::vector<std::string> args;
    int code;
    const char* message;
  } table[] = {
      {{}, kAAXHostUsage, "no command"},
      {{"dance"}, kAAXHostUsage, "unknown command \"dance\"\nTry 'orvane-aaxhost --help'."},
      {{"--bogus", "describe"}, kAAXHostUsage, "unknown option \"--bogus\""},
      {{"calls", dir / "bad.txt"}, kAAXHostUsage, "bad.txt:2: \"frobnicate 2\": unknown call"},
      {{"calls", dir / "badtime.txt"}, kAAXHostUsage, "badtime.txt:1:"},
      {{"calls", dir / "none.txt"}, kAAXHostFailed, "cannot be opened"},
      {{"render", dir / "none.wav", dir / "out.wav", "--calls", dir / "none.txt"}, kAAXHostFailed, "cannot be opened"},
      {{"rendr"}, kAAXHostUsage, "unknown command \"rendr\"; did you mean \"render\"?"},
      {{"calls", dir / "typo.txt"}, kAAXHostUsage, "unknown call \"updat\"; did you mean \"update\"?"},
      {{"render", "a.wav"}, kAAXHostUsage, "takes 2 operand"},
      {{"render", "a.wav", "b.wav", "--block", "0"}, kAAXHostUsage, "--block expects"},
      {{"render", "a.wav", "b.wav", "--component", "3-3"}, kAAXHostUsage, "--component expects"},
      {{"render", dir / "none.wav", dir / "out.wav"}, kAAXHostFailed, "cannot be opened"},
      {{"params", "--block", "5"}, kAAXHostUsage, "does not belong"},
  };
  for (const auto& row : table)
  {
    // Messages are searched in stderr as substrings, so each row pins only the part of the wording
    // that matters.
    const ToolRun run = RunTool(row.args);
    EXPECT_EQ(run.code, row.code) << row.message;
    EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
  }
  // The rows that name out.wav as OUT all fail, and none of them may create it.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
}

TEST(AAXHostTool, RenderMatchesOrvaneRenderBitForBit)
{
  const struct
  {
    const char* preset;
    int channels;
    int block;
  } table[] = {{"Low Glow", 2, 256}, {"Under Water", 2, 512}, {"Talking Bass", 1, 1024}};
  for (const auto& row : table)
  {
    TempFolder dir;
    std::string error;
    ASSERT_TRUE(WriteWavFloat(dir / "in.wav", MakeInput(row.channels), error)) << error;
    const std::string block = std::to_string(row.block);
    // The reference renderer runs as a separate program through the shell, with every path quoted;
    // it saves the preset's state to preset.state and its log to render.log, and gets --tail 0 and
    // the same --block as the host run below.
    const std::string command = std::string("\"") + ORVANE_TEST_RENDER_EXE + "\" --preset \"" + row.preset +
                                "\" --save-state \"" + dir / "preset.state" + "\" --tail 0 --block " + block + " \"" +
                                dir / "in.wav" + "\" \"" + dir / "reference.wav" + "\" > \"" + dir / "render.log" +
                                "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The host gets the same plug-in state by loading the saved state as the Orvn chunk before it
    // renders.
    WriteText(dir / "calls.txt", "set-chunk Orvn " + dir / "preset.state" + "\n");
    const ToolRun run =
        RunTool({"render", dir / "in.wav", dir / "out.wav", "--block", block, "--calls", dir / "calls.txt"});
    ASSERT_EQ(run.code, kAAXHostOk) << run.err;

    WavAudio reference, ours;
    ASSERT_TRUE(ReadWav(dir / "reference.wav", reference, error)) << error;
    ASSERT_TRUE(ReadWav(dir / "out.wav", ours, error)) << error;
    ASSERT_EQ(ours.ChannelCount(), row.channels);
    ASSERT_EQ(ours.FrameCount(), reference.FrameCount());
    for (int ch = 0; ch < row.channels; ++ch)
      for (size_t i = 0; i < ours.FrameCount(); ++i)
        ASSERT_EQ(std::memcmp(&ours.mChannels[ch][i], &reference.mChannels[ch][i], 4), 0)
            << row.preset << " channel " << ch << " frame " << i;
  }
}

TEST(AAXHostTool, RenderAppliesTimedCallsAndWritesMeters)
{
  TempFolder dir;
  std::string error;
  ASSERT_TRUE(WriteWavFloat(dir / "in.wav", MakeInput(2), error)) << error;
  // The timed call is written first but runs at 1.0 s, while the untimed update runs before the
  // render starts, which is why it is printed first.
  WriteText(dir / "calls.txt", "@1.0 bypass on\nupdate 1 0\n");
  // --block 4800 splits the 96000 frames into 20 blocks, one meter line each.
  const ToolRun run = RunTool({"render", dir / "in.wav", dir / "out.wav", "--calls", dir / "calls.txt", "--meters",
                               dir / "meters.csv", "--block", "4800"});
  ASSERT_EQ(run.code, kAAXHostOk) << run.err;
  EXPECT_EQ(run.out, "update 1 0 -> 0\n@1.0 bypass on -> 0\n");
  WavAudio in, out;
  ReadWav(dir / "in.wav", in, error);
  // Frames 100 and 30000 lie before the bypass at frame 48000 (1.0 s at 48 kHz), 48480 is the
  // first after the fade, and 95999 is the last frame.
  ASSERT_TRUE(ReadWav(dir / "out.wav", out, error));
  // fx level 0 is the dry signal; once bypassed (after a 480-frame fade) the input again.
  for (size_t i : {100u, 30000u, 48000u + 480u, 95999u})
    EXPECT_NEAR(out.mChannels[0][i], in.mChannels[0][i], 1e-6) << i;

  std::ifstream csv(dir / "meters.csv");
  std::string header, line;
  std::getline(csv, header);
  EXPECT_EQ(header, "block,frame,frames,input,output");
  int lines = 0;
  while (std::getline(csv, line))
    ++lines;
  // 96000 / 4800 = 20 data lines after the header.
  EXPECT_EQ(lines, 20);

  // A call answering with an error code fails the render; the audio is still written.
  WriteText(dir / "calls.txt", "@0.5 update 12 0.5\n");
  // No --block here, so the tool picks its own block size; the failing timed call does not stop
  // the render from finishing and writing failing.wav.
  const ToolRun failing = RunTool({"render", dir / "in.wav", dir / "failing.wav", "--calls", dir / "calls.txt"});
  EXPECT_EQ(failing.code, kAAXHostFailed) << failing.err;
  EXPECT_NE(failing.out.find("@0.5 update 12 0.5 -> -20001"), std::string::npos) << failing.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "failing.wav"));
}

TEST(AAXHostTool, RenderRefusesAComponentThatDoesNotFitTheFile)
{
  TempFolder dir;
  std::string error;
  ASSERT_TRUE(WriteWavFloat(dir / "in.wav", MakeInput(2), error)) << error;
  // The component named here does not fit the stereo input, which is a usage error reported before
  // any output is created.
  const ToolRun run = RunTool({"render", dir / "in.wav", dir / "out.wav", "--component", "1-1"});
  EXPECT_EQ(run.code, kAAXHostUsage);
  EXPECT_NE(run.err.find("has 2 channel(s)"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
}

TEST(AAXHostTool, RenderRefusesOutputsThatNameAnInputOrEachOther)
{
  namespace fs = std::filesystem;
  const struct
  {
    const char* name;
    std::vector<std::string> args; // "@" stands for the folder
    const char* message;
  } table[] = {
      {"OUT is IN", {"@/in.wav", "@/in.wav"}, "OUT @/in.wav is the input file @/in.wav"},
      {"OUT is IN spelt with ./", {"@/in.wav", "@/./in.wav"}, "is the input file"},
      {"OUT is a symlink to IN", {"@/in.wav", "@/link.wav"}, "is the input file"},
      {"OUT is a hard link to IN", {"@/in.wav", "@/hard.wav"}, "is the input file"},
      {"OUT is the calls file", {"@/in.wav", "@/calls.txt", "--calls", "@/calls.txt"}, "is the input file"},
      {"--meters is IN", {"@/in.wav", "@/out.wav", "--meters", "@/link.wav"}, "--meters @/link.wav is the input"},
      {"--meters is OUT", {"@/in.wav", "@/out.wav", "--meters", "@/./out.wav"}, "is the same file as OUT"},
  };
  for (const auto& row : table)
  {
    TempFolder dir;
    std::string error;
    ASSERT_TRUE(WriteWavFloat(dir / "in.wav", MakeInput(1), error)) << error;
    WriteText(dir / "calls.txt", "update 1 0\n");
    // link.wav is a symbolic link and hard.wav a hard link to in.wav, so the tool must compare the
    // files themselves, not their path text.
    fs::create_symlink(dir / "in.wav", dir / "link.wav");
    fs::create_hard_link(dir / "in.wav", dir / "hard.wav");
    // Taken after the links are made, so the snapshot holds link.wav as "-> path" and hard.wav
    // with in.wav's bytes.
    const auto before = dir.Snapshot();
    auto inFolder = [&](std::string text)
    {
      // Replaces every "@/" with the folder path and its trailing slash, so "@/in.wav" becomes the
      // folder's in.wav.
      for (size_t at; (at = text.find("@/")) != std::string::npos;)
        text.replace(at, 2, dir / "");
      return text;
    };
    std::vector<std::string> args = {"render"};
    for (const std::string& a : row.args)
      args.push_back(inFolder(a));
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.code, kAAXHostUsage) << row.name;
    const std::string message = inFolder(row.message);
    EXPECT_NE(run.err.find(message), std::string::npos) << row.name << ": " << run.err;
    // Nothing is printed on stdout, so no call from calls.txt ran before the refusal.
    EXPECT_TRUE(run.out.empty()) << row.name;
    EXPECT_EQ(dir.Snapshot(), before) << row.name; // every file byte for byte, no temporary left
  }

  // Another file is fine, even where the input's folder is reached another way.
  TempFolder dir;
  std::string error;
  ASSERT_TRUE(WriteWavFloat(dir / "in.wav", MakeInput(1), error)) << error;
  const std::string inBytes = TempFolder::ReadBytes(dir / "in.wav");
  // "./out.wav" is a different spelling in the same folder as the input but names another file, so
  // the render must go ahead.
  const ToolRun run = RunTool({"render", dir / "in.wav", dir / "./out.wav"});
  ASSERT_EQ(run.code, kAAXHostOk) << run.err;
  // The input must be unchanged byte for byte after a successful render.
  EXPECT_EQ(TempFolder::ReadBytes(dir / "in.wav"), inBytes);
  WavAudio out;
  ASSERT_TRUE(ReadWav(dir / "out.wav", out, error)) << error;
  EXPECT_EQ(out.FrameCount(), 96000u);
}

TEST(AAXHostTool, RenderPutsItsOutputsInPlaceOnlyOnceItSucceeded)
{
  namespace fs = std::filesystem;
  enum Setup
  {
    kInputNotAWave,    // the render fails after its outputs were prepared
    kOutFolderMissing, // OUT cannot be written: the meters file is left as it was too
    kOutIsASymlink,    // the link stays; the file it names receives the render
    kOutIsHardLinked,  // both names see the render
  };
  const struct
  {
    const char* name;
    Setup setup;
    int code;
  } table[] = {
      {"a failed render", kInputNotAWave, kAAXHostFailed},
      {"OUT in a missing folder", kOutFolderMissing, kAAXHostFailed},
      {"OUT a symlink", kOutIsASymlink, kAAXHostOk},
      {"OUT hard-linked", kOutIsHardLinked, kAAXHostOk},
  };
  for (const auto& row : table)
  {
    TempFolder dir;
    std::string error;
    ASSERT_TRUE(WriteWavFloat(dir / "in.wav", MakeInput(2), error)) << error;
    WriteText(dir / "meters.csv", "old meters\n");
    // The path passed as OUT; only the missing-folder case points it elsewhere.
    std::string out = dir / "out.wav";
    if (row.setup == kInputNotAWave)
    {
      WriteText(dir / "in.wav", "not audio at all");
      WriteText(out, "old output\n");
    }
    else if (row.setup == kOutFolderMissing)
      out = dir / "missing/out.wav";
    else if (row.setup == kOutIsASymlink)
    {
      WriteText(dir / "target.wav", "old output\n");
      // The link target is relative, so it resolves inside the folder, and the snapshot records it
      // as "-> target.wav".
      fs::create_symlink("target.wav", out);
    }
    else
    {
      WriteText(out, "old output\n");
      fs::create_hard_link(out, dir / "other.wav");
    }
    // The snapshot includes the old meters.csv, so a failed run must leave it untouched as well as
    // OUT.
    const auto before = dir.Snapshot();
    const ToolRun run = RunTool({"render", dir / "in.wav", out, "--meters", dir / "meters.csv"});
    EXPECT_EQ(run.code, row.code) << row.name << ": " << run.err;
    const auto after = dir.Snapshot();
    if (row.code != kAAXHostOk)
    {
      EXPECT_EQ(after, before) << row.name;
      continue;
    }
    // Equal entry counts mean the run left no temporary beside its outputs.
    EXPECT_EQ(after.size(), before.size()) << row.name; // no temporary left
    // rfind from position 0 matches only at the start, so this checks the new meters file begins
    // with the header.
    EXPECT_EQ(after.at("meters.csv").rfind("block,frame,frames,input,output\n", 0), 0u) << row.name;
    WavAudio rendered;
    ASSERT_TRUE(ReadWav(out, rendered, error)) << row.name << ": " << error;
    EXPECT_EQ(rendered.FrameCount(), 96000u) << row.name;
    if (row.setup == kOutIsASymlink)
    {
      EXPECT_EQ(after.at("out.wav"), "-> target.wav");
      // Reading OUT follows the link, so the target's bytes must be the rendered file.
      EXPECT_EQ(after.at("target.wav"), TempFolder::ReadBytes(out));
    }
    else
      EXPECT_EQ(after.at("other.wav"), after.at("out.wav"));
  }
}

// The plug-in reports automation from whichever thread changes a value (the editor's, a host
// thread loading a chunk); every event arrives, and the record can be read meanwhile.
TEST(HostInstance, RecordsAutomationFromSeveralThreadsAtOnce)
{
  const HostComponent component;
  HostInstance instance(nullptr, component);
  constexpr int kEach = 20000;
  // Each writer decrements the count when it finishes; the reader below polls until all three are
  // done.
  std::atomic<int> running{3};
  std::vector<std::thread> writers;
  for (int t = 0; t < 3; ++t)
    writers.emplace_back(
        [&instance, &running, t]
        {
          for (int i = 0; i < kEach; ++i)
          {
            // Writer 0 only touches and writer 1 only releases parameter 1, writer 2 only posts
            // values for parameter 2, so each kind should appear exactly kEach times.
            if (t == 0)
              instance.TouchParameter("1");
            else if (t == 1)
              instance.ReleaseParameter("1");
            else
              instance.PostCurrentValue("2", i / double(kEach));
          }
          running.fetch_sub(1);
        });
  size_t seen = 0;
  // Reading while the writers run checks that AutomationEvents can be called meanwhile and that
  // the record only grows between reads.
  while (running.load() > 0)
  {
    const std::vector<HostAutomationEvent> events = instance.AutomationEvents();
    EXPECT_GE(events.size(), seen);
    seen = events.size();
  }
  for (std::thread& w : writers)
    w.join();
  const std::vector<HostAutomationEvent> events = instance.AutomationEvents();
  // 3 × 20000 = 60000 events: none lost while the threads contend.
  ASSERT_EQ(events.size(), size_t(3 * kEach));
  std::map<std::string, int> kinds;
  for (const HostAutomationEvent& e : events)
    ++kinds[e.mKind + " " + e.mID];
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"release 1", kEach}, {"touch 1", kEach}, {"value 2", kEach}}));
}

TEST(WavFile, ReadsWhatTheFileHoldsAndRefusesWhatItCannot)
{
  TempFolder dir;
  // A stereo 32-bit float header whose data chunk claims 4 GiB but holds two frames.
  std::string claimsMore;
  {
    WavAudio two;
    two.mChannels = {{0.25f, -0.5f}, {1.0f, 0.0f}};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeWavFloat(two, bytes));
    // Setting these four bytes to 0xFF makes the data size the largest 32-bit value, while the
    // file holds only two stereo float frames (16 bytes).
    bytes[40] = bytes[41] = bytes[42] = bytes[43] = 0xFF;
    claimsMore.assign(bytes.begin(), bytes.end());
  }
  // The 8-bit case copies the oversized header and changes only the format and sample size, so
  // only the format check can refuse it.
  std::string eightBit = claimsMore;
  eightBit[20] = 1; // integer
  eightBit[34] = 8; // bits per sample
  std::filesystem::create_directory(dir / "folder");
  const struct
  {
    const char* name;
    std::string bytes; // written to the file; none: the folder itself is read
    size_t frames;
    const char* error; // nullptr: read
  } table[] = {
      {"data cut short", claimsMore, 2, nullptr},  {"not RIFF", "RIFX0000WAVE", 0, "not a WAVE file"},
      {"too short", "RIFF", 0, "not a WAVE file"}, {"8-bit samples", eightBit, 0, "unsupported WAVE format"},
      {"a folder", "", 0, "cannot be read"},
  };
  for (const auto& row : table)
  {
    std::string path = dir / "folder";
    // Rows with empty bytes read the folder itself instead of a written file.
    if (!row.bytes.empty())
    {
      path = dir / "file.wav";
      std::ofstream(path, std::ios::binary) << row.bytes;
    }
    WavAudio audio;
    std::string error;
    const bool read = ReadWav(path, audio, error);
    EXPECT_EQ(read, row.error == nullptr) << row.name << ": " << error;
    if (row.error)
      EXPECT_NE(error.find(row.error), std::string::npos) << row.name << ": " << error;
    else
    {
      ASSERT_EQ(audio.FrameCount(), row.frames) << row.name;
      // With the data cut short the reader still returns the two frames present, values intact:
      // channel 0 frame 1 is -0.5 and channel 1 frame 0 is 1.0.
      EXPECT_EQ(audio.mChannels[0][1], -0.5f);
      EXPECT_EQ(audio.mChannels[1][0], 1.0f);
    }
  }
}

TEST(AAXHostTool, GuiOpensTheEditorInTheHeadlessView)
{
  TempFolder dir;
  // --ticks 2 matches the "frames presented 2" the tool must report.
  const ToolRun run = RunTool({"gui", "--screenshot", dir / "editor.png", "--ticks", "2"});
  ASSERT_EQ(run.code, kAAXHostOk) << run.err;
  EXPECT_NE(run.out.find("view size 650x250"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("frames presented 2"), std::string::npos) << run.out;
  // The plug-in's own editor was laid out and drawn, not an empty context: its panel, knobs,
  // keyboard and read-outs give thousands of colours where a blank frame has one.
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = ReadPixels(dir / "editor.png", width, height);
  ASSERT_EQ(width, 650);
  ASSERT_EQ(height, 250);
  // Counts distinct 32-bit pixel values; a blank frame would give one.
  const std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
  EXPECT_GT(colours.size(), 1000u);
}

// The host highlights a parameter while the editor is open: its control shows a dot in the
// host's colour, and only there; taken back, the editor looks as it did. Without an open
// editor the call is an error.
TEST(AAXHostTool, HighlightMarksTheParametersControlWhileTheEditorIsOpen)
{
  TempFolder dir;
  // Each shot runs the gui command with its own calls file and returns the printed text and the
  // PNG's pixels; all shots have the same size, so they can be compared index by index.
  auto shoot = [&](const std::string& name, const std::string& calls)
  {
    const std::string callsFile = dir / (name + ".txt");
    WriteText(callsFile, calls);
    const ToolRun run = RunTool({"gui", "--screenshot", dir / (name + ".png"), "--ticks", "3", "--calls", callsFile});
    EXPECT_EQ(run.code, kAAXHostOk) << name << ": " << run.err;
    int width = 0, height = 0;
    return std::make_pair(run.out, ReadPixels(dir / (name + ".png"), width, height));
  };
  const auto plain = shoot("plain", "# nothing\n");
  const auto lit = shoot("lit", "highlight resonance on 1\n");
  // Parameter 2 is lit at the start and taken back at 0.03 s, so its final frame must match the
  // plain one exactly.
  const auto unlit = shoot("unlit", "highlight 2 on 3\n@0.03 highlight 2 off 3\n");
  EXPECT_NE(lit.first.find("highlight resonance on 1 -> 0"), std::string::npos) << lit.first;
  ASSERT_EQ(plain.second.size(), 650u * 250u);
  ASSERT_EQ(lit.second.size(), plain.second.size());
  size_t changed = 0, blue = 0;
  for (size_t i = 0; i < plain.second.size(); ++i)
  {
    if (lit.second[i] == plain.second[i])
      continue;
    ++changed;
    const std::uint32_t p = lit.second[i]; // premultiplied ARGB
    // Counts changed pixels that are strongly blue: blue byte above 0x80 with red and green both
    // below 0x60.
    blue += (p & 0xFF) > 0x80 && ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60;
  }
  EXPECT_GT(changed, 0u) << "the highlight drew nothing";
  // Fewer than 64 changed pixels keep the mark to a small dot.
  EXPECT_LT(changed, 64u) << "the highlight drew beyond a small dot";
  EXPECT_GT(blue, 0u) << "no pixel in the host's colour (blue)";
  EXPECT_EQ(unlit.second, plain.second) << "a highlight taken back leaves a mark";

  const std::string callsFile = dir / "no-editor.txt";
  WriteText(callsFile, "highlight 2 on 1\n");
  // The calls command opens no editor, so the highlight call fails with a message on its result
  // line and the run exits with the failure code.
  const ToolRun noEditor = RunTool({"calls", callsFile});
  EXPECT_EQ(noEditor.code, kAAXHostFailed);
  EXPECT_NE(noEditor.out.find("highlight 2 on 1 -> error: no editor is open"), std::string::npos) << noEditor.out;
  // A state other than on or off, a last field that is not a number and a missing last field are
  // each refused with the usage code.
  for (const char* bad : {"highlight 2 maybe 1\n", "highlight 2 on blue\n", "highlight 2 on\n"})
  {
    WriteText(callsFile, bad);
    EXPECT_EQ(RunTool({"calls", callsFile}).code, kAAXHostUsage) << bad;
  }
}
