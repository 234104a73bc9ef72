// orvane-aaxhost run as a program: a render stopped by a signal leaves every target as it was.
#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>

namespace orvane::render::test
{
namespace
{
// The render is held at its end, waiting for a reader of the FIFO that takes the meters, and
// signalled there (or earlier, should the machine be slow).
TEST(AAXHostSignals, ASignalledRenderLeavesEveryTargetAsItWas)
{
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
  {
    TempDir dir;
    WriteTone(dir / "in.wav");
    ASSERT_EQ(::mkfifo((dir / "meters.fifo").c_str(), 0600), 0);
    WriteText(dir / "out.wav", "old out.wav");
    const auto before = Snapshot(dir);
    const ProcessResult r = RunProcess(
        {ORVANE_TEST_AAXHOST_EXE, "render", dir / "in.wav", dir / "out.wav", "--meters", dir / "meters.fifo"},
        [&](pid_t pid) { SignalOnceTemporariesExist(dir, pid, signal); });
    EXPECT_EQ(r.exitCode, 128 + signal) << "signal " << signal << ", killed by " << r.killedBy << "\n" << r.err;
    EXPECT_NE(r.err.find("interrupted; no output was touched"), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(dir), before) << "signal " << signal << ": touched files\n" << r.err;
  }
}
} // namespace
} // namespace orvane::render::test
