#include "IPlug/Timer.h"
#include "tests/IPlug/AAX/AAXTestPlugin.h"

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

// Runs body(arg) on a thread of its own (a Win32 one) and waits for it to end.
void RunOnOwnThread(LPTHREAD_START_ROUTINE body, void* arg)
{
  HANDLE thread = CreateThread(nullptr, 0, body, arg, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  CloseHandle(thread);
}

TEST(WindowsTimer, TicksArriveOnTheThreadThatCreatedTheTimer)
{
  ThreadRun run;
  RunOnOwnThread(TimerThread, &run);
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

// A plug-in on the AAX adapter that counts its editor ticks and notes their thread.
class TickingPlugin : public test::AAXTestPlugin
{
public:
  ~TickingPlugin() override { DestroyTimer(); }
  void OnIdleTick() override
  {
    mTickThreadId = GetCurrentThreadId();
    ++mTicks;
  }
  // What the host's initialisation call runs.
  AAX_Result Init() { return EffectInit(); }

  std::atomic<int> mTicks{0};
  std::atomic<DWORD> mTickThreadId{0};
};

DWORD WINAPI InitialiseOnHostThread(void* plugin)
{
  static_cast<TickingPlugin*>(plugin)->Init();
  return 0;
}

// A host initialises the effect on a thread of its own and opens the editor on its UI thread:
// the editor ticks on the UI thread while the editor is open, and not after it closed.
TEST(EditorTimer, TicksOnTheThreadThatOpenedTheEditor)
{
  TickingPlugin plugin;
  RunOnOwnThread(InitialiseOnHostThread, &plugin);
  EXPECT_FALSE(plugin.EditorTimerRunning()) << "no timer before the editor opens";

  plugin.OpenEditorView(nullptr);
  PumpMessagesUntil([&] { return plugin.mTicks.load() >= 4; });
  EXPECT_GE(plugin.mTicks.load(), 4);
  EXPECT_EQ(plugin.mTickThreadId.load(), GetCurrentThreadId());

  plugin.CloseEditorView();
  EXPECT_FALSE(plugin.EditorTimerRunning());
  const int atClose = plugin.mTicks.load();
  PumpMessagesUntil([] { return false; });
  EXPECT_EQ(plugin.mTicks.load(), atClose) << "no tick after the editor closed";
}
} // namespace
} // namespace iplug
