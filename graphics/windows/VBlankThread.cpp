/*
 * Runs a time-critical thread that waits for each vertical blank of the window's display through
 * the three driver calls, or sleeps 16 ms per pass when any of them is missing, and posts
 * kTickMessage with a running counter after every pass. The owner and the thread each hold a
 * reference to one Shared block. Stop raises the block's stop flag, waits, then clears its window
 * under the lock; from then on the thread only counts passes in mPassesAfterDetach. The thread
 * starts suspended so its priority is set before it runs, and it keeps a reference on this module
 * that it drops as it exits.
 */
#include "graphics/windows/VBlankThread.h"

namespace igraphics
{

// Freed only when both the owner and the thread have dropped it, so a thread that outlives Stop's
// wait still reads valid memory.
struct VBlankThread::Shared
{
  Shared() { InitializeCriticalSection(&mLock); }
  ~Shared() { DeleteCriticalSection(&mLock); }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  // Guards mWindow: the thread reads it and uses it (GetDC, PostMessageW) under the lock, so
  // once Stop cleared it no call of the thread can touch the window any more.
  CRITICAL_SECTION mLock;
  HWND mWindow = nullptr;
  std::atomic<bool> mStop{false};
  std::atomic<std::int32_t> mCounter{0};
  std::atomic<std::int32_t> mPassesAfterDetach{0};
  std::atomic<bool> mRunning{true};
  bool mOverride = false;
  VBlankFunctions mFunctions;
};

namespace
{

constexpr DWORD kSleepMs = 16;
constexpr DWORD kRetryMs = 1000;

// What the thread owns: its reference to the shared block and to the module holding its code.
struct ThreadStart
{
  std::shared_ptr<void> mShared;
  HMODULE mModule = nullptr;
};

} // namespace

std::unique_ptr<VBlankThread> VBlankThread::Start(HWND window, const VBlankFunctions* functions)
{
  auto shared = std::make_shared<Shared>();
  shared->mWindow = window;
  if (functions)
  {
    shared->mOverride = true;
    shared->mFunctions = *functions;
  }

  // Heap-allocated because Run deletes it. If the thread cannot be created, the record and its
  // module reference are released here instead.
  auto* start = new ThreadStart;
  start->mShared = shared;
  // Keeps this code mapped while the thread runs, even if the thread outlives its stop wait and
  // the host unloads the plug-in meanwhile; FreeLibraryAndExitThread gives the reference back.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&VBlankThread::Run),
                     &start->mModule);

  // Created suspended so the priority is set before the first pass.
  HANDLE thread = CreateThread(nullptr, 0, &VBlankThread::Run, start, CREATE_SUSPENDED, nullptr);
  if (!thread)
  {
    if (start->mModule)
      FreeLibrary(start->mModule);
    delete start;
    return nullptr;
  }
  SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
  std::unique_ptr<VBlankThread> result(new VBlankThread);
  result->mShared = std::move(shared);
  result->mThread = thread;
  ResumeThread(thread);
  return result;
}

VBlankThread::~VBlankThread()
{
  Stop();
}

bool VBlankThread::Stop(DWORD timeoutMs)
{
  if (!mShared)
    return true;
  // Raised before the wait, so the loop ends after its current pass; a pass blocked in the driver
  // wait ends only when that wait returns.
  mShared->mStop = true;
  bool ended = true;
  if (mThread)
  {
    ended = WaitForSingleObject(mThread, timeoutMs) == WAIT_OBJECT_0;
    CloseHandle(mThread);
    mThread = nullptr;
  }
  // Done even after a timeout, so a thread that is still running finds no window from here on. A
  // second Stop repeats only this step.
  EnterCriticalSection(&mShared->mLock);
  mShared->mWindow = nullptr;
  LeaveCriticalSection(&mShared->mLock);
  return ended;
}

std::int32_t VBlankThread::Counter() const
{
  return mShared ? mShared->mCounter.load() : 0;
}

std::int32_t VBlankThread::PassesAfterDetach() const
{
  return mShared ? mShared->mPassesAfterDetach.load() : 0;
}

