/*
 * Opens a visible top-level Win32 window that the AAX host hands to a plug-in editor as its view
 * container, and saves the window's contents as a PNG. MakeHostGuiView builds a
 * WindowViewContainer. Its constructor registers the window class, titles the window with the
 * executable's file name and sizes it so the client area is width by height. A window that cannot
 * be created shows up as a null GetPtr, which MakeHostGuiView reports as an error. Wait pumps
 * messages so the editor can paint. Capture copies the client area into mFrame, and
 * WriteScreenshot writes only the last successful Capture.
 */
#include "host/HostGuiView.h"

#include "host/PngFile.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace orvane::aaxhost
{
namespace
{
// The host's view: a top-level window, titled with the program's file name, whose client area
// holds the editor.
class WindowViewContainer : public HostGuiView
{
public:
  WindowViewContainer(int width, int height)
  {
    WNDCLASSW wc = {};
    // The class has no handling of its own; every message goes to the default procedure.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrvaneHostView";
    // Parts of the client area that the editor does not cover are erased to black, and a capture
    // shows them that way.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassW(&wc); // a second registration fails harmlessly
    WCHAR program[MAX_PATH] = {};
    // The loop keeps the text after the last separator, so a full path ending in "\host.exe"
    // titles the window "host.exe". A failed call returns 0 and leaves an empty title.
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    const WCHAR* title = program;
    for (DWORD i = 0; i < length && i < MAX_PATH; ++i)
      if (program[i] == L'\\' || program[i] == L'/')
        title = program + i + 1;
    RECT rect = {0, 0, width, height};
    // This grows the rectangle by the frame and caption, so the client area, not the outer window,
    // gets the requested size.
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    // WS_CLIPCHILDREN stops this window's own painting from drawing over the editor's child
    // window.
    mWindow = CreateWindowExW(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                              rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, wc.hInstance, nullptr);
    // On failure mWindow stays null, which MakeHostGuiView detects through GetPtr.
    if (mWindow)
      ShowWindow(mWindow, SW_SHOWNORMAL);
  }
  ~WindowViewContainer() override
  {
    if (mWindow)
      DestroyWindow(mWindow);
  }
  // [ui] AAX_IViewContainer hooks: the window, resized so that its client area has the size.
  void* GetPtr() override { return mWindow; }
  AAX_Result SetViewSize(const AAX_Point& size) override
  {
    // The float size is truncated by the cast, so 300.7 becomes 300.
    RECT rect = {0, 0, static_cast<LONG>(size.horz), static_cast<LONG>(size.vert)};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    // SWP_NOMOVE and SWP_NOZORDER change only the size, not the position or stacking.
    SetWindowPos(mWindow, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
    return AAX_SUCCESS;
  }

  // [ui] HostGuiView hooks. Wait pumps this thread's messages for ms milliseconds (at least once).
  void Wait(int ms) override
  {
    // The wrapping DWORD sum, compared as a signed difference below, stays correct across
    // GetTickCount's wrap. A zero or negative ms still pumps once and then returns.
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    MSG msg;
    for (;;)
    {
      // A null window handle drains pending messages for every window of this thread, the editor's
      // included.
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      if (static_cast<LONG>(end - GetTickCount()) <= 0)
        return;
      Sleep(1);
    }
  }

  // [ui] The client area is copied while the editor is open.
  void Capture() override { mCaptured = CopyClientArea(mFrame, mWidth, mHeight); }
  bool WriteScreenshot(const std::string& path, int& width, int& height, std::string& error) override
  {
    // Both a missing capture and a failed write give the same error text.
    if (!mCaptured || !WritePngRGBA(path, mFrame.data(), mWidth, mHeight))
    {
      error = path + ": cannot be written";
      return false;
    }
    width = mWidth;
    height = mHeight;
    return true;
  }

private:
  // Copies the client area (with the editor's child window) into straight RGBA.
  bool CopyClientArea(std::vector<uint8_t>& rgba, int& width, int& height) const
  {
    RECT client;
    if (!mWindow || !GetClientRect(mWindow, &client))
      return false;
    width = client.right;
    height = client.bottom;
    if (width <= 0 || height <= 0)
      return false;
    HDC windowDC = GetDC(mWindow);
    HDC memDC = CreateCompatibleDC(windowDC);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top row, as the PNG expects.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits with BI_RGB each pixel lies in memory as blue, green, red and an unused byte.
    // That is why the loop swaps bytes 0 and 2 and forces alpha to 255.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap && bits;
    if (ok)
    {
      HGDIOBJ old = SelectObject(memDC, bitmap);
      ok = BitBlt(memDC, 0, 0, width, height, windowDC, 0, 0, SRCCOPY) != FALSE;
      // GDI may still be writing into the DIB section; this flush comes before its bits are read
      // directly.
      GdiFlush();
      rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
      const auto* pixels = static_cast<const uint8_t*>(bits);
      for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i)
      {
        rgba[i * 4 + 0] = pixels[i * 4 + 2];
        rgba[i * 4 + 1] = pixels[i * 4 + 1];
        rgba[i * 4 + 2] = pixels[i * 4 + 0];
        rgba[i * 4 + 3] = 255;
      }
      // The bitmap is put back out of the memory DC before DeleteObject releases it.
      SelectObject(memDC, old);
    }
    if (bitmap)
      DeleteObject(bitmap);
    DeleteDC(memDC);
    ReleaseDC(mWindow, windowDC);
    return ok;
  }

  HWND mWindow = nullptr;
  std::vector<uint8_t> mFrame; // straight RGBA, kept by Capture
  int mWidth = 0;
  int mHeight = 0;
  bool mCaptured = false;
};
} // namespace

// On failure the view is destroyed here; its destructor skips DestroyWindow because the handle is
// null.
std::unique_ptr<HostGuiView> MakeHostGuiView(int width, int height, std::string& error)
{
  auto view = std::make_unique<WindowViewContainer>(width, height);
  if (!view->GetPtr())
  {
    error = "the host window cannot be made";
    return nullptr;
  }
  return view;
}
} // namespace orvane::aaxhost
