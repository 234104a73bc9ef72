// Pointer, cursor, tooltip and native menu of the Windows editor.
#include "graphics/windows/IGraphicsWin.h"

#include "graphics/windows/DragAndDropHelpers.h"
#include "graphics/windows/WinUTF.h"

#include "graphics/IControl.h"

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

// Reads the cursor at call time, not from the last message, so it works outside pointer messages
// too.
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
  // Repeated calls with the same state return early, which keeps ShowCursor's display counter
  // balanced, since each call raises or lowers it by one.
  if (CursorHidden() == hide)
    return;
  if (hide)
  {
    // The last pointer event's position becomes the point that a locked cursor is pinned to and
    // warped back to on show.
    mHiddenX = mLastX;
    mHiddenY = mLastY;
    ShowCursor(FALSE);
    mCursorLock = lock && !mPenOrTouch;
  }
  else
  {
    // Warping back before showing makes a locked drag end with the cursor where it was hidden.
    if (mCursorLock)
      WarpPointer(mHiddenX, mHiddenY);
    ShowCursor(TRUE);
    mCursorLock = false;
  }
  IGraphics::SetPointerHidden(hide, lock);
}

void IGraphicsWin::WarpPointer(float x, float y)
{
  // Pen and touch have no cursor to move, and without a window there is no client origin.
  if (mPenOrTouch || !mWnd)
    return;
  const float scale = PixelScale();
  // Editor units become client pixels, rounded. For example, x 10.4 at scale 1.5 gives 15.6, which
  // rounds to 16.
  POINT p{static_cast<LONG>(std::lround(x * scale)), static_cast<LONG>(std::lround(y * scale))};
  ClientToScreen(mWnd, &p);
  if (!SetCursorPos(p.x, p.y))
    return;
  // Reading the position back records where the cursor actually landed, so the next drag delta is
  // measured from there.
  GetCursorPos(&p);
  ScreenToClient(mWnd, &p);
  mLastX = mHiddenX = static_cast<float>(p.x) / scale;
  mLastY = mHiddenY = static_cast<float>(p.y) / scale;
}

int IGraphicsWin::SetPointerShape(int kind)
{
  // Kinds outside the table get entry 0. The base call stores the kind and returns the previous
  // one.
  const bool known = kind >= 0 && kind < static_cast<int>(std::size(kCursorIDs));
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(kCursorIDs[known ? kind : 0])));
  return IGraphics::SetPointerShape(kind);
}

// --- pointer messages ----------------------------------------------------------------------------

bool IGraphicsWin::ClassifyPointer()
{
  // Mouse messages synthesised from pen or touch carry the signature in their extra info, with the
  // low byte varying. Such pointers never lock the cursor.
  mPenOrTouch = (static_cast<LPARAM>(GetMessageExtraInfo()) & kPenOrTouchMask) == kPenOrTouchSignature;
  if (mPenOrTouch)
    mCursorLock = false;
  return mPenOrTouch;
}

IMouseState IGraphicsWin::PointerAt(LPARAM lParam, WPARAM keys)
{
  IMouseState s;
  const float scale = PixelScale();
  // Client coordinates are signed 16-bit values, negative while captured left of or above the
  // window, hence the short casts before scaling.
  s.x = static_cast<float>(static_cast<short>(LOWORD(lParam))) / scale;
  s.y = static_cast<float>(static_cast<short>(HIWORD(lParam))) / scale;
  s.ms.L = (keys & MK_LBUTTON) != 0;
  s.ms.R = (keys & MK_RBUTTON) != 0;
  s.ms.S = (keys & MK_SHIFT) != 0;
  s.ms.C = (keys & MK_CONTROL) != 0;
  // The MK_ flags carry no Alt state, so Alt is read from the keyboard at this moment.
  s.ms.A = (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
  mLastX = s.x;
  mLastY = s.y;
  return s;
}

bool IGraphicsWin::StartsPress(UINT msg, WPARAM wParam)
{
  // The middle button works no control: its press would start a capture and a gesture that its
  // release never ends.
  WPARAM button = 0;
  // For example, WM_RBUTTONDOWN with wParam MK_LBUTTON|MK_RBUTTON gives button MK_RBUTTON. The
  // mask then leaves MK_LBUTTON set, so the result is false and no new press starts.
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)
    button = MK_LBUTTON;
  else if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK)
    button = MK_RBUTTON;
  // A button pressed while the other is held belongs to the press already running.
  return button != 0 && !(wParam & kPressButtons & ~button);
}

