/*
 * Hosts the editor in a Win32 child window drawn through the Cairo backend. OpenEditorWindow
 * registers the shared window class for the first window, creates the window (its WM_CREATE stores
 * this object in the window's user data and starts the frame source), and adds file drops and
 * tooltips; CloseEditorWindow undoes these steps. Frames come from a vertical-blank thread message
 * or from a timer. OnFrameTick first settles a pending text entry, then invalidates the dirty
 * regions; WM_PAINT turns the update region into editor rectangles and paints them, and
 * FinishFrame copies the pixel buffer to the window. Each instance keeps both font caches retained
 * for its lifetime.
 */
#include "graphics/windows/IGraphicsWin.h"

#include "IPlug/IGEditorDelegate.h"
#include "graphics/GraphicsBridge.h"
#include "graphics/IControl.h"
#include "graphics/windows/IGraphicsWinFileDropTarget.h"
#include "graphics/windows/WinFont.h"
#include "graphics/windows/WinUTF.h"

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <cmath>
#include <mutex>

namespace igraphics
{

namespace
{

// Open editor windows of the process; changed on the UI thread only.
int sWindowCount = 0;

// True when the system reports version 6.2 (Windows 8) or later; the constructor then chooses the
// vertical-blank thread over the timer.
bool SystemIsWindows8OrLater()
{
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  info.dwMajorVersion = 6;
  info.dwMinorVersion = 2;
  info.wServicePackMajor = 0;
  DWORDLONG mask = 0;
  mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
}

using GetDpiForWindowFunc = UINT(WINAPI*)(HWND);

GetDpiForWindowFunc DpiForWindow()
{
  // Looked up once at run time, so the module still loads where user32 lacks GetDpiForWindow;
  // there the pointer is null and WindowMonitorScale falls back to 1.
  static const GetDpiForWindowFunc sFunc = []
  {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<GetDpiForWindowFunc>(
                        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))
                  : nullptr;
  }();
  return sFunc;
}

// The signed low and high words of an lParam.
inline int LowWord(LPARAM l)
{
  // Cast through short so that coordinates left of or above the window, as during a capture, come
  // out negative instead of near 65535.
  return static_cast<short>(LOWORD(l));
}
inline int HighWord(LPARAM l)
{
  return static_cast<short>(HIWORD(l));
}

} // namespace

