/*
 * Gives the plug-in a real top-level window as its AAX view container. Pump drains the thread's
 * message queue and counts each WM_PAINT as one frame, so Frames only grows while Pump is being
 * called.
 */
#include "AAXEditorView.h"

#include "aax/AAX_IViewContainer.h"

#include <windows.h>

namespace orvane::validate
{
class AAXEditorView::Impl : public AAX_IViewContainer
{
public:
  Impl()
  {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrvaneValidateView";
    RegisterClassW(&wc); // a second registration fails harmlessly
    mWindow = CreateWindowExW(0, wc.lpszClassName, L"orvane-validate", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 700,
                              300, nullptr, nullptr, wc.hInstance, nullptr);
    if (mWindow)
      ShowWindow(mWindow, SW_SHOWNORMAL);
  }
  ~Impl() override
  {
    if (mWindow)
      DestroyWindow(mWindow);
  }
  // The plug-in receives the HWND, which is null if window creation failed.
  void* GetPtr() override { return mWindow; }
  AAX_Result SetViewSize(const AAX_Point& size) override
  {
    RECT rect = {0, 0, static_cast<LONG>(size.horz), static_cast<LONG>(size.vert)};
    // Grows the rectangle by the caption and borders of the same window style, so the client area,
    // not the whole window, gets the requested size.
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    SetWindowPos(mWindow, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
    return AAX_SUCCESS;
  }

  HWND mWindow = nullptr;
  int mFrames = 0;
};

AAXEditorView::AAXEditorView() : mImpl(std::make_unique<Impl>()) {}
AAXEditorView::~AAXEditorView() = default;
AAX_IViewContainer* AAXEditorView::Container()
{
  return mImpl.get();
}

void AAXEditorView::Pump()
{
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
  {
    if (msg.message == WM_PAINT)
      ++mImpl->mFrames;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

int AAXEditorView::Frames() const
{
  return mImpl->mFrames;
}
} // namespace orvane::validate
