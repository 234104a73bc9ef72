// Timer for builds without a platform message loop: each timer owns a thread that wakes every
// interval and runs the callback under the process-wide timer lock.

#include "IPlug/Timer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace iplug
{
namespace
{
class Timer_impl;

// The process-wide timer list and its lock. Recursive, so that a callback may stop its own or
// another timer (the lock is held while a callback runs).
struct TimerList
{
  std::recursive_mutex mLock;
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
  Timer_impl(ITimerFunction func, uint32_t intervalMs)
      : mFunc(std::move(func)), mInterval(std::max<uint32_t>(intervalMs, 1))
  {
    {
      std::lock_guard<std::recursive_mutex> lock(Timers().mLock);
      Timers().mTimers.push_back(this);
    }
    mThread = std::thread([this] { Run(); });
  }

  ~Timer_impl() override
  {
    Stop();
    if (mThread.joinable())
      mThread.join();
  }

  // [any] Idempotent; the timer thread ends at its next wake.
  void Stop() override
  {
    {
      std::lock_guard<std::recursive_mutex> lock(Timers().mLock);
      auto& timers = Timers().mTimers;
      timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    }
    {
      std::lock_guard<std::mutex> lock(mWakeLock);
      mStopped = true;
    }
    mWake.notify_all();
  }

private:
  void Run()
  {
    auto next = std::chrono::steady_clock::now() + mInterval;
    for (;;)
    {
      {
        std::unique_lock<std::mutex> lock(mWakeLock);
        if (mWake.wait_until(lock, next, [this] { return mStopped; }))
          return;
      }
      next += mInterval;
      const auto now = std::chrono::steady_clock::now();
      if (next < now)
        next = now + mInterval; // a slow callback skips ticks instead of bunching them

      std::lock_guard<std::recursive_mutex> lock(Timers().mLock);
      auto& timers = Timers().mTimers;
      if (std::find(timers.begin(), timers.end(), this) == timers.end())
        return; // stopped while this thread waited for the lock
      mFunc(*this);
    }
  }

  ITimerFunction mFunc;
  std::chrono::milliseconds mInterval;
  std::mutex mWakeLock;
  std::condition_variable mWake;
  bool mStopped = false; // guarded by mWakeLock
  std::thread mThread;
};
} // namespace

std::unique_ptr<Timer> Timer::Create(ITimerFunction func, uint32_t intervalMs)
{
  return std::make_unique<Timer_impl>(std::move(func), intervalMs);
}
} // namespace iplug