LRESULT IGraphicsWin::OnButtonDown(UINT msg, LPARAM lParam, WPARAM wParam)
{
  // Presses synthesised from pen or touch are dropped here.
  if (ClassifyPointer())
    return 0;
  // The tooltip is hidden on every left or right press that is not from pen or touch, even one
  // that starts no press.
  HideTooltip();
  if (!StartsPress(msg, wParam))
    return 0;
  const IMouseState point = PointerAt(lParam, wParam);
  // Focus lets key messages reach the editor. Capture keeps moves and the release arriving while
  // the pointer is outside the window.
  SetFocus(mWnd);
  SetCapture(mWnd);
  OnPointerDown({point});
  return 0;
}

LRESULT IGraphicsWin::OnButtonUp(LPARAM lParam, WPARAM wParam)
{
  // The message is classified even for releases, so mPenOrTouch follows the latest message.
  // Releases are not filtered by it.
  ClassifyPointer();
  // The press ends with the last of its buttons (wParam holds those still down).
  if (wParam & kPressButtons)
    return 0;
  const IMouseState point = PointerAt(lParam, wParam);
  ReleaseCapture();
  OnPointerUp({point});
  return 0;
}

LRESULT IGraphicsWin::OnDoubleClickMessage(UINT msg, LPARAM lParam, WPARAM wParam)
{
  // Double clicks follow the same press rule. Capture is taken only when the context handled the
  // double click, so that the later release ends it.
  if (ClassifyPointer() || !StartsPress(msg, wParam))
    return 0;
  const IMouseState point = PointerAt(lParam, wParam);
  if (OnDoubleClick(point.x, point.y, point.ms))
    SetCapture(mWnd);
  return 0;
}

LRESULT IGraphicsWin::OnMouseMove(LPARAM lParam, WPARAM wParam)
{
  if (ClassifyPointer())
    return 0;
  // These are saved before PointerAt overwrites them, so the drag delta can be taken.
  const float previousX = mLastX, previousY = mLastY;
  IMouseState point = PointerAt(lParam, wParam);
  // Drags need both a held press button and the capture taken by OnButtonDown or a handled double
  // click.
  if ((wParam & kPressButtons) && GetCapture() == mWnd)
  {
    // Moves are swallowed while a control is in text entry.
    if (ControlInTextEntry())
      return 0;
    point.dX = point.x - previousX;
    point.dY = point.y - previousY;
    // A move with zero delta sends no drag. This includes the move that lands on the pinned point
    // after a warp back.
    if (point.dX != 0.f || point.dY != 0.f)
    {
      OnPointerDrag({point});
      // Pinning returns the cursor to the hidden point after each drag step, so later steps keep
      // producing deltas from the same place.
      if (mCursorLock)
        WarpPointer(mHiddenX, mHiddenY);
    }
  }
  else if (!(wParam & kPressButtons))
  {
    // When OnHover returns true, leave tracking is renewed. Hover tracking is added only when the
    // control under the pointer changed to one with a valid index; the system hover message then
    // lets OnMouseHover show its tooltip.
    if (OnHover(point.x, point.y, point.ms))
    {
      TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, mWnd, HOVER_DEFAULT};
      if (TooltipsEnabled() && MouseOverIndex() != mTooltipIdx)
      {
        if (MouseOverIndex() >= 0)
          tme.dwFlags |= TME_HOVER;
        mTooltipIdx = MouseOverIndex();
        HideTooltip();
      }
      TrackMouseEvent(&tme);
    }
  }
  return 0;
}

