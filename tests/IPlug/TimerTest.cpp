/*
 * Checks Timer::Create's repeating callback and three ways it stops: Stop from outside, Stop from
 * inside the callback, and destruction of the timer. Each test waits for the first ticks with
 * WaitFor. It then sleeps and checks that the tick count stays unchanged.
 */
#include "IPlug/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace iplug
{
namespace
{
using namespace std::chrono_literals;

bool WaitFor(const std::atomic<int>& count, int atLeast)
{
  // Polls every millisecond for at most 5 s and reports whether the count was reached, so a slow
  // machine fails the check instead of hanging.
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (count.load() < atLeast && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(1ms);
  return count.load() >= atLeast;
}

TEST(Timer, TicksRepeatedlyUntilStopped)
{
  std::atomic<int> ticks{0};
  auto timer = Timer::Create([&](Timer&) { ++ticks; }, 5);
  EXPECT_TRUE(WaitFor(ticks, 3));
  timer->Stop();
  const int atStop = ticks.load();
  // A tick still running after Stop returned would show as a higher count once this pause is over.
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(ticks.load(), atStop) << "no tick may arrive after Stop returned";
}

TEST(Timer, ACallbackMayStopItsOwnTimer)
{
  std::atomic<int> ticks{0};
  auto timer = Timer::Create(
      [&](Timer& self)
      {
        ++ticks;
        self.Stop();
      },
      2);
  EXPECT_TRUE(WaitFor(ticks, 1));
  std::this_thread::sleep_for(20ms);
  // The callback stopped its own timer in the first tick, so exactly one tick arrives.
  EXPECT_EQ(ticks.load(), 1);
}

TEST(Timer, DestroyingARunningTimerStopsIt)
{
  std::atomic<int> ticks{0};
  {
    auto timer = Timer::Create([&](Timer&) { ++ticks; }, 1);
    EXPECT_TRUE(WaitFor(ticks, 1));
  }
  const int atDestruction = ticks.load();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(ticks.load(), atDestruction);
}
} // namespace
} // namespace iplug