IGraphicsWin::IGraphicsWin(iplug::IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphicsCairo(dlg, w, h, fps, scale), mPID(GetCurrentProcessId()), mUseVBlankThread(SystemIsWindows8OrLater())
{
  InstallGraphicsBridge();
  // Both caches are locked in the same order here and in the destructor, memory before handle, so
  // the two paths cannot wait on each other.
  std::lock_guard memoryLock(WinFont::FontMemoryCache().Mutex());
  std::lock_guard handleLock(WinFont::FontHandleCache().Mutex());
  WinFont::FontMemoryCache().Retain();
  WinFont::FontHandleCache().Retain();
}

IGraphicsWin::~IGraphicsWin()
{
  {
    std::lock_guard memoryLock(WinFont::FontMemoryCache().Mutex());
    std::lock_guard handleLock(WinFont::FontHandleCache().Mutex());
    WinFont::FontMemoryCache().Release();
    WinFont::FontHandleCache().Release();
  }
  // CloseEditorWindow drops the controls itself when a window is open; the later call covers a
  // context whose window never opened.
  CloseEditorWindow();
  // Controls end their gestures while this platform layer is still whole.
  DropAllControls();
  mTouches.clear();
}

void IGraphicsWin::SetModuleHandle(void* module)
{
  mModule = module;
  if (module)
  {
    // Resources are then read from this module; with null, the store is detached from the context
    // before it is destroyed.
    mStore = std::make_unique<Win32ResourceStore>(module);
    SetResourceStore(mStore.get());
  }
  else
  {
    SetResourceStore(nullptr);
    mStore.reset();
  }
}

HINSTANCE IGraphicsWin::Instance() const
{
  // Without a module, the executable's own module is used.
  return mModule ? static_cast<HINSTANCE>(mModule) : GetModuleHandleW(nullptr);
}

int IGraphicsWin::OpenWindowCount()
{
  return sWindowCount;
}

bool IGraphicsWin::CountWindow(HINSTANCE instance)
{
  // Only the first window of the process registers the class; later windows are only counted and
  // report success.
  if (sWindowCount++ > 0)
    return true;
  WNDCLASSW wc{};
  wc.style = CS_DBLCLKS | CS_OWNDC;
  wc.lpfnWndProc = &IGraphicsWin::WndProc;
  wc.hInstance = instance;
  wc.lpszClassName = kWindowClassName;
  return RegisterClassW(&wc) != 0;
}

void IGraphicsWin::UncountWindow(HINSTANCE instance)
{
  // The guard keeps an unbalanced call from taking the count below zero; the class goes away with
  // the last window.
  if (sWindowCount > 0 && --sWindowCount == 0)
    UnregisterClassW(kWindowClassName, instance);
}

UINT IGraphicsWin::FrameTimerInterval(int fps)
{
  if (fps <= 0)
    return 15;
  // Example: 60 fps gives 1000 / 60 = 16 ms, which is below 20, so 15 is used; 30 fps gives 33 ms,
  // which is kept. Zero or negative rates also give 15.
  const UINT ms = static_cast<UINT>(1000 / fps);
  return ms < 20 ? 15 : ms;
}

float IGraphicsWin::ScaleForDpi(UINT dpi)
{
  if (dpi == 0 || dpi == USER_DEFAULT_SCREEN_DPI)
    return 1.f;
  // Rounded to whole scales: 144 dpi is 1.5 and becomes 2, and 120 dpi is 1.25 and becomes 1.
  return std::round(static_cast<float>(dpi) / static_cast<float>(USER_DEFAULT_SCREEN_DPI));
}

float IGraphicsWin::WindowMonitorScale(HWND window) const
{
  const GetDpiForWindowFunc f = DpiForWindow();
  return f ? ScaleForDpi(f(window)) : 1.f;
}

bool IGraphicsWin::TouchAvailable() const
{
  return (GetSystemMetrics(SM_DIGITIZER) & NID_MULTI_INPUT) != 0;
}

void IGraphicsWin::SetVBlankFunctions(const VBlankFunctions* functions)
{
  mVBlankOverride = functions != nullptr;
  // Without an override the set is reset to defaults; OnCreate hands the functions to the thread
  // only while mVBlankOverride is set.
  mVBlankFunctions = functions ? *functions : VBlankFunctions{};
}

// --- opening and closing ------------------------------------------------------------------------

HWND IGraphicsWin::OpenEditorWindow(HWND parent)
{
  mParent = parent;
  // The scale of the parent's monitor sizes the new window and is stored as the screen scale once
  // the surface is rebuilt.
  const float s = WindowMonitorScale(parent);

  int x = 0, y = 0;
  int w = static_cast<int>(s * static_cast<float>(WindowWidth()));
  int h = static_cast<int>(s * static_cast<float>(WindowHeight()));
  // Reopening an open editor keeps the old window's position, in the parent's client coordinates,
  // and its pixel size, then closes it before creating the new one.
  if (mWnd)
  {
    RECT r;
    GetWindowRect(mWnd, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(parent, &topLeft);
    x = topLeft.x;
    y = topLeft.y;
    w = r.right - r.left;
    h = r.bottom - r.top;
    CloseEditorWindow();
  }

  const HINSTANCE instance = Instance();
  // Counting registers the class for the first window, which CreateWindowExW needs; a failed
  // creation is uncounted below.
  CountWindow(instance);
  HWND wnd = CreateWindowExW(0, kWindowClassName, L"IPlug", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                             x, y, w, h, parent, nullptr, instance, this);
  // (WM_CREATE stored the window in mWnd already.)
  if (wnd)
  {
    mWnd = wnd;
    // OLE is balanced by OleUninitialize in CloseEditorWindow only when this call succeeded, as
    // mOleInitialized records.
    if (SUCCEEDED(OleInitialize(nullptr)))
    {
      mOleInitialized = true;
      mDropTarget = new IGraphicsWinFileDropTarget(*this, wnd);
      mDropTargetRegistered = SUCCEEDED(RegisterDragDrop(wnd, mDropTarget));
    }
    // The class has CS_OWNDC, so the window keeps one device context and the handle stays usable
    // for SwapBuffers after ReleaseDC.
    mOwnDC = GetDC(wnd);
    ReleaseDC(wnd, mOwnDC);

    RebuildSurface();
    StoreMonitorScale(s);
    GetDelegate()->ArrangeEditor(this);

    // Touch messages are registered only when enabled and the system reports a multi-input
    // digitizer.
    if (mEnableMultiTouch && TouchAvailable())
      RegisterTouchWindow(wnd, 0);
    MarkAllDirty();
  }
  else
  {
    mWnd = nullptr;
    UncountWindow(instance);
  }

  if (wnd && mEnableTooltips)
  {
    const INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    // The tooltip belongs to the editor window and subclasses it (TTF_SUBCLASS), so it sees the
    // mouse messages directly; its text starts empty and lines wrap at 250 pixels.
    mTooltip = CreateWindowExW(
        0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TTS_NOPREFIX | TTS_ALWAYSTIP,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, wnd, nullptr, instance, nullptr);
    if (mTooltip)
    {
      SetWindowPos(mTooltip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      TTTOOLINFOW ti{};
      ti.cbSize = sizeof(ti);
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = wnd;
      ti.uId = reinterpret_cast<UINT_PTR>(wnd);
      WCHAR empty[1] = {0};
      ti.lpszText = empty;
      SendMessageW(mTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
      SendMessageW(mTooltip, TTM_SETMAXTIPWIDTH, 0, 250);
    }
    else
      SetTooltipsOn(false);
  }

  if (wnd)
    GetDelegate()->OnEditorOpened();
  return wnd;
}

void IGraphicsWin::CloseEditorWindow()
{
  if (!mWnd)
    return;
  HWND wnd = mWnd;
  // Either a vertical-blank thread was started in OnCreate or a timer was set, never both, so only
  // one of them is torn down.
  if (mVBlank)
  {
    mVBlank->Stop(mVBlankStopWait);
    mVBlank.reset();
  }
  else
    KillTimer(wnd, kFrameTimerID);
  mVBlankNextAllowed = 0;

  // The text field is closed and the controls dropped while the window still exists; dropping
  // happens inside the drawing context.
  CloseTextField();
  EnterContext();
  DropAllControls();
  LeaveContext();

  if (mTooltip)
  {
    DestroyWindow(mTooltip);
    mTooltip = nullptr;
  }
  mTooltipShown = false;
  mTooltipIdx = -1;

  // Drops are revoked before the target is released, so OLE holds no pointer to a released target.
  if (mDropTargetRegistered)
    RevokeDragDrop(wnd);
  mDropTargetRegistered = false;
  if (mDropTarget)
  {
    mDropTarget->Release();
    mDropTarget = nullptr;
  }
  if (mOleInitialized)
    OleUninitialize();
  mOleInitialized = false;

  // No message of the dying window reaches this context any more.
  SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
  mWnd = nullptr;
  mOwnDC = nullptr;
  DestroyWindow(wnd);
  // Uncounted last, so the class is unregistered only after its window has been destroyed.
  UncountWindow(Instance());
}

// --- sizing ---------------------------------------------------------------------------------------

void IGraphicsWin::ResizeHostWindow(bool parentAlreadyResized)
{
  if (!mWnd)
    return;
  RECT editor;
  GetWindowRect(mWnd, &editor);
  // The difference between the wanted pixel size and the current one; both are 0 when nothing
  // changed, and nothing is resized.
  const int dw = static_cast<int>(static_cast<float>(WindowWidth()) * ScreenScale()) - (editor.right - editor.left);
  const int dh = static_cast<int>(static_cast<float>(WindowHeight()) * ScreenScale()) - (editor.bottom - editor.top);

  // Only plain child windows pass growth on to their parent, so a top-level window or an MDI child
  // stops the chain.
  auto plainChild = [](HWND w)
  { return w && (GetWindowLongW(w, GWL_STYLE) & WS_CHILD) && !(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_MDICHILD); };
  HWND parent = plainChild(mWnd) ? GetParent(mWnd) : nullptr;
  HWND grandparent = plainChild(parent) ? GetParent(parent) : nullptr;

  if (dw == 0 && dh == 0)
    return;
  constexpr UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  // Every window in the chain grows by the same difference and keeps its position and z-order.
  auto grow = [&](HWND w)
  {
    RECT r;
    GetWindowRect(w, &r);
    SetWindowPos(w, nullptr, 0, 0, r.right - r.left + dw, r.bottom - r.top + dh, flags);
  };
  grow(mWnd);
  if (!parentAlreadyResized)
  {
    if (parent)
      grow(parent);
    if (grandparent)
      grow(grandparent);
  }
}

// --- frame tick and painting ------------------------------------------------------------------

void IGraphicsWin::OnFrameTick(std::int32_t count)
{
  if (!mWnd)
    return;
  if (mVBlank)
  {
    // A tick is skipped while the counter is still before mVBlankNextAllowed, and a tick whose
    // count is not the current counter is dropped, so queued older ticks do not paint twice.
    const std::int32_t now = mVBlank->Counter();
    // (Differences, not comparisons, so the counter may wrap.)
    if (mVBlankNextAllowed != 0 &&
        static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(mVBlankNextAllowed)) < 0)
      return;
    mVBlankNextAllowed = 0;
    if (count != now)
      return;
  }

  // State 3 asks to cancel and state 4 to commit the open field; any other non-zero state falls
  // back to 0. A tick that handled the field paints nothing.
  if (mTextField && mTextEntryState != 0)
  {
    if (mTextEntryState == 3)
    {
      CloseTextField();
      DismissTextField();
    }
    else if (mTextEntryState == 4)
    {
      // Read at its real length (the field is limited to what the control asked for).
      const int length = GetWindowTextLengthW(mTextField);
      std::vector<WCHAR> text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, 0);
      GetWindowTextW(mTextField, text.data(), length + 1);
      const std::string utf8 = ToUTF8(text.data());
      CloseTextField();
      ApplyTextFieldResult(utf8.c_str());
    }
    else
      mTextEntryState = 0;
    return;
  }

  // The scale is rechecked only while no window has the mouse capture, so a drag is not rescaled
  // partway through.
  if (!GetCapture())
  {
    const float scale = WindowMonitorScale(mWnd);
    if (scale != ScreenScale())
      StoreMonitorScale(scale);
  }

  IBoundsList rects;
  if (!CollectDirtyRegions(rects))
    return;
  MarkAllClean();
  const float p = PixelScale();
  for (const IBounds& r : rects)
  {
    // Rounded outward to whole pixels: at pixel scale 1.5, a rectangle from 10.2 to 20.5 becomes
    // floor(15.3) = 15 to ceil(30.75) = 31, so every touched pixel is covered.
    const RECT pr{static_cast<LONG>(std::floor(r.L * p)), static_cast<LONG>(std::floor(r.T * p)),
                  static_cast<LONG>(std::ceil(r.R * p)), static_cast<LONG>(std::ceil(r.B * p))};
    InvalidateRect(mWnd, &pr, FALSE);
  }
  if (mTextField)
  {
    // Not painted over: the field draws itself.
    const RECT field{static_cast<LONG>(mEditRECT.L * p), static_cast<LONG>(mEditRECT.T * p),
                     static_cast<LONG>(mEditRECT.R * p) + 1, static_cast<LONG>(mEditRECT.B * p) + 1};
    ValidateRect(mWnd, &field);
    UpdateWindow(mWnd);
    // State 2 records that the frame around the field was painted; the early return skips the
    // vertical-blank bookkeeping.
    mTextEntryState = 2;
    return;
  }
  // If the counter moved while UpdateWindow painted, the paint overran a blank, so the next
  // blank's tick is skipped as well.
  const std::int32_t before = mVBlank ? mVBlank->Counter() : 0;
  UpdateWindow(mWnd);
  if (mVBlank && mVBlank->Counter() != before)
    mVBlankNextAllowed = mVBlank->Counter() + 1;
}

void IGraphicsWin::OnPaint()
{
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const int type = GetUpdateRgn(mWnd, region, FALSE);
  if (type == SIMPLEREGION || type == COMPLEXREGION)
  {
    mPaintRects.clear();
    // GetRegionData returns 0 when the region does not fit in 1024 bytes, and the region's
    // bounding box is painted instead.
    alignas(RGNDATA) char data[1024];
    if (type == COMPLEXREGION && GetRegionData(region, sizeof(data), reinterpret_cast<RGNDATA*>(data)) != 0)
    {
      const auto* rgn = reinterpret_cast<const RGNDATA*>(data);
      const auto* r = reinterpret_cast<const RECT*>(rgn->Buffer);
      mPaintRects.assign(r, r + rgn->rdh.nCount);
    }
    else
    {
      RECT box;
      GetRgnBox(region, &box);
      mPaintRects.push_back(box);
    }

    const float p = PixelScale();
    IBoundsList list;
    // Pixels are turned back into editor units and rounded outward: at scale 2, pixels 15 to 31
    // become 7 to 16.
    for (const RECT& r : mPaintRects)
      list.Add({std::floor(static_cast<float>(r.left) / p), std::floor(static_cast<float>(r.top) / p),
                std::ceil(static_cast<float>(r.right) / p), std::ceil(static_cast<float>(r.bottom) / p)});

    EnterContext();
    PaintRegions(list);
    SwapBuffers(mOwnDC);
    LeaveContext();
    mPaintRects.clear();
  }
  // The window is validated even when the region was empty, so Windows does not send WM_PAINT
  // again for the same area.
  ValidateRect(mWnd, nullptr);
  DeleteObject(region);
}

void IGraphicsWin::FinishFrame()
{
  IGraphicsCairo::FinishFrame();
  const CairoPixelBuffer& buffer = PixelBuffer();
  if (!mWnd || !buffer.Pixels())
    return;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(mWnd, &ps);
  if (dc)
  {
    const auto* info = reinterpret_cast<const BITMAPINFO*>(buffer.Data());
    auto present = [&](const RECT& r)
    {
      // Each rectangle is clipped to the buffer, and an empty result is skipped.
      const int left = std::max<int>(r.left, 0);
      const int top = std::max<int>(r.top, 0);
      const int right = std::min<int>(r.right, buffer.Width());
      const int bottom = std::min<int>(r.bottom, buffer.Height());
      // StretchDIBits measures the source rectangle from the bottom row even for a top-down
      // bitmap (as Windows does), hence the flipped source y.
      const int w = right - left, h = bottom - top;
      if (w > 0 && h > 0)
        StretchDIBits(dc, left, top, w, h, left, buffer.Height() - bottom, w, h, buffer.Pixels(), info, DIB_RGB_COLORS,
                      SRCCOPY);
    };
    // With no recorded rectangles, the whole buffer is copied.
    if (mPaintRects.empty())
      present({0, 0, buffer.Width(), buffer.Height()});
    for (const RECT& r : mPaintRects)
      present(r);
  }
  EndPaint(mWnd, &ps);
}

// --- messages -------------------------------------------------------------------------------------

bool IGraphicsWin::IsButtonPress(UINT msg)
{
  switch (msg)
  {
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDBLCLK:
    return true;
  default:
    return false;
  }
}

void IGraphicsWin::OnCreate(HWND hWnd)
{
  mWnd = hWnd;
  if (mUseVBlankThread)
  {
    mVBlankNextAllowed = 0;
    mVBlank = VBlankThread::Start(hWnd, mVBlankOverride ? &mVBlankFunctions : nullptr);
  }
  if (!mVBlank)
    SetTimer(hWnd, kFrameTimerID, FrameTimerInterval(FrameRate()), nullptr);
  SetFocus(hWnd);
  DragAcceptFiles(hWnd, TRUE);
}

LRESULT CALLBACK IGraphicsWin::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  if (msg == WM_CREATE)
  {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<IGraphicsWin*>(cs->lpCreateParams);
    // Stored while CreateWindowExW is still running, so messages sent during creation already find
    // this object.
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    if (self)
      self->OnCreate(hWnd);
    return 0;
  }
  auto* self = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  // Messages for a window that is not this context's current mWnd, such as one being closed, go to
  // the default procedure.
  if (!self || hWnd != self->mWnd)
    return DefWindowProcW(hWnd, msg, wParam, lParam);
  return self->HandleMessage(hWnd, msg, wParam, lParam);
}

LRESULT IGraphicsWin::HandleMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  if (mTextField && msg != WM_CTLCOLOREDIT)
  {
    // A click on the editor outside the open field cancels the entry, whether or not a frame
    // tick has run since it opened (ticks move the state on from 1), unless Return or a lost
    // focus has already committed it. The click itself reaches no control.
    if (IsButtonPress(msg))
    {
      HideTooltip();
      if (mTextEntryState != 4)
        mTextEntryState = 3;
      return 0;
    }
    // While the field has the focus all else waits, except the field's colours (without them
    // the field would show the style's colours only unfocused).
    if (mTextEntryState == 1)
      return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
  switch (msg)
  {
  // Focus changes and background erasing are swallowed; every pixel comes from OnPaint.
  case WM_SETFOCUS:
  case WM_KILLFOCUS:
  case WM_ERASEBKGND:
    return 0;
  case WM_PAINT:
    OnPaint();
    return 0;
  case WM_CLOSE:
    CloseEditorWindow();
    return 0;
  case WM_SETCURSOR:
    SetPointerShape(CursorKind());
    return 0;
  case WM_GETDLGCODE:
    // Lets every key, Tab and the arrows included, reach the editor when it sits in a dialog.
    return DLGC_WANTALLKEYS;
  case WM_TIMER:
    if (wParam == kFrameTimerID)
      OnFrameTick(0);
    return 0;
  case VBlankThread::kTickMessage:
    // The vertical-blank counter of the tick travels in wParam.
    OnFrameTick(static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam)));
    return 0;
  case WM_KEYDOWN:
  case WM_KEYUP:
    return OnKey(hWnd, msg, wParam, lParam);
  case WM_CTLCOLOREDIT:
  {
    if (!mTextField)
      return DefWindowProcW(hWnd, msg, wParam, lParam);
    auto dc = reinterpret_cast<HDC>(wParam);
    const IRgba& bg = mEditStyle.mTextEntryBGColor;
    const IRgba& fg = mEditStyle.mTextEntryFGColor;
    SetBkColor(dc, RGB(bg.R, bg.G, bg.B));
    SetDCBrushColor(dc, RGB(bg.R, bg.G, bg.B));
    SetTextColor(dc, RGB(fg.R, fg.G, fg.B));
    SetBkMode(dc, OPAQUE);
    // DC_BRUSH paints with the colour set by SetDCBrushColor, so no brush is created for each
    // message.
    return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
  }
  case WM_MOUSEMOVE:
    return OnMouseMove(lParam, wParam);
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
    return OnButtonDown(msg, lParam, wParam);
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
    return OnButtonUp(lParam, wParam);
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDBLCLK:
    return OnDoubleClickMessage(msg, lParam, wParam);
  case WM_MOUSEWHEEL:
    return OnWheelMessage(lParam, wParam);
  case WM_DROPFILES:
    OnDropFiles(reinterpret_cast<HDROP>(wParam));
    return 0;
  case WM_TOUCH:
    return OnTouch(wParam, lParam);
  case WM_MOUSEHOVER:
    ClassifyPointer();
    OnMouseHover();
    return 0;
  case WM_MOUSELEAVE:
    ClassifyPointer();
    HideTooltip();
    OnHoverEnd();
    return 0;
  default:
    return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

// --- platform fonts -------------------------------------------------------------------------

PlatformFontPtr IGraphicsWin::LoadPlatformFont(const char* fontID, const char* fileNameOrResource)
{
  return WinFont::Load(fontID, fileNameOrResource, ResourceStore());
}

PlatformFontPtr IGraphicsWin::LoadPlatformFont(const char* /*fontID*/, const char* familyName, int style)
{
  return WinFont::LoadInstalled(familyName, style);
}

void IGraphicsWin::CachePlatformFont(const char* fontID, PlatformFont& font)
{
  auto& cache = WinFont::FontHandleCache();
  std::lock_guard lock(cache.Mutex());
  // A font already cached under this id at scale 1 is left as it is.
  if (cache.Find(fontID, 1.0))
    return;
  LOGFONTW lf{};
  if (!GetObjectW(static_cast<HFONT>(font.GetDescriptor()), sizeof(lf), &lf))
    return;
  // A separate HFONT is built from the same LOGFONT, so the cache owns a handle of its own.
  if (HFONT copy = CreateFontIndirectW(&lf))
    cache.Add(std::make_unique<FontGDIHandle>(copy), fontID, 1.0);
}

} // namespace igraphics
