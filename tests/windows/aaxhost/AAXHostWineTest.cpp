// orvane-aaxhost's library under wine64, driving the Windows plug-in DLL through LoadLibraryW and
// its exports.
#include "host/AAXHostTool.h"
#include "host/WavFile.h"
#include "tests/host/AAXHostRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

using namespace orvane::aaxhost;
using orvane::aaxhost::test::RunTool;
using orvane::aaxhost::test::ToolRun;

namespace
{
// A private file name in the build tree's temporary folder.
std::string TempPath(const std::string& name)
{
  // The process id in the name keeps two test processes that share the temporary folder from
  // writing the same file.
  return std::string(ORVANE_TEST_TMPDIR) + "/" + std::to_string(getpid()) + "-" + name;
}
} // namespace

TEST(AAXHostWine, DescribesTheDllThroughItsExports)
{
  const ToolRun run = RunTool({"describe"});
  ASSERT_EQ(run.code, kAAXHostOk) << run.err;
  EXPECT_NE(run.out.find("\"id\": \"com.quenmark.aax.orvane\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"13\": 1331056177, \"14\": 1331052849}"), std::string::npos);
  EXPECT_NE(run.out.find("\"13\": 1331056178, \"14\": 1331052850}"), std::string::npos);
}

TEST(AAXHostWine, ParamsAndCalls)
{
  ToolRun run = RunTool({"params"});
  ASSERT_EQ(run.code, kAAXHostOk) << run.err;
  EXPECT_NE(run.out.find("4\t5\tthreshold\tdouble\t128\tcontinuous\tautomatable\t0.5\t-30.00dB\n"), std::string::npos)
      << run.out;
  const std::string calls = TempPath("calls.txt");
  // Four calls, one per line: an update of an unknown parameter, a chunk id query, a chunk size
  // query and a bypass. The file is removed as soon as the tool has run.
  std::ofstream(calls) << "update 12 0.5\nchunk-id 1\nchunk-size Orvn\nbypass on\n";
  run = RunTool({"calls", calls});
  std::remove(calls.c_str());
  // Every call runs and prints its line; the two answered with error codes fail the run.
  EXPECT_EQ(run.code, kAAXHostFailed) << run.err;
  // Each line echoes its call followed by the result code; for the unknown parameter, the message
  // lists the valid identifiers.
  EXPECT_EQ(run.out, "update 12 0.5 -> -20001 (no parameter \"12\"; the identifiers are 1 to 11 and MasterBypassID)\n"
                     "chunk-id 1 -> -20006 0x00000000\nchunk-size Orvn -> 0 88\n"
                     "bypass on -> 0\n");
}

TEST(AAXHostWine, RendersAFile)
{
  WavAudio in;
  // One second of stereo at 48000 samples per second: a 220 Hz sine on the left and a 330 Hz sine
  // on the right, both at amplitude 0.5.
  in.mChannels.assign(2, std::vector<float>(48000));
  for (size_t i = 0; i < 48000; ++i)
  {
    in.mChannels[0][i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 220.0 * static_cast<double>(i) / 48000.0));
    in.mChannels[1][i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 330.0 * static_cast<double>(i) / 48000.0));
  }
  const std::string inPath = TempPath("in.wav"), outPath = TempPath("out.wav");
  std::string error;
  ASSERT_TRUE(WriteWavFloat(inPath, in, error)) << error;
  const ToolRun run = RunTool({"render", inPath, outPath, "--block", "256"});
  // The native harness and library on the same file: the DLL must render the same bits.
  const std::string nativePath = TempPath("native.wav"), logPath = TempPath("native.log");
  // The native tool is run through the shell with its stdout and stderr sent to a log file, so its
  // output stays out of the test's.
  const std::string command = std::string("\"") + ORVANE_TEST_NATIVE_AAXHOST + "\" render \"" + inPath + "\" \"" +
                              nativePath + "\" --block 256 > \"" + logPath + "\" 2>&1";
  const int nativeCode = std::system(command.c_str());
  WavAudio out, native;
  const bool read = ReadWav(outPath, out, error);
  const bool nativeRead = ReadWav(nativePath, native, error);
  // All four temporaries are removed before any ASSERT can leave the test, so a failure leaves no
  // files behind.
  for (const std::string& path : {inPath, outPath, nativePath, logPath})
    std::remove(path.c_str());
  ASSERT_EQ(run.code, kAAXHostOk) << run.err;
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(nativeCode, 0) << command;
  ASSERT_TRUE(nativeRead) << error;
  // Exact float equality: both renders must produce bit-identical samples.
  EXPECT_TRUE(out.mChannels == native.mChannels);
  ASSERT_EQ(out.ChannelCount(), 2);
  ASSERT_EQ(out.FrameCount(), 48000u);
  // The right input channel carries a mean square of 0.5 squared over 2 = 0.125, about 6000 over
  // 48000 samples, so an output that is silent or near-silent falls below 1 and fails.
  double energy = 0.0;
  for (float v : out.mChannels[1])
  {
    ASSERT_TRUE(std::isfinite(v));
    energy += static_cast<double>(v) * v;
  }
  EXPECT_GT(energy, 1.0);
}

TEST(AAXHostWine, RenderRefusesToWriteOverItsInput)
{
  // mkdtemp rewrites the XXXXXX in place, so the string's own buffer is passed to it.
  std::string dir = std::string(ORVANE_TEST_TMPDIR) + "/refuse-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string in = dir + "/in.wav";
  WavAudio audio;
  audio.mChannels.assign(1, std::vector<float>(4800, 0.25f));
  std::string error;
  ASSERT_TRUE(WriteWavFloat(in, audio, error)) << error;
  ASSERT_EQ(symlink(in.c_str(), (dir + "/link.wav").c_str()), 0);
  ASSERT_EQ(link(in.c_str(), (dir + "/hard.wav").c_str()), 0);
  auto bytes = [](const std::string& path)
  {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  const std::string before = bytes(in);
  // The same path, spelt another way, a symlink to it and a second hard link.
  for (const std::string& out : {in, dir + "/./in.wav", dir + "/link.wav", dir + "/hard.wav"})
  {
    // No --block is given here; each alias of the input must be refused with the usage code, and
    // the input's bytes must stay the same.
    const ToolRun run = RunTool({"render", in, out});
    EXPECT_EQ(run.code, kAAXHostUsage) << out;
    EXPECT_NE(run.err.find("is the input file"), std::string::npos) << run.err;
    EXPECT_EQ(bytes(in), before) << out;
  }
  // Only three files exist, because the ./ spelling names in.wav itself; rmdir succeeds only if
  // the tool created nothing else.
  for (const char* name : {"/in.wav", "/link.wav", "/hard.wav"})
    std::remove((dir + name).c_str());
  EXPECT_EQ(rmdir(dir.c_str()), 0) << "a temporary was left behind";
}
