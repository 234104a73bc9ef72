/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP that stores the signal's number in a
 * file-local atomic, a later signal overwriting an earlier one, and ignores SIGPIPE.
 */
#include "StopSignals.h"

#include <csignal>

namespace orvane::files
{
namespace
{
std::atomic<int> sStop{0};

extern "C" void OnStopSignal(int signal)
{
  sStop.store(signal, std::memory_order_relaxed);
}
} // namespace

std::atomic<int>& InstallStopSignals()
{
  struct sigaction action = {};
  action.sa_handler = OnStopSignal; // without SA_RESTART
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  return sStop;
}
} // namespace orvane::files
