// Timer on the Windows message loop: SetTimer without a window, so WM_TIMER is dispatched to
// TimerProc by the message loop of the thread that created the timer.

#include "IPlug/Timer.h"

#include <algorithm>
#include <vector>

#define NOMINMAX
#include <windows.h>

namespace iplug
{
namespace
{
class Timer_impl;

// Every live timer, guarded by one critical section that is also held while a callback runs
// (critical sections are recursive, so a callback may stop timers).
struct TimerList
{
  TimerList() { InitializeCriticalSection(&mLock); }
  ~TimerList() { DeleteCriticalSection(&mLock); }
  CRITICAL_SECTION mLock;
  std::vector<Timer_impl*> mTimers;
};

TimerList& Timers()
{
  static TimerList sList;
  return sList;
}

class Timer_impl final : public Timer
{
public:
  Timer_impl(ITimerFunction func, uint32_t intervalMs) : mFunc(std::move(func))
  {
    mID = SetTimer(nullptr, 0, intervalMs, TimerProc);
    if (mID)
    {
      EnterCriticalSection(&Timers().mLock);
      Timers().mTimers.push_back(this);
      LeaveCriticalSection(&Timers().mLock);
    }
  }

  ~Timer_impl() override { Stop(); }

  // [any] Idempotent.
  void Stop() override
  {
    EnterCriticalSection(&Timers().mLock);
    if (mID)
    {
      KillTimer(nullptr, mID);
      auto& timers = Timers().mTimers;
      timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
      mID = 0;
    }
    LeaveCriticalSection(&Timers().mLock);
  }

private:
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD)
  {
    EnterCriticalSection(&Timers().mLock);
    for (Timer_impl* timer : Timers().mTimers)
    {
      if (timer->mID == id)
      {
        // Return right after the call: the callback may change the list.
        timer->mFunc(*timer);
        break;
      }
    }
    LeaveCriticalSection(&Timers().mLock);
  }

  ITimerFunction mFunc;
  UINT_PTR mID = 0; // 0 once stopped, or when SetTimer failed
};
} // namespace

std::unique_ptr<Timer> Timer::Create(ITimerFunction func, uint32_t intervalMs)
{
  return std::make_unique<Timer_impl>(std::move(func), intervalMs);
}
} // namespace iplug