bool VBlankThread::Running() const
{
  return mShared && mShared->mRunning.load();
}

DWORD WINAPI VBlankThread::Run(void* arg)
{
  auto* start = static_cast<ThreadStart*>(arg);
  const HMODULE module = start->mModule;
  {
    // Takes its own reference to the block before deleting the start record that carried it.
    std::shared_ptr<Shared> shared = std::static_pointer_cast<Shared>(start->mShared);
    delete start;
    Shared& s = *shared;

    HMODULE gdi = nullptr;
    VBlankFunctions f = s.mFunctions;
    if (!s.mOverride)
    {
      gdi = LoadLibraryW(L"gdi32.dll");
      if (gdi)
      {
        f.open = reinterpret_cast<decltype(f.open)>(
            reinterpret_cast<void*>(GetProcAddress(gdi, "D3DKMTOpenAdapterFromHdc")));
        f.close =
            reinterpret_cast<decltype(f.close)>(reinterpret_cast<void*>(GetProcAddress(gdi, "D3DKMTCloseAdapter")));
        f.wait = reinterpret_cast<decltype(f.wait)>(
            reinterpret_cast<void*>(GetProcAddress(gdi, "D3DKMTWaitForVerticalBlankEvent")));
      }
    }

    // One pass done: count it and tell the window, if it is still attached.
    auto tick = [&s]
    {
      // Only this thread writes the counter, so a separate load and store suffice. Example: after
      // count 41 the window receives wParam 42.
      const std::int32_t count = s.mCounter.load() + 1;
      s.mCounter = count;
      EnterCriticalSection(&s.mLock);
      if (s.mWindow)
        PostMessageW(s.mWindow, kTickMessage, static_cast<WPARAM>(static_cast<std::uint32_t>(count)), 0);
      else
        ++s.mPassesAfterDetach;
      LeaveCriticalSection(&s.mLock);
    };

    if (f.open && f.close && f.wait)
    {
      bool open = false;
      VBlankWait wait{};
      DWORD lastFailure = 0;
      bool failedBefore = false;
      while (!s.mStop)
      {
        if (!open)
        {
          // Unsigned subtraction of the tick counts stays correct across GetTickCount's wrap.
          if (failedBefore && GetTickCount() - lastFailure < kRetryMs)
            Sleep(kSleepMs);
          else
          {
            VBlankOpenAdapter request{};
            bool opened = false;
            // The DC is taken and released under the lock so Stop cannot detach the window while
            // it is in use.
            EnterCriticalSection(&s.mLock);
            if (s.mWindow)
            {
              request.hDc = GetDC(s.mWindow);
              opened = request.hDc && f.open(&request) == 0;
              if (request.hDc)
                ReleaseDC(s.mWindow, request.hDc);
            }
            LeaveCriticalSection(&s.mLock);
            if (opened)
            {
              open = true;
              // The wait record is built from the adapter and source that the open returned, with
              // device 0.
              wait = {request.hAdapter, 0, request.vidPnSourceId};
            }
            else
            {
              failedBefore = true;
              lastFailure = GetTickCount();
              Sleep(kSleepMs);
            }
          }
        }
        else if (f.wait(&wait) != 0)
        {
          // After a failed wait the adapter is closed so that the next pass reopens it.
          const VBlankCloseAdapter close{wait.hAdapter};
          f.close(&close);
          open = false;
          Sleep(kSleepMs);
        }
        // Reached on every pass, including retry sleeps and failed opens, so posts continue about
        // every 16 ms even when no blank arrives.
        tick();
      }
      if (open)
      {
        const VBlankCloseAdapter close{wait.hAdapter};
        f.close(&close);
      }
    }
    else
    {
      while (!s.mStop)
      {
        Sleep(kSleepMs);
        tick();
      }
    }

    if (gdi)
      FreeLibrary(gdi);
    s.mRunning = false;
  }
  // Freeing the module and exiting happen in one call, so no code of this module runs after its
  // reference is gone.
  if (module)
    FreeLibraryAndExitThread(module, 0);
  return 0;
}

} // namespace igraphics
