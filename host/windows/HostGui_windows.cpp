#include "host/HostGui.h"

#include "aax/AAX_IEffectGUI.h"
#include "aax/AAX_IViewContainer.h"
#include "host/AAXHostTool.h"
#include "host/AAXPluginLibrary.h"
#include "host/HostInstance.h"
#include "host/PngFile.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace orvane::aaxhost
{
namespace
{
// The host's view: a top-level window whose client area holds the editor.
class WindowViewContainer : public AAX_IViewContainer
{
public:
  WindowViewContainer(int width, int height)
  {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrvaneAAXHostView";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassW(&wc);
    RECT rect = {0, 0, width, height};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    mWindow = CreateWindowExW(0, wc.lpszClassName, L"orvane-aaxhost", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                              rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, wc.hInstance, nullptr);
    if (mWindow)
      ShowWindow(mWindow, SW_SHOWNORMAL);
  }
  ~WindowViewContainer() override
  {
    if (mWindow)
      DestroyWindow(mWindow);
  }
  void* GetPtr() override { return mWindow; }
  AAX_Result SetViewSize(const AAX_Point& size) override
  {
    RECT rect = {0, 0, static_cast<LONG>(size.horz), static_cast<LONG>(size.vert)};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    SetWindowPos(mWindow, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
    return AAX_SUCCESS;
  }

  // [ui] Pumps this thread's messages for ms milliseconds.
  static void Pump(int ms)
  {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    MSG msg;
    while (static_cast<LONG>(end - GetTickCount()) > 0)
    {
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      Sleep(1);
    }
  }

  // Copies the client area (with the editor's child window) into straight RGBA.
  bool Capture(std::vector<uint8_t>& rgba, int& width, int& height) const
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
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap && bits;
    if (ok)
    {
      HGDIOBJ old = SelectObject(memDC, bitmap);
      ok = BitBlt(memDC, 0, 0, width, height, windowDC, 0, 0, SRCCOPY) != FALSE;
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
      SelectObject(memDC, old);
    }
    if (bitmap)
      DeleteObject(bitmap);
    DeleteDC(memDC);
    ReleaseDC(mWindow, windowDC);
    return ok;
  }

private:
  HWND mWindow = nullptr;
};
} // namespace

int RunGui(const AAXPluginLibrary& library, const HostComponent& component, const GuiArgs& args, std::ostream& out,
           std::ostream& err)
{
  HostInstance instance(library, component);
  std::string error;
  if (!instance.Create(48000.0, error))
  {
    err << "orvane-aaxhost: " << error << "\n";
    return kAAXHostFailed;
  }
  std::unique_ptr<AAX_IEffectGUI> gui(library.CreateEffectGUI());
  if (!gui || gui->Initialize(&instance) != AAX_SUCCESS)
  {
    err << "orvane-aaxhost: the library made no GUI object\n";
    return kAAXHostFailed;
  }
  AAX_Point size;
  gui->GetViewSize(&size);
  out << "view size " << size.horz << "x" << size.vert << "\n";
  WindowViewContainer view(static_cast<int>(size.horz), static_cast<int>(size.vert));
  if (!view.GetPtr())
  {
    err << "orvane-aaxhost: the host window cannot be made\n";
    return kAAXHostFailed;
  }
  gui->SetViewContainer(&view);
  for (int i = 0; i < args.mTicks; ++i)
  {
    gui->TimerWakeup();
    WindowViewContainer::Pump(20);
  }
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  const bool captured = !args.mScreenshot.empty() && view.Capture(rgba, width, height);
  gui->SetViewContainer(nullptr);
  gui->Uninitialize();
  gui.reset();
  if (!args.mScreenshot.empty())
  {
    if (!captured || !WritePngRGBA(args.mScreenshot, rgba.data(), width, height))
    {
      err << "orvane-aaxhost: " << args.mScreenshot << ": cannot be written\n";
      return kAAXHostFailed;
    }
    out << "screenshot " << args.mScreenshot << " " << width << "x" << height << "\n";
  }
  return kAAXHostOk;
}
} // namespace orvane::aaxhost
