// orvane-render with "-" for standard input and output, and outputs without a usable
// extension (FIFOs, devices) given a format with --type: run as a program, with pipes, FIFOs
// and device nodes of its own in a private folder.
#include "AudioFile.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvane::render::test
{
namespace
{
// Everything a descriptor gives until its end.
std::string ReadAll(int fd)
{
  std::string bytes;
  char piece[1 << 16];
  for (ssize_t got; (got = ::read(fd, piece, sizeof piece)) > 0;)
    bytes.append(piece, static_cast<size_t>(got));
  return bytes;
}

// Runs orvane-render with its standard output into a pipe we read (or into `stdoutPath`'s file
// when given); stdin from `stdinPath` when given.
ProcessResult RunIntoPipe(const std::vector<std::string>& args, std::string& piped, const std::string& stdinPath = {})
{
  int fds[2];
  if (::pipe(fds) != 0)
    return {};
  std::vector<std::string> argv = {ToolPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  TempDir logs;
  const std::string errPath = logs / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!stdinPath.empty())
    posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
  const pid_t pid = Spawn(argv, actions);
  const bool started = pid > 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  ProcessResult result;
  if (started)
  {
    piped = ReadAll(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ::close(fds[0]);
  result.err = ReadText(errPath);
  return result;
}

// The audio a file holds, and its container type (SF_FORMAT_WAV, ...).
struct Decoded
{
  int container = 0;
  AudioData audio;
};

Decoded Decode(const std::string& path)
{
  Decoded d;
  SF_INFO info{};
  if (SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info))
  {
    d.container = info.format & SF_FORMAT_TYPEMASK;
    sf_close(f);
    ReadAudioFile(path, d.audio);
  }
  return d;
}

TEST(RenderStandardStreams, OutDashWritesAValidFileToAPipe)
{
  TempDir dir;
  WriteTone(dir / "in.wav", 0.25, 16000);
  struct Case
  {
    std::vector<std::string> type;
    int container;
  };
  for (const Case& c :
       {Case{{}, SF_FORMAT_WAV}, Case{{"--type", "wav"}, SF_FORMAT_WAV}, Case{{"--type", "flac"}, SF_FORMAT_FLAC}})
  {
    std::vector<std::string> args = {"--tail", "0.5", dir / "in.wav", "-"};
    args.insert(args.end(), c.type.begin(), c.type.end());
    std::string piped;
    const ProcessResult r = RunIntoPipe(args, piped);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("wrote standard output"), std::string::npos) << r.err;
    WriteText(dir / "piped", piped);
    const Decoded d = Decode(dir / "piped");
    EXPECT_EQ(d.container, c.container);
    EXPECT_EQ(d.audio.FrameCount(), 4000u + 8000u) << "the input and the tail";
    EXPECT_EQ(d.audio.sampleRate, 16000.0);
  }
  EXPECT_EQ(dir.Files().size(), 2u) << "in.wav and piped, nothing left behind";
}

TEST(RenderStandardStreams, InDashReadsAFileOrAPipe)
{
  TempDir dir;
  WriteTone(dir / "in.wav", 0.25, 16000);

  // From a file on standard input: the same samples as from its name.
  ProcessResult r = RunToolProcess({"--tail", "0", dir / "in.wav", dir / "by-name.wav"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = RunToolProcess({"--tail", "0", "-", dir / "from-file.wav"}, {}, dir / "in.wav");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // (The samples, not the bytes: the file's PEAK chunk holds the second it was written.)
  EXPECT_EQ(Decode(dir / "from-file.wav").audio.channels, Decode(dir / "by-name.wav").audio.channels);

  // From a FIFO another thread fills, straight through to a pipe on standard output. (The
  // input fits the FIFO's buffer, so the feeder never waits on a tool that stopped reading;
  // a tool that never reads closes the FIFO, which must not end this test with SIGPIPE.)
  std::signal(SIGPIPE, SIG_IGN);
  ASSERT_EQ(::mkfifo((dir / "feed").c_str(), 0600), 0);
  const std::string bytes = ReadText(dir / "in.wav");
  auto feeder = std::async(std::launch::async,
                           [&]
                           {
                             const int fd = ::open((dir / "feed").c_str(), O_WRONLY);
                             const bool all = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) ==
                                                             static_cast<ssize_t>(bytes.size());
                             ::close(fd);
                             return all;
                           });
  std::string piped;
  r = RunIntoPipe({"--tail", "0", "-", "-"}, piped, dir / "feed");
  EXPECT_TRUE(feeder.get());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  WriteText(dir / "piped.wav", piped);
  EXPECT_EQ(Decode(dir / "piped.wav").audio.channels, Decode(dir / "by-name.wav").audio.channels);

  // Standard input that is not audio, and IN "-" without OUT.
  WriteText(dir / "text", "not audio");
  r = RunToolProcess({"-", dir / "out.wav"}, {}, dir / "text");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot read standard input"), std::string::npos) << r.err;
  r = RunToolProcess({"-"}, {}, dir / "in.wav");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("give OUT (- for standard output)"), std::string::npos) << r.err;
}

// A FIFO and a private null device named without a usable extension take the format --type
// gives; without --type the name is refused as before.
TEST(RenderStandardStreams, TypeWritesThroughFifosAndDevicesOfAnyName)
{
  TempDir dir;
  WriteTone(dir / "in.wav", 0.25, 16000);
  ASSERT_EQ(::mkfifo((dir / "audio.fifo").c_str(), 0600), 0);
  // The reader is there before the run (so the tool's open does not wait) and drains the FIFO
  // while it runs; once the tool has ended, what is left is read and the reader stops, also
  // when the tool never wrote.
  const int fifo = ::open((dir / "audio.fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifo, 0);
  std::atomic<bool> ended{false};
  auto reader = std::async(std::launch::async,
                           [&]
                           {
                             std::string bytes;
                             char piece[1 << 16];
                             for (;;)
                             {
                               const bool last = ended.load();
                               const ssize_t got = ::read(fifo, piece, sizeof piece);
                               if (got > 0)
                                 bytes.append(piece, static_cast<size_t>(got));
                               else if (last)
                                 return bytes;
                               else
                                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
                             }
                           });
  ProcessResult r = RunToolProcess({"--tail", "0", "--type", "flac", dir / "in.wav", dir / "audio.fifo"});
  ended = true;
  const std::string fromFifo = reader.get();
  ::close(fifo);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  WriteText(dir / "from-fifo", fromFifo);
  EXPECT_EQ(Decode(dir / "from-fifo").container, SF_FORMAT_FLAC);
  EXPECT_EQ(Decode(dir / "from-fifo").audio.FrameCount(), 4000u);

  if (!MakeCharacterDevice(dir / "sink.dev", 1, 3))
    GTEST_SKIP() << "cannot make a private device node here (not root?)";
  const auto before = Snapshot(dir);
  r = RunToolProcess({"--type", "ogg", dir / "in.wav", dir / "sink.dev"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  r = RunToolProcess({dir / "in.wav", dir / "sink.dev"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown extension"), std::string::npos) << r.err;
  EXPECT_EQ(Snapshot(dir), before) << "the device node was replaced, or something was left behind";
}

// Standard output that is the input file itself (a shell's ">>") is refused like any output
// naming the input.
TEST(RenderStandardStreams, StandardOutputMayNotBeTheInput)
{
  TempDir dir;
  WriteTone(dir / "in.wav", 0.1, 16000);
  const std::string before = ReadText(dir / "in.wav");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (dir / "in.wav").c_str(), O_WRONLY | O_APPEND, 0);
  posix_spawn_file_actions_addopen(&actions, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = Spawn({ToolPath(), dir / "in.wav", "-"}, actions);
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_GT(pid, 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 2) << ReadText(dir / "err");
  EXPECT_NE(ReadText(dir / "err").find("is the input file"), std::string::npos) << ReadText(dir / "err");
  EXPECT_EQ(ReadText(dir / "in.wav"), before);
}
} // namespace
} // namespace orvane::render::test
