#pragma once

// A private X server for one test program: Xvfb on a display number it picks itself (reported
// through -displayfd), no TCP, no reset when the last client goes (a reset refuses connections
// for a moment), its log in a temporary folder; stopped (and waited for) when the
// object goes.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane::test
{

class XvfbServer
{
public:
  explicit XvfbServer(const std::string& logPath, const char* screen = "1400x700x24")
  {
    int fds[2];
    if (pipe(fds) != 0)
      return;
    mPid = fork();
    if (mPid == 0)
    {
      // The server ends with the test program, also when a sanitizer or a crash ends it before
      // the destructor could.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (log >= 0)
      {
        dup2(log, 1);
        dup2(log, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0", screen,
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char number[32] = {};
    std::size_t n = 0;
    while (mPid > 0 && n < sizeof number - 1)
    {
      const ssize_t got = read(fds[0], number + n, 1);
      if (got <= 0 || number[n] == '\n')
        break;
      ++n;
    }
    close(fds[0]);
    if (n > 0)
      mDisplay = std::string(":") + std::string(number, n);
  }

  ~XvfbServer()
  {
    if (mPid > 0)
    {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
  }

  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N", or empty when the server did not start.
  const std::string& Display() const { return mDisplay; }

private:
  pid_t mPid = -1;
  std::string mDisplay;
};

} // namespace orvane::test
