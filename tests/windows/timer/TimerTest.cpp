#include "IPlug/Timer.h"

#include <gtest/gtest.h>

#include <atomic>

#define NOMINMAX
#include <windows.h>

namespace iplug
{
namespace
{
// Pumps this thread's messages until `done` holds or about two seconds passed.
template <typename Done> void PumpMessagesUntil(Done done)
{
  const DWORD start = GetTickCount();
  MSG msg;
  while (!done() && GetTickCount() - start < 2000)
  {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    else
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

struct ThreadRun
{
  DWORD mThreadId = 0;
  std::atomic<DWORD> mTickThreadId{0};
  std::atomic<int> mTicks{0};
};

DWORD WINAPI TimerThread(void* arg)
{
  auto* run = static_cast<ThreadRun*>(arg);
  run->mThreadId = GetCurrentThreadId();
  auto timer = Timer::Create(
      [run](Timer&)
      {
        run->mTickThreadId = GetCurrentThreadId();
        ++run->mTicks;
      },
      10);
  PumpMessagesUntil([run] { return run->mTicks.load() >= 3; });
  timer->Stop();
  return 0;
}

TEST(WindowsTimer, TicksArriveOnTheThreadThatCreatedTheTimer)
{
  ThreadRun run;
  HANDLE thread = CreateThread(nullptr, 0, TimerThread, &run, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_GE(run.mTicks.load(), 3);
  EXPECT_EQ(run.mTickThreadId.load(), run.mThreadId);
  EXPECT_NE(run.mThreadId, GetCurrentThreadId());
}

TEST(WindowsTimer, StoppedTimersNeverFireAndOthersKeepTicking)
{
  int kept = 0, stopped = 0, selfStopping = 0;
  auto keptTimer = Timer::Create([&](Timer&) { ++kept; }, 10);
  auto stoppedTimer = Timer::Create([&](Timer&) { ++stopped; }, 10);
  auto selfStoppingTimer = Timer::Create(
      [&](Timer& self)
      {
        ++selfStopping;
        self.Stop();
      },
      10);
  stoppedTimer->Stop();
  PumpMessagesUntil([&] { return kept >= 5; });
  EXPECT_GE(kept, 5);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(selfStopping, 1);
}
} // namespace
} // namespace iplug
