#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace igraphics
{

// The display driver's vertical-blank calls, with the argument records they take (the
// kernel-mode thunk layouts: handles are 32-bit, the LUID two words).
struct VBlankOpenAdapter
{
  HDC hDc;
  UINT hAdapter;
  LUID adapterLuid;
  UINT vidPnSourceId;
};

struct VBlankCloseAdapter
{
  UINT hAdapter;
};

struct VBlankWait
{
  UINT hAdapter;
  UINT hDevice;
  UINT vidPnSourceId;
};

struct VBlankFunctions
{
  LONG(WINAPI* open)(VBlankOpenAdapter*) = nullptr;
  LONG(WINAPI* close)(const VBlankCloseAdapter*) = nullptr;
  LONG(WINAPI* wait)(const VBlankWait*) = nullptr;
};

// Paces an editor window's redraws by the vertical blank of its display: a thread of its own
// posts kTickMessage to the window once per blank, with the blank counter as wParam. When the
// driver calls are missing (gdi32 does not export them) the thread sleeps 16 ms between posts
// instead; when opening the adapter fails it retries at most once a second and sleeps 16 ms per
// pass meanwhile; a failed wait closes the adapter and sleeps 16 ms.
//
// The thread holds nothing of the editor but a shared block (window handle, stop flag, counter)
// that it co-owns. Stop detaches the window from the block under the block's lock whether or not
// the thread ended in time, so a thread that outlives its wait never reaches the closed window
// or the destroyed context: it finds no window, posts nothing, and frees the block when it ends.
// The thread also holds a reference on the module that contains this code, released as it exits.
class VBlankThread
{
public:
  static constexpr UINT kTickMessage = WM_USER + 1;
  // How long Stop waits for the thread by default.
  static constexpr DWORD kStopWaitMs = 10000;

  // [ui] Starts the thread for window. With functions null the three calls are resolved from
  // "gdi32.dll" on the thread; otherwise those (any of them may be null) are used instead.
  // Null when the thread could not be created.
  static std::unique_ptr<VBlankThread> Start(HWND window, const VBlankFunctions* functions = nullptr);

  // [ui] Stops the thread (see Stop).
  ~VBlankThread();
  VBlankThread(const VBlankThread&) = delete;
  VBlankThread& operator=(const VBlankThread&) = delete;

  // [ui] Raises the stop flag, waits for the thread at most timeoutMs, closes the thread handle
  // and detaches the window in any case. True when the thread ended within the wait. Idempotent.
  bool Stop(DWORD timeoutMs = kStopWaitMs);

  // [any] The blank counter (written by the thread only).
  std::int32_t Counter() const;
  // [any] Passes made after Stop detached the window (those post nothing).
  std::int32_t PassesAfterDetach() const;
  // [any] Whether the thread still runs.
  bool Running() const;

private:
  struct Shared;
  static DWORD WINAPI Run(void* arg);

  VBlankThread() = default;

  std::shared_ptr<Shared> mShared;
  HANDLE mThread = nullptr;
};

} // namespace igraphics
