#pragma once

#include <atomic>

namespace orvane::files
{
// Installs the handlers that ask a tool's run to stop and returns the flag they set: the
// signal's number (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl+C gives SIGINT, Ctrl+Break and
// closing the console SIGTERM), 0 while none came. The handlers only set the flag; the run
// checks it, removes its temporaries and leaves every target as it was. On POSIX a blocking
// call (a FIFO waiting for its other end) is broken off too, and a reader that goes away gives
// a write error instead of ending the process.
std::atomic<int>& InstallStopSignals();
} // namespace orvane::files
