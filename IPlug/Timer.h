#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace iplug
{
// A periodic callback. Every live timer sits in one process-wide list guarded by one lock; the
// callback runs with that lock held, so once Stop returns the callback is not running and will
// not run again. Stop may be called from inside the callback; destroying the timer there may not.
//
// Where the tick runs depends on the platform layer: the Windows timer ticks on the thread that
// created it (from that thread's message loop); the portable timer ticks on a thread of its own.
class Timer
{
public:
  using ITimerFunction = std::function<void(Timer&)>;

  // A running timer, or a stopped one that never fires when the platform could not create it.
  static std::unique_ptr<Timer> Create(ITimerFunction func, uint32_t intervalMs);

  // Stops the timer first.
  virtual ~Timer() = default;
  // [any] Idempotent.
  virtual void Stop() = 0;
};
} // namespace iplug
