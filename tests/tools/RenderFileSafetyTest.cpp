// orvane-render run as a program on files in a private folder: it writes what it was asked to
// and nothing else, and a failed or interrupted run leaves every target as it was.
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvane::render::test
{
namespace
{
namespace fs = std::filesystem;

std::string Describe(const std::vector<std::string>& args)
{
  std::string all;
  for (const auto& a : args)
    all += " [" + fs::path(a).filename().string() + "]";
  return all;
}

TEST(RenderFileSafety, NoOutputMayBeTheInputByAnyName)
{
  struct Case
  {
    const char* role;  // the output that names the input
    const char* alias; // how: "same", "symlink" or "hardlink"
  };
  const Case cases[] = {
      {"OUT", "same"},          {"OUT", "symlink"},          {"OUT", "hardlink"},
      {"--voices", "same"},     {"--voices", "symlink"},     {"--voices", "hardlink"},
      {"--save-state", "same"}, {"--save-state", "symlink"}, {"--save-state", "hardlink"},
      {"--piano-roll", "same"}, {"--piano-roll", "symlink"}, {"--piano-roll", "hardlink"},
  };
  for (const Case& c : cases)
  {
    TempDir dir;
    const std::string role = c.role;
    // The piano roll must end in .png: then so does the input (libsndfile reads it by content).
    const std::string input = dir / (role == "--piano-roll" ? "take.png" : "take.wav");
    WriteTone(input);
    // The same path spelled differently, a symlink to it, or a second hard link.
    std::string alias = (fs::path(dir / "") / "." / fs::path(input).filename()).string();
    const std::string ext = role == "--piano-roll" ? ".png" : role == "OUT" ? ".wav" : ".out";
    if (std::string(c.alias) == "symlink")
      fs::create_symlink(input, alias = dir / ("link" + ext));
    else if (std::string(c.alias) == "hardlink")
      fs::create_hard_link(input, alias = dir / ("hard" + ext));

    std::vector<std::string> args = {"--tail", "0"};
    if (role == "OUT")
      args.insert(args.end(), {input, alias});
    else
      args.insert(args.end(), {role, alias, input, dir / "out.wav"});
    const auto before = Snapshot(dir);
    const ProcessResult r = RunToolProcess(args);
    EXPECT_EQ(r.exitCode, 2) << Describe(args) << "\n" << r.err;
    EXPECT_NE(r.err.find("is the input file"), std::string::npos) << Describe(args) << "\n" << r.err;
    EXPECT_EQ(Snapshot(dir), before) << "touched files:" << Describe(args);
  }
}

TEST(RenderFileSafety, NoTwoOutputsMayBeTheSameFile)
{
  TempDir dir;
  WriteTone(dir / "in.wav");
  WriteText(dir / "kept.txt", "mine");
  fs::create_symlink(dir / "kept.txt", dir / "alias.png");
  const std::vector<std::vector<std::string>> cases = {
      {"--voices", dir / "a.out", "--save-state", dir / "a.out", dir / "in.wav", dir / "out.wav"},
      {"--voices", dir / "kept.txt", "--piano-roll", dir / "alias.png", dir / "in.wav", dir / "out.wav"},
      {"--voices", dir / "x.wav", dir / "in.wav", dir / "x.wav"},
  };
  for (const auto& args : cases)
  {
    const auto before = Snapshot(dir);
    const ProcessResult r = RunToolProcess(args);
    EXPECT_EQ(r.exitCode, 2) << Describe(args) << "\n" << r.err;
    EXPECT_NE(r.err.find("is the same file as"), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(dir), before) << "touched files:" << Describe(args);
  }
}

TEST(RenderFileSafety, DevicesAndFifosAreWrittenThroughOthersRefused)
{
  TempDir dir;
  WriteTone(dir / "in.wav");
  if (!MakeCharacterDevice(dir / "null", 1, 3))
    GTEST_SKIP() << "cannot make a private device node here (not root?)";
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(::mknod((dir / "disk").c_str(), S_IFBLK | 0600, makedev(7, 250)), 0);
  fs::create_directory(dir / "folder");

  // Every output into the private null device; all of them may share it.
  const auto before = Snapshot(dir);
  ProcessResult r = RunToolProcess({"--tail", "0", "--voices", dir / "null", "--save-state", dir / "null",
                                    "--piano-roll", dir / "null", dir / "in.wav", dir / "null"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Snapshot(dir), before) << "the device node was replaced, or something was left behind";

  // The state through a FIFO whose reader is waiting (it fits the pipe's buffer, so the
  // reader takes it after the run).
  const int reader = ::open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  r = RunToolProcess({"--save-state", dir / "pipe", "--print-params"});
  char fromPipe[256];
  const ssize_t got = ::read(reader, fromPipe, sizeof(fromPipe));
  ::close(reader);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(got, 88);
  EXPECT_EQ(Snapshot(dir), before) << "the FIFO was replaced";

  // A device that refuses the data (a private "full" node): the run fails and, since devices
  // are written before anything is renamed into place, OUT is not made.
  ASSERT_TRUE(MakeCharacterDevice(dir / "full", 1, 7));
  const auto withFull = Snapshot(dir);
  r = RunToolProcess({"--tail", "0", "--save-state", dir / "full", dir / "in.wav", dir / "out.wav"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  EXPECT_EQ(Snapshot(dir), withFull);
  ::unlink((dir / "full").c_str());

  struct Refused
  {
    std::string target, message;
  };
  for (const Refused& c : {Refused{dir / "disk", "block device"}, Refused{dir / "folder", "folder"}})
  {
    r = RunToolProcess({"--save-state", c.target, dir / "in.wav", dir / "out.wav"});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(dir), before);
  }
}

TEST(RenderFileSafety, ReplacedFilesKeepPermissionsLinksAndSymlinks)
{
  TempDir dir;
  WriteTone(dir / "in.wav");
  WriteText(dir / "out.wav", "old audio");
  ::chmod((dir / "out.wav").c_str(), 0640);
  WriteText(dir / "s.state", "old state");
  fs::create_hard_link(dir / "s.state", dir / "other-name.state");
  fs::create_directory(dir / "real");
  WriteText(dir / "real/voices.csv", "old voices");
  fs::create_symlink(dir / "real/voices.csv", dir / "v.csv");
  fs::create_symlink("made.png", dir / "dangling.png");

  const ProcessResult r = RunToolProcess({"--tail", "0", "--save-state", dir / "s.state", "--voices", dir / "v.csv",
                                          "--piano-roll", dir / "dangling.png", dir / "in.wav", dir / "out.wav"});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  struct stat st;
  ASSERT_EQ(::stat((dir / "out.wav").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadText(dir / "out.wav").substr(0, 4), "RIFF");
  EXPECT_EQ(fs::hard_link_count(dir / "s.state"), 2u) << "the hard link was broken";
  EXPECT_EQ(ReadText(dir / "other-name.state").size(), 88u);
  EXPECT_TRUE(fs::is_symlink(dir / "v.csv"));
  EXPECT_EQ(ReadText(dir / "real/voices.csv").substr(0, 17), "block,start_sampl");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.png"));
  EXPECT_EQ(ReadText(dir / "made.png").substr(1, 3), "PNG");
}

// Targets that exist with known content, and runs that fail at different points.
TEST(RenderFileSafety, AFailedRunLeavesEveryTargetAsItWas)
{
  TempDir dir;
  WriteTone(dir / "in.wav");
  WriteWav(dir / "three.wav", 3, 8000, std::vector<float>(300, 0.1f));
  WriteText(dir / "garbage.wav", "this is not audio");
  for (const char* name : {"out.wav", "v.csv", "s.state", "p.png"})
    WriteText(dir / name, std::string("old ") + name);
  auto with = [&](std::vector<std::string> args)
  {
    std::vector<std::string> all = {"--voices",      dir / "v.csv",  "--save-state",
                                    dir / "s.state", "--piano-roll", dir / "p.png"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  };
  struct Case
  {
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {with({dir / "garbage.wav", dir / "out.wav"}), 1},
      {with({dir / "missing.wav", dir / "out.wav"}), 1},
      {with({dir / "three.wav", dir / "out.wav"}), 2},
      {with({"--set", "fx level=50%", dir / "in.wav", dir / "out.wav"}), 2},
      {{"--voices", dir / "nowhere/x.csv", "--save-state", dir / "s.state", dir / "in.wav", dir / "out.wav"}, 1},
      {with({dir / "in.wav", dir / "out.mp3"}), 2},
  };
  for (const Case& c : cases)
  {
    const auto before = Snapshot(dir);
    const ProcessResult r = RunToolProcess(c.args);
    EXPECT_EQ(r.exitCode, c.code) << Describe(c.args) << "\n" << r.err;
    EXPECT_EQ(Snapshot(dir), before) << "touched files:" << Describe(c.args) << "\n" << r.err;
  }
}

// The run is held at its end, waiting for a reader of the FIFO that takes the voices, and
// signalled there (or earlier, should the machine be slow): no target may change.
TEST(RenderFileSafety, ASignalledRunLeavesEveryTargetAsItWas)
{
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
  {
    TempDir dir;
    WriteTone(dir / "in.wav");
    ASSERT_EQ(::mkfifo((dir / "voices.fifo").c_str(), 0600), 0);
    for (const char* name : {"out.wav", "s.state"})
      WriteText(dir / name, std::string("old ") + name);
    const auto before = Snapshot(dir);
    const ProcessResult r = RunToolProcess(
        {"--voices", dir / "voices.fifo", "--save-state", dir / "s.state", dir / "in.wav", dir / "out.wav"},
        [&](pid_t pid) { SignalOnceTemporariesExist(dir, pid, signal); });
    EXPECT_EQ(r.exitCode, 128 + signal) << "signal " << signal << ", killed by " << r.killedBy << "\n" << r.err;
    EXPECT_EQ(Snapshot(dir), before) << "signal " << signal << ": touched files\n" << r.err;
  }
}
} // namespace
} // namespace orvane::render::test
