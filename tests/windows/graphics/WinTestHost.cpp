/*
 * Supplies the Windows editor tests with shared helpers: a message pump, host windows of one
 * registered class, pixel read-back in one 0xRRGGBB form from both the screen and a backend
 * buffer, mouse input, dropped-file blocks, resource counts taken by probing, and a dialog
 * answerer. PumpFor is PumpUntil with a condition that never holds, so it always runs to its
 * timeout. HostWindow pumps after it creates and after it destroys its window, so each test starts
 * and ends with the messages handled. DialogAnswerer works on a thread of its own and shares only
 * its seen list with the test thread, under a critical section.
 */
#include "WinTestHost.h"

#include "graphics/backend/CairoPixelBuffer.h"

#include "graphics/windows/WinUTF.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>

namespace igraphics::test
{

void PumpFor(DWORD ms)
{
  PumpUntil([] { return false; }, ms);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
  // Elapsed time is taken as an unsigned difference, so the timeout stays right when GetTickCount
  // wraps past its maximum.
  const DWORD start = GetTickCount();
  MSG msg;
  for (;;)
  {
    // Every queued message is drained before done() is asked, so done() sees what they did; done()
    // is asked at least once even with a timeout of 0.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done())
      return true;
    if (GetTickCount() - start >= timeoutMs)
      return false;
    // Sleeps up to 5 ms or until input arrives, so the loop neither spins nor leaves a message
    // waiting for long.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

namespace
{
const WCHAR* HostClass()
{
  // The lambda runs once per process, so the class is registered on first use only; its windows
  // use DefWindowProcW and a black background.
  static const WCHAR* sName = []
  {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"OrvaneTestHost";
    RegisterClassW(&wc);
    return L"OrvaneTestHost";
  }();
  return sName;
}
} // namespace

HostWindow::HostWindow(int clientW, int clientH, bool withContainer, int x, int y)
{
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT r{0, 0, clientW, clientH};
  // Grows the rectangle from client size to outer size for this style, so the client area comes
  // out exactly clientW x clientH.
  AdjustWindowRectEx(&r, style, FALSE, 0);
  mTop = CreateWindowExW(0, HostClass(), L"Orvane test host", style, x, y, r.right - r.left, r.bottom - r.top, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
  if (withContainer)
    mContainer = CreateWindowExW(0, HostClass(), L"container", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, clientW,
                                 clientH, mTop, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(mTop, SW_SHOWNORMAL);
  UpdateWindow(mTop);
  // Lets the show and paint messages be handled before a test reads pixels.
  PumpFor(30);
}

HostWindow::~HostWindow()
{
  if (mTop)
    DestroyWindow(mTop);
  // Lets the messages sent during destruction be handled before the next test starts.
  PumpFor(10);
}

Pixels ReadWindowPixels(HWND window)
{
  Pixels out;
  RECT client;
  GetClientRect(window, &client);
  // A client rectangle starts at (0, 0), so right and bottom are the width and height.
  out.w = client.right;
  out.h = client.bottom;
  out.px.assign(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h), 0);
  HDC dc = GetDC(window);
  HDC mem = CreateCompatibleDC(dc);
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so row 0 of the bits is the top row, as Pixels::At
  // expects.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), out.w, -out.h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, out.w, out.h, dc, 0, 0, SRCCOPY);
  // Makes sure the BitBlt has finished writing into the DIB before its bits are read.
  GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  for (std::size_t i = 0; i < out.px.size(); ++i)
    out.px[i] = p[i] & 0xFFFFFF;
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(window, dc);
  return out;
}

void Scribble(HWND window, const RECT& r, COLORREF colour)
{
  // Draws straight onto the window's DC outside WM_PAINT, so the window's next repaint can cover
  // it.
  HDC dc = GetDC(window);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  ReleaseDC(window, dc);
  GdiFlush();
}

SIZE WindowSize(HWND window)
{
  RECT r;
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

SIZE ClientSize(HWND window)
{
  RECT r;
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

namespace
{
BOOL CALLBACK CountOwnWindow(HWND w, LPARAM count)
{
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == GetCurrentProcessId())
  {
    // Counts a window of this process and then walks its child windows with this same callback; a
    // window of another process is skipped together with its children.
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(w, CountOwnWindow, count);
  }
  return TRUE;
}
} // namespace

ProcessCounts CountsNow()
{
  ProcessCounts c;
  DWORD flags;
  // Probes each multiple of 4 below 0x10000 and counts the values the kernel accepts as handles.
  for (UINT_PTR h = 4; h < 0x10000; h += 4)
    c.handles += GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags) ? 1 : 0;
  // Tries each low-word value from 1 to 0xFFFF; GetObjectType returns 0 for a value that names no
  // GDI object.
  for (UINT_PTR h = 1; h < 0x10000; ++h)
    c.gdiObjects += GetObjectType(reinterpret_cast<HGDIOBJ>(h)) != 0 ? 1 : 0;
  EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&c.windows));
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    c.threads += entry.th32OwnerProcessID == GetCurrentProcessId();
  CloseHandle(snapshot);
  return c;
}

// --- dialogs --------------------------------------------------------------------------------------

DialogAnswerer::DialogAnswerer(Answer answer) : mAnswer(std::move(answer))
{
  InitializeCriticalSection(&mLock);
  mThread = CreateThread(nullptr, 0, &DialogAnswerer::Run, this, 0, nullptr);
}

DialogAnswerer::~DialogAnswerer()
{
  // Run checks mStop between passes, so it ends after its current pass and one 20 ms sleep; the
  // wait allows it 5 seconds.
  mStop = true;
  if (mThread)
  {
    WaitForSingleObject(mThread, 5000);
    CloseHandle(mThread);
  }
  DeleteCriticalSection(&mLock);
}

std::vector<SeenDialog> DialogAnswerer::Seen() const
{
  EnterCriticalSection(&mLock);
  // The copy is made under the lock, so the test thread never reads mSeen while Run appends to it.
  std::vector<SeenDialog> copy = mSeen;
  LeaveCriticalSection(&mLock);
  return copy;
}

namespace
{
struct DialogSearch
{
  DWORD mPID;
  std::vector<HWND> mFound;
};

BOOL CALLBACK CollectDialogs(HWND w, LPARAM arg)
{
  auto* search = reinterpret_cast<DialogSearch*>(arg);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  WCHAR name[64] = {};
  GetClassNameW(w, name, 64);
  // Only visible top-level windows of the dialog class that belong to this process are collected.
  if (pid == search->mPID && lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(w))
    search->mFound.push_back(w);
  return TRUE;
}

std::string WindowText(HWND w)
{
  if (!w)
    return {};
  const int n = GetWindowTextLengthW(w);
  // One more unit for the terminating zero; a window with no text gives an empty string.
  std::vector<WCHAR> text(static_cast<std::size_t>(n) + 1, 0);
  GetWindowTextW(w, text.data(), n + 1);
  return ToUTF8(text.data());
}
} // namespace

DWORD WINAPI DialogAnswerer::Run(void* arg)
{
  auto* self = static_cast<DialogAnswerer*>(arg);
  while (!self->mStop)
  {
    DialogSearch search{GetCurrentProcessId(), {}};
    EnumWindows(CollectDialogs, reinterpret_cast<LPARAM>(&search));
    for (HWND dialog : search.mFound)
    {
      // mAnswered is used only on this thread, so it takes no lock; it keeps a dialog that is
      // still visible after the posted command from being answered again.
      if (std::find(self->mAnswered.begin(), self->mAnswered.end(), dialog) != self->mAnswered.end())
        continue;
      // Give the dialog a moment to finish initialising before it is read and answered.
      Sleep(150);
      // The title, the message text and the owner are read before the answer callback runs, since
      // the callback may change the dialog.
      SeenDialog seen{WindowText(dialog), WindowText(GetDlgItem(dialog, 0xFFFF)), GetWindow(dialog, GW_OWNER)};
      const int command = self->mAnswer(dialog);
      EnterCriticalSection(&self->mLock);
      self->mSeen.push_back(seen);
      LeaveCriticalSection(&self->mLock);
      self->mAnswered.push_back(dialog);
      // The command is posted rather than sent, so this thread never blocks on the dialog's
      // thread; BN_CLICKED with the command id reads as a click on that button.
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
    }
    Sleep(20);
  }
  return 0;
}

Pixels PixelsOf(const CairoPixelBuffer& buffer)
{
  Pixels out;
  out.w = buffer.Width();
  out.h = buffer.Height();
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x)
      out.px.push_back(buffer.PixelAt(x, y) & 0xFFFFFF);
  return out;
}

HGLOBAL FileListBlock(const std::vector<std::string>& paths, POINT pt)
{
  // The paths {"a", "bc"} give the units a, 0, b, c, 0, 0: each path ends in a zero and one more
  // zero ends the list, so the block holds sizeof(DROPFILES) + 12 bytes.
  std::vector<WCHAR> units;
  for (const std::string& p : paths)
  {
    AppendWide(units, ToWide(p).data());
    units.push_back(0);
  }
  units.push_back(0);
  // GHND zeroes the block, which leaves fNC at 0.
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + units.size() * sizeof(WCHAR));
  auto* files = static_cast<DROPFILES*>(GlobalLock(block));
  files->pFiles = sizeof(DROPFILES);
  files->pt = pt;
  files->fWide = TRUE;
  // The list starts right after the header, where pFiles points.
  std::memcpy(files + 1, units.data(), units.size() * sizeof(WCHAR));
  GlobalUnlock(block);
  return block;
}

void MouseInput(DWORD flags, POINT screen)
{
  INPUT in{};
  in.type = INPUT_MOUSE;
  if (flags & MOUSEEVENTF_MOVE)
  {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // Maps a pixel onto the 0..65535 range that absolute SendInput coordinates use, rounding to
    // the nearest value: on a screen 1920 wide, x 0 gives 0 and x 1919 gives 65535.
    in.mi.dx = static_cast<LONG>((screen.x * 65535 + (w - 1) / 2) / (w - 1));
    in.mi.dy = static_cast<LONG>((screen.y * 65535 + (h - 1) / 2) / (h - 1));
    flags |= MOUSEEVENTF_ABSOLUTE;
  }
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof(INPUT));
}
} // namespace igraphics::test
