#pragma once

#include "TempDir.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <ostream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orvane::render::test
{
// The orvane-render program as built next to the tests (ORVANE_RENDER_TOOL overrides it, to
// hold the tests against another build).
inline std::string ToolPath()
{
  const char* path = std::getenv("ORVANE_RENDER_TOOL");
  return path && *path ? path : ORVANE_RENDER_TOOL;
}

struct ProcessResult
{
  int exitCode = -1; // -1: killed by a signal
  int killedBy = 0;
  std::string err;
  std::string out;
};

// Starts a program (argv[0], a path) with its arguments and these file actions; its process id,
// or -1 when it could not be started.
inline pid_t Spawn(std::vector<std::string> argv, const posix_spawn_file_actions_t& actions)
{
  std::vector<char*> cargv;
  for (auto& a : argv)
    cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ) == 0 ? pid : -1;
}

// Runs a program (argv[0], a path) with its arguments; `whileRunning` (if given) is called
// with the process id once it has started. stdout and stderr go to files in a folder of their
// own; stdin comes from `stdinPath` when given (a file or a FIFO), else it is left as it is.
// A run that takes longer than 20 s is killed and reported as killed.
inline ProcessResult RunProcess(std::vector<std::string> argv, const std::function<void(pid_t)>& whileRunning = {},
                                const std::string& stdinPath = {})
{
  TempDir logs;
  const std::string errPath = logs / "stderr", outPath = logs / "stdout";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!stdinPath.empty())
    posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
  ProcessResult result;
  const pid_t pid = Spawn(argv, actions);
  if (pid < 0)
  {
    posix_spawn_file_actions_destroy(&actions);
    result.err = "cannot start " + argv[0];
    return result;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (whileRunning)
    whileRunning(pid);

  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (::waitpid(pid, &status, WNOHANG) == 0)
  {
    if (std::chrono::steady_clock::now() > deadline)
    {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.killedBy = WTERMSIG(status);
  result.err = ReadText(errPath);
  result.out = ReadText(outPath);
  return result;
}

// Runs orvane-render with `args` (see RunProcess).
inline ProcessResult RunToolProcess(const std::vector<std::string>& args,
                                    const std::function<void(pid_t)>& whileRunning = {},
                                    const std::string& stdinPath = {})
{
  std::vector<std::string> argv = {ToolPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, whileRunning, stdinPath);
}

// Waits until a tool's temporaries (".NAME.orvane-XXXXXX") stand in the folder, that is until
// it handles signals (giving up after 15 s), then a little longer, and signals it.
inline void SignalOnceTemporariesExist(const TempDir& dir, pid_t pid, int signal)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  auto started = [&]
  {
    const auto names = dir.Files();
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& n) { return n.find(".orvane-") != std::string::npos; });
  };
  while (!started() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(pid, signal);
}

// What a folder holds: per name the kind of file, its permissions, its inode and, for
// regular files, its content (symlinks: their target). Two equal snapshots mean nothing was
// touched.
struct FileState
{
  mode_t mode = 0;
  ino_t inode = 0;
  std::string content;
  bool operator==(const FileState&) const = default;
};

inline void PrintTo(const FileState& f, std::ostream* os)
{
  char mode[16];
  std::snprintf(mode, sizeof(mode), "%06o", static_cast<unsigned>(f.mode));
  *os << "{mode " << mode << ", inode " << f.inode << ", \"" << f.content.substr(0, 24)
      << (f.content.size() > 24 ? "...\"}" : "\"}");
}

inline std::map<std::string, FileState> Snapshot(const TempDir& dir)
{
  std::map<std::string, FileState> files;
  for (const std::string& name : dir.Files())
  {
    struct stat st;
    const std::string path = dir / name;
    if (::lstat(path.c_str(), &st) != 0)
      continue;
    FileState f{st.st_mode, st.st_ino, {}};
    if (S_ISREG(st.st_mode))
      f.content = ReadText(path);
    else if (S_ISLNK(st.st_mode))
      f.content = std::filesystem::read_symlink(path).string();
    files[name] = f;
  }
  return files;
}

inline void WriteText(const std::string& path, const std::string& text)
{
  std::ofstream(path, std::ios::binary) << text;
}

// A short mono tone, enough for the effect to find a pitch.
inline void WriteTone(const std::string& path, double seconds = 0.3, int rate = 16000)
{
  std::vector<float> x(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < x.size(); ++i)
    x[i] = 0.4f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 220.0 * static_cast<double>(i) / rate));
  WriteWav(path, 1, rate, x);
}

// Private device nodes for the tests (never the machine's own): false where we may not make
// them (not root), and the test is skipped.
inline bool MakeCharacterDevice(const std::string& path, unsigned major, unsigned minor)
{
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}
} // namespace orvane::render::test
