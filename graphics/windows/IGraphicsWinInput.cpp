// Pointer, cursor, tooltip and native menu of the Windows editor.
#include "graphics/windows/IGraphicsWin.h"

#include "graphics/windows/WinUTF.h"

#include <commctrl.h>

#include <cmath>

namespace igraphics
{

namespace
{

// The system cursor of each kind (IDC_ARROW ... IDC_HELP).
constexpr WORD kCursorIDs[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                               32644, 32645, 32646, 32648, 32649, 32650, 32651};

} // namespace

void IGraphicsWin::GetPointerPosition(float& x, float& y) const
{
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(mWnd, &p);
  x = static_cast<float>(p.x) / PixelScale();
  y = static_cast<float>(p.y) / PixelScale();
}

void IGraphicsWin::SetPointerHidden(bool hide, bool lock)
{
  if (CursorHidden() == hide)
    return;
  if (hide)
  {
    mHiddenX = mLastX;
    mHiddenY = mLastY;
    ShowCursor(FALSE);
    mCursorLock = lock && !mPenOrTouch;
  }
  else
  {
    if (mCursorLock)
      WarpPointer(mHiddenX, mHiddenY);
    ShowCursor(TRUE);
    mCursorLock = false;
  }
  IGraphics::SetPointerHidden(hide, lock);
}

void IGraphicsWin::WarpPointer(float x, float y)
{
  if (mPenOrTouch || !mWnd)
    return;
  const float scale = PixelScale();
  POINT p{static_cast<LONG>(std::lround(x * scale)), static_cast<LONG>(std::lround(y * scale))};
  ClientToScreen(mWnd, &p);
  if (!SetCursorPos(p.x, p.y))
    return;
  GetCursorPos(&p);
  ScreenToClient(mWnd, &p);
  mLastX = mHiddenX = static_cast<float>(p.x) / scale;
  mLastY = mHiddenY = static_cast<float>(p.y) / scale;
}

int IGraphicsWin::SetPointerShape(int kind)
{
  const bool known = kind >= 0 && kind < static_cast<int>(std::size(kCursorIDs));
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(kCursorIDs[known ? kind : 0])));
  return IGraphics::SetPointerShape(kind);
}

// --- tooltips -------------------------------------------------------------------------------------

void IGraphicsWin::SetTooltipText(const WCHAR* text)
{
  if (!mTooltip)
    return;
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = mWnd;
  ti.uId = reinterpret_cast<UINT_PTR>(mWnd);
  ti.lpszText = const_cast<WCHAR*>(text);
  SendMessageW(mTooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void IGraphicsWin::ShowTooltip(const char* text, float /*x*/, float /*y*/)
{
  if (!mTooltip)
    return;
  SetTooltipText(ToWide(text ? text : "").data());
  mTooltipShown = true;
}

void IGraphicsWin::HideTooltip()
{
  if (!mTooltipShown)
    return;
  SetTooltipText(L"");
  mTooltipShown = false;
}

// --- native popup menu ----------------------------------------------------------------------------

IPopupMenu* IGraphicsWin::OpenNativeMenu(IPopupMenu& menu, const IBounds& bounds, bool /*isAsync*/)
{
  menu.SetChosenItemIdx(-1);
  if (!mWnd)
    return &menu;
  HMENU popup = CreatePopupMenu();
  // Items take the ids 0 .. n-1 (this menu has no submenus to number after it).
  for (int i = 0; i < menu.NItems(); ++i)
  {
    const IPopupMenu::Item& item = menu.GetItem(i);
    std::string text;
    for (char c : item.mText)
    {
      text += c;
      if (c == '&')
        text += '&'; // shown, not an accelerator
    }
    UINT flags = MF_STRING;
    if (item.mFlags & 1)
      flags |= MF_GRAYED;
    if (item.mFlags & 2)
      flags |= MF_DISABLED;
    if (item.mFlags & IPopupMenu::kItemChecked)
      flags |= MF_CHECKED;
    AppendMenuW(popup, flags, static_cast<UINT_PTR>(i), ToWide(text).data());
  }

  const float scale = PixelScale();
  POINT at{static_cast<LONG>(bounds.L * scale), static_cast<LONG>(bounds.B * scale)};
  ClientToScreen(mWnd, &at);
  if (TrackPopupMenu(popup, 0, at.x, at.y, 0, mWnd, nullptr))
  {
    MSG msg;
    if (PeekMessageA(&msg, mWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) && HIWORD(msg.wParam) == 0)
      menu.SetChosenItemIdx(LOWORD(msg.wParam));
  }
  DestroyMenu(popup);
  InvalidateRect(mWnd, nullptr, FALSE);
  return &menu;
}

} // namespace igraphics
