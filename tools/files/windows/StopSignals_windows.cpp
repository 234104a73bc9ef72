#include "StopSignals.h"

#include <windows.h>

#include <csignal>

namespace orvane::files
{
namespace
{
std::atomic<int> sStop{0};

// [any] Called on a thread the system makes for the event.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
    return FALSE;
  sStop.store(event == CTRL_C_EVENT ? SIGINT : SIGTERM, std::memory_order_relaxed);
  return TRUE;
}
} // namespace

std::atomic<int>& InstallStopSignals()
{
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  return sStop;
}
} // namespace orvane::files