LRESULT IGraphicsWin::OnWheelMessage(LPARAM lParam, WPARAM wParam)
{
  // While a text field is open, the wheel reaches no control and only sets the entry state to 3.
  if (mTextField)
  {
    mTextEntryState = 3;
    return 0;
  }
  RECT r;
  GetWindowRect(mWnd, &r);
  const float scale = PixelScale();
  IMouseKeys keys;
  const WORD held = LOWORD(wParam);
  keys.L = (held & MK_LBUTTON) != 0;
  keys.R = (held & MK_RBUTTON) != 0;
  keys.S = (held & MK_SHIFT) != 0;
  keys.C = (held & MK_CONTROL) != 0;
  keys.A = (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
  // Wheel positions arrive in screen pixels, so the window rectangle's corner is subtracted before
  // scaling.
  const float x = static_cast<float>(static_cast<short>(LOWORD(lParam)) - r.left) / scale;
  const float y = static_cast<float>(static_cast<short>(HIWORD(lParam)) - r.top) / scale;
  // Whole notches: a high-resolution wheel's smaller steps count as none.
  const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
  // For example, a delta of 240 gives 2 notches, 60 gives 0, and -120 gives -1.
  OnWheel(x, y, keys, static_cast<float>(notches));
  return 0;
}

LRESULT IGraphicsWin::OnKey(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(mWnd, &p);
  BYTE state[256] = {};
  GetKeyboardState(state);
  WORD chars[2] = {};
  // The scan code comes from bits 16 to 23 of lParam. ToAscii returns 0 for no character, 1 for
  // one character, and 2 or a negative value for dead-key cases. Only 0 and 1 reach the controls.
  const int n = ToAscii(static_cast<UINT>(wParam), (static_cast<UINT>(lParam) >> 16) & 0xFF, state, chars, 0);
  if (n == 0 || n == 1)
  {
    IKeyPress key;
    key.VK = static_cast<int>(wParam);
    if (n == 1)
    {
      // The character in the ANSI code page, as UTF-8.
      const char ansi = static_cast<char>(chars[0] & 0xFF);
      WCHAR wide[2] = {};
      if (MultiByteToWideChar(CP_ACP, 0, &ansi, 1, wide, 1) == 1)
        WideCharToMultiByte(CP_UTF8, 0, wide, 1, key.utf8, sizeof(key.utf8) - 1, nullptr, nullptr);
    }
    // GetKeyState gives the modifier state as of this message.
    key.S = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    key.C = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    key.A = (GetKeyState(VK_MENU) & 0x8000) != 0;
    const float scale = PixelScale();
    const float x = static_cast<float>(p.x) / scale, y = static_cast<float>(p.y) / scale;
    const bool handled = msg == WM_KEYDOWN ? OnKeyDown(x, y, key) : OnKeyUp(x, y, key);
    if (handled)
      return 0;
  }
  // The host's shortcuts: its top-level window hears what the editor did not take.
  SendMessageW(GetAncestor(hWnd, GA_ROOT), msg, wParam, lParam);
  // Unhandled keys still go to the default procedure after the host's window has seen them.
  return DefWindowProcW(hWnd, msg, wParam, lParam);
}

void IGraphicsWin::OnMouseHover()
{
  // Only an index stored by OnMouseMove shows a tip, placed with the last pointer position.
  if (mTooltipIdx < 0)
    return;
  if (IControl* control = ControlAt(mTooltipIdx))
    ShowTooltip(control->Tooltip().c_str(), mLastX, mLastY);
}

void IGraphicsWin::OnDropFiles(HDROP drop)
{
  // Every path at its real length (no fixed buffer cuts a long one).
  const std::vector<std::string> paths = DroppedPaths(drop);
  POINT p{};
  // DragQueryPoint gives client pixels of the drop window.
  DragQueryPoint(drop, &p);
  const float scale = PixelScale();
  DeliverDroppedPaths(paths, static_cast<float>(p.x) / scale, static_cast<float>(p.y) / scale);
  // The handle is freed only after the paths were copied out and delivered.
  DragFinish(drop);
}

bool IGraphicsWin::ReadTouchInputs(HTOUCHINPUT touches, UINT n, TOUCHINPUT* out)
{
  return GetTouchInputInfo(touches, n, out, sizeof(TOUCHINPUT)) != FALSE;
}

LRESULT IGraphicsWin::OnTouch(WPARAM wParam, LPARAM lParam)
{
  const UINT n = LOWORD(wParam);
  auto touches = reinterpret_cast<HTOUCHINPUT>(lParam);
  std::vector<TOUCHINPUT> inputs(n);
  // With no touches nothing is read, but the handle is still closed below.
  if (n > 0 && ReadTouchInputs(touches, n, inputs.data()))
  {
    const float scale = PixelScale();
    IMouseStateList downs, ups, moves;
    for (const TOUCHINPUT& t : inputs)
    {
      // Hundredths of a screen pixel.
      POINT p{t.x / 100, t.y / 100};
      // For example, t.x 123456 gives screen x 1234, with the fraction dropped, before conversion
      // to client pixels.
      ScreenToClient(mWnd, &p);
      IMouseState s;
      s.x = static_cast<float>(p.x) / scale;
      s.y = static_cast<float>(p.y) / scale;
      s.ms.touchID = static_cast<std::int64_t>(t.dwID);
      // The radius is the contact width when the device reports a contact area, otherwise 0.
      s.ms.touchRadius = (t.dwMask & TOUCHINPUTMASKF_CONTACTAREA) ? static_cast<float>(t.cxContact) : 0.f;
      if (t.dwFlags & TOUCHEVENTF_DOWN)
      {
        downs.push_back(s);
        // Each down stores its touch so later moves can compute deltas from it.
        mTouches[s.ms.touchID] = s;
      }
      else if (t.dwFlags & TOUCHEVENTF_UP)
      {
        // An up forgets the touch, so a reused id starts fresh.
        mTouches.erase(s.ms.touchID);
        ups.push_back(s);
      }
      else if (t.dwFlags & TOUCHEVENTF_MOVE)
      {
        // A move without a down seen for it starts its entry here (no delta).
        const auto known = mTouches.find(s.ms.touchID);
        if (known != mTouches.end())
        {
          s.dX = s.x - known->second.x;
          s.dY = s.y - known->second.y;
        }
        moves.push_back(s);
        mTouches[s.ms.touchID] = s;
      }
    }
    // The downs, ups and moves of one message go out as three lists, in that order.
    if (!downs.empty())
      OnPointerDown(downs);
    if (!ups.empty())
      OnPointerUp(ups);
    if (!moves.empty())
      OnPointerDrag(moves);
  }
  // The handle is closed whether or not it was read.
  CloseTouchInputHandle(touches);
  return 0;
}

// --- tooltips -------------------------------------------------------------------------------------

void IGraphicsWin::SetTooltipText(const WCHAR* text)
{
  if (!mTooltip)
    return;
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = mWnd;
  // The tool is addressed by the editor window as both its owner and its id.
  ti.uId = reinterpret_cast<UINT_PTR>(mWnd);
  ti.lpszText = const_cast<WCHAR*>(text);
  SendMessageW(mTooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void IGraphicsWin::ShowTooltip(const char* text, float /*x*/, float /*y*/)
{
  if (!mTooltip)
    return;
  // The temporary wide string lives until the end of the statement, so its data stays valid during
  // the send.
  SetTooltipText(ToWide(text ? text : "").data());
  mTooltipShown = true;
}

void IGraphicsWin::HideTooltip()
{
  // Hiding clears the text only when a tip is marked shown.
  if (!mTooltipShown)
    return;
  SetTooltipText(L"");
  mTooltipShown = false;
}

// --- native popup menu ----------------------------------------------------------------------------

IPopupMenu* IGraphicsWin::OpenNativeMenu(IPopupMenu& menu, const IBounds& bounds, bool /*isAsync*/)
{
  // Starting at -1 means a missing window, a failed menu or a dismissal all report no choice.
  menu.SetChosenItemIdx(-1);
  if (!mWnd)
    return &menu;
  HMENU popup = CreatePopupMenu();
  // Items take the ids 0 .. n-1 (this menu has no submenus to number after it).
  for (int i = 0; i < menu.NItems(); ++i)
  {
    const IPopupMenu::Item& item = menu.GetItem(i);
    std::string text;
    // Each & is doubled so text such as "A&B" shows as typed instead of underlining B.
    for (char c : item.mText)
    {
      text += c;
      if (c == '&')
        text += '&'; // shown, not an accelerator
    }
    UINT flags = MF_STRING;
    // Item flag bit 1 maps to greyed, bit 2 to disabled, and the checked flag to a tick.
    if (item.mFlags & 1)
      flags |= MF_GRAYED;
    if (item.mFlags & 2)
      flags |= MF_DISABLED;
    if (item.mFlags & IPopupMenu::kItemChecked)
      flags |= MF_CHECKED;
    AppendMenuW(popup, flags, static_cast<UINT_PTR>(i), ToWide(text).data());
  }

  const float scale = PixelScale();
  // The bottom-left corner of bounds, in client pixels truncated toward zero, becomes the menu's
  // anchor.
  POINT at{static_cast<LONG>(bounds.L * scale), static_cast<LONG>(bounds.B * scale)};
  ClientToScreen(mWnd, &at);
  // Without TPM_RETURNCMD the choice is posted as WM_COMMAND with the item index in the low word
  // and 0 in the high word for a menu. The message is taken from the queue so the window never
  // handles it.
  if (TrackPopupMenu(popup, 0, at.x, at.y, 0, mWnd, nullptr))
  {
    MSG msg;
    if (PeekMessageA(&msg, mWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) && HIWORD(msg.wParam) == 0)
      menu.SetChosenItemIdx(LOWORD(msg.wParam));
  }
  DestroyMenu(popup);
  // The whole window is repainted once the menu has closed.
  InvalidateRect(mWnd, nullptr, FALSE);
  return &menu;
}

} // namespace igraphics
