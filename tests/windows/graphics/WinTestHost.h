#pragma once

// What the Windows editor tests share: a real top-level window standing in for the host's,
// a message pump, pixel read-back from the screen and a helper thread that answers modal
// dialogs the way a user would.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace igraphics
{
class CairoPixelBuffer;
}

namespace igraphics::test
{

// Pumps this thread's messages for ms milliseconds.
void PumpFor(DWORD ms);
// Pumps until done() holds or timeoutMs passed; done()'s last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000);

// A visible top-level window (or, with a container, a top-level window holding a child window)
// whose client area is clientW x clientH pixels, at (x, y) on the screen.
class HostWindow
{
public:
  HostWindow(int clientW, int clientH, bool withContainer = false, int x = 40, int y = 40);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // The window the editor goes into (the container when there is one).
  HWND Parent() const { return mContainer ? mContainer : mTop; }
  HWND Top() const { return mTop; }
  HWND Container() const { return mContainer; }

private:
  HWND mTop = nullptr;
  HWND mContainer = nullptr;
};

// Client pixels of a window as the screen shows them, 0xRRGGBB.
struct Pixels
{
  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> px;
  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]; }
};
Pixels ReadWindowPixels(HWND window);
// A backend's pixel buffer in the same form, to compare with what the screen shows.
Pixels PixelsOf(const CairoPixelBuffer& buffer);
// Real input: one SendInput mouse event; with MOUSEEVENTF_MOVE, to the screen pixel given.
void MouseInput(DWORD flags, POINT screen = {});
// A dropped-files block (DROPFILES, wide paths, fNC 0) holding the paths and the drop point in
// client pixels, as a drop or the clipboard hands it over. The receiver frees it.
HGLOBAL FileListBlock(const std::vector<std::string>& paths, POINT pt = {});
// Fills a rectangle of the window's client area directly on the screen.
void Scribble(HWND window, const RECT& r, COLORREF colour);

// Width and height of a window's outer rectangle and of its client area.
SIZE WindowSize(HWND window);
SIZE ClientSize(HWND window);

// What the process holds, counted by probing since Wine answers GetGuiResources and
// GetProcessHandleCount with 0: kernel handles are small multiples of 4, and a GDI handle's low
// word alone names its entry in the GDI handle table (as on Windows).
struct ProcessCounts
{
  int handles = 0;
  int gdiObjects = 0;
  int windows = 0; // this process's windows, children included
  int threads = 0;
};
ProcessCounts CountsNow();

// A modal dialog of this process as the helper thread found it.
struct SeenDialog
{
  std::string title;
  std::string text; // the message box's text (static control 0xFFFF), if any
  HWND owner = nullptr;
};

// Answers the modal dialogs (top-level "#32770" windows of this process) that appear while it
// lives, from a thread of its own: answer(dialog) returns the command to post (IDOK, IDCANCEL,
// IDYES, IDNO, ...) and may look at or change the dialog first. Each dialog is answered once.
class DialogAnswerer
{
public:
  using Answer = std::function<int(HWND dialog)>;
  explicit DialogAnswerer(Answer answer);
  explicit DialogAnswerer(int command) : DialogAnswerer([command](HWND) { return command; }) {}
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  // [ui] Copies of what was seen so far.
  std::vector<SeenDialog> Seen() const;

private:
  static DWORD WINAPI Run(void* self);

  Answer mAnswer;
  HANDLE mThread = nullptr;
  std::atomic<bool> mStop{false};
  mutable CRITICAL_SECTION mLock;
  std::vector<SeenDialog> mSeen;
  std::vector<HWND> mAnswered;
};

} // namespace igraphics::test
