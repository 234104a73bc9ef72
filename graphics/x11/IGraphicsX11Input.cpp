// Pointer, keys and cursor of the X11 editor.
#include "graphics/x11/IGraphicsX11.h"
#include "graphics/x11/TextEditBuffer.h"

#include <X11/Xlib.h>

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace igraphics
{
namespace
{
// The font cursor of each kind (arrow ... help).
constexpr unsigned kCursorShapes[] = {XC_left_ptr,
                                      XC_xterm,
                                      XC_watch,
                                      XC_crosshair,
                                      XC_sb_up_arrow,
                                      XC_bottom_right_corner,
                                      XC_bottom_left_corner,
                                      XC_sb_h_double_arrow,
                                      XC_sb_v_double_arrow,
                                      XC_fleur,
                                      XC_X_cursor,
                                      XC_hand2,
                                      XC_watch,
                                      XC_question_arrow};
// CursorForKind clamps the kind to 0..kCursorHelp and then indexes this table, so the assert makes
// a table one entry short fail to compile instead of being read past its end.
static_assert(std::size(kCursorShapes) == kCursorHelp + 1);

// Xlib's button numbers, which mPressedButton holds; 4 and 5 are wheel notches and are handled
// separately in OnButtonPress.
constexpr unsigned kLeft = Button1, kMiddle = Button2, kRight = Button3;
} // namespace

// --- keys -------------------------------------------------------------------------------------------

int IGraphicsX11::VirtualKeyFor(unsigned long keysym)
{
  // Lower-case letters map to the upper-case code, so Shift does not change a letter's key code:
  // XK_c gives 2 + 'A' = 'C'. Upper-case letters and digits already equal their code, which the
  // next test uses.
  if (keysym >= XK_a && keysym <= XK_z)
    return static_cast<int>(keysym - XK_a) + 'A';
  if ((keysym >= XK_A && keysym <= XK_Z) || (keysym >= XK_0 && keysym <= XK_9))
    return static_cast<int>(keysym);
  // The function keys and the keypad digits are consecutive in both numberings, so an offset is
  // enough: XK_F3 gives 0x70 + 2 = 0x72, and XK_KP_4 gives 0x60 + 4 = 0x64.
  if (keysym >= XK_F1 && keysym <= XK_F12)
    return 0x70 + static_cast<int>(keysym - XK_F1);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
    return 0x60 + static_cast<int>(keysym - XK_KP_0);
  struct Named
  {
    unsigned long mSym;
    int mVK;
  };
  // Keys outside the ranges above, searched linearly. Several symbols share one code (both Shift
  // keys, Return and keypad Enter, plus and equal), and a symbol not listed gives 0.
  static constexpr Named kNamed[] = {
      {XK_Return, 0x0D},       {XK_KP_Enter, 0x0D},    {XK_Escape, 0x1B},     {XK_Tab, 0x09},
      {XK_ISO_Left_Tab, 0x09}, {XK_space, 0x20},       {XK_BackSpace, 0x08},  {XK_Delete, 0x2E},
      {XK_KP_Delete, 0x2E},    {XK_Insert, 0x2D},      {XK_Left, 0x25},       {XK_Up, 0x26},
      {XK_Right, 0x27},        {XK_Down, 0x28},        {XK_Home, 0x24},       {XK_End, 0x23},
      {XK_Prior, 0x21},        {XK_Next, 0x22},        {XK_Shift_L, 0x10},    {XK_Shift_R, 0x10},
      {XK_Control_L, 0x11},    {XK_Control_R, 0x11},   {XK_Alt_L, 0x12},      {XK_Alt_R, 0x12},
      {XK_KP_Add, 0x6B},       {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E}, {XK_KP_Multiply, 0x6A},
      {XK_KP_Divide, 0x6F},    {XK_plus, 0xBB},        {XK_equal, 0xBB},      {XK_comma, 0xBC},
      {XK_minus, 0xBD},        {XK_period, 0xBE},
  };
  for (const Named& n : kNamed)
    if (n.mSym == keysym)
      return n.mVK;
  return 0;
}

void IGraphicsX11::OnKey(XEvent& event, bool down)
{
  XKeyEvent& e = event.xkey;
  // Auto-repeat arrives as a release and a press with the same time: only the press counts, as
  // a held key repeats its key-down alone on Windows.
  if (!down && XEventsQueued(mDisplay, QueuedAfterReading) > 0)
  {
    // The release is only dropped when a press is already queued, and the queue count is checked
    // first because XPeekEvent blocks on an empty queue. The press stays queued and is later
    // handled as a key-down on its own.
    XEvent next;
    XPeekEvent(mDisplay, &next);
    if (next.type == KeyPress && next.xkey.window == e.window && next.xkey.keycode == e.keycode &&
        next.xkey.time == e.time)
      return;
  }
  // XLookupString gets one byte less than the buffer, so the buffer always stays zero-terminated.
  // Only a single-byte result is used as text.
  char latin1[8] = {};
  KeySym keysym = NoSymbol;
  const int n = XLookupString(&e, latin1, sizeof latin1 - 1, &keysym, nullptr);
  IKeyPress key;
  key.VK = VirtualKeyFor(keysym);
  // Only printable Latin-1 becomes text; control characters and DEL do not. Return and Tab fail
  // this test, so their text is set from the virtual key in the branch below.
  if (n == 1 && static_cast<unsigned char>(latin1[0]) >= 0x20 && latin1[0] != 0x7f)
  {
    const std::string utf8 = TextEditBuffer::Latin1ToUTF8(std::string_view(latin1, 1)); // at most 2 bytes
    std::copy(utf8.begin(), utf8.end(), key.utf8);
  }
  else if (key.VK == 0x0D || key.VK == 0x09)
    key.utf8[0] = static_cast<char>(key.VK == 0x0D ? '\r' : '\t');
  key.S = (e.state & ShiftMask) != 0;
  key.C = (e.state & ControlMask) != 0;
  key.A = (e.state & Mod1Mask) != 0;
  // Event coordinates are window pixels, and dividing by the scale gives editor units: x 300 at
  // scale 2 gives 150.
  const float p = PixelScale();
  const float x = static_cast<float>(e.x) / p, y = static_cast<float>(e.y) / p;
  const bool handled = down ? OnKeyDown(x, y, key) : OnKeyUp(x, y, key);
  // Only an unhandled key in an embedded window is passed on. A top-level window has no host to
  // receive it, and with mWindow at 0 there is no window left to send from.
  if (handled || mTopLevel || !mWindow)
    return;
  // The host's shortcuts: its window hears what the editor did not take.
  XEvent forward;
  // The copy keeps the key, state and time; only the target window changes. With propagate True,
  // the server may pass the event up to an ancestor when the parent selects no key events. XFlush
  // sends it now instead of at the next request.
  forward.xkey = e;
  forward.xkey.window = mParent;
  forward.xkey.send_event = True;
  XSendEvent(mDisplay, mParent, True, down ? KeyPressMask : KeyReleaseMask, &forward);
  XFlush(mDisplay);
}

// --- pointer ------------------------------------------------------------------------------------

IMouseKeys IGraphicsX11::KeysFromState(unsigned state) const
{
  // Button1 is reported as left, Button3 as right, and Mod1 as Alt; the middle button sets no
  // flag.
  IMouseKeys keys;
  keys.L = (state & Button1Mask) != 0;
  keys.R = (state & Button3Mask) != 0;
  keys.S = (state & ShiftMask) != 0;
  keys.C = (state & ControlMask) != 0;
  keys.A = (state & Mod1Mask) != 0;
  return keys;
}

void IGraphicsX11::OnButtonPress(const XEvent& event)
{
  const XButtonEvent& e = event.xbutton;
  const float p = PixelScale();
  const float x = static_cast<float>(e.x) / p, y = static_cast<float>(e.y) / p;
  // (Wheel notches too, as a wheel over the editor would leave an entry behind.)
  if (CancelPrompts())
    return;
  // Button4 is a notch up (+1) and Button5 a notch down (-1). Wheel notches never touch
  // mPressedButton, so they still reach the context during a drag.
  if (e.button == Button4 || e.button == Button5)
  {
    // One notch a click.
    OnWheel(x, y, KeysFromState(e.state), e.button == Button4 ? 1.f : -1.f);
    return;
  }
  // Buttons above 5 are dropped without a call.
  if (e.button != kLeft && e.button != kMiddle && e.button != kRight)
    return;
  // The first button down owns the pointer until it is released; others pressed meanwhile are
  // not seen, so no press goes without its release.
  if (mPressedButton != 0)
    return;
  IMouseState point;
  point.x = x;
  point.y = y;
  // (The event's state is from before the press.)
  point.ms = KeysFromState(e.state | (e.button == kLeft ? Button1Mask : e.button == kRight ? Button3Mask : 0));
  mLastX = x;
  mLastY = y;
  mPressedButton = e.button;

  // Worked example: a left press at time 1000 at (10, 10), then another at 1300 at (12, 11). Same
  // button, 300 <= 400, and offsets 2 and 1 <= 4, so it is a double click. The middle button never
  // double-clicks, and a mLastPressTime of 0 means no first click is pending.
  const bool doubleClick = e.button != kMiddle && e.button == mLastPressButton && mLastPressTime != 0 &&
                           e.time - mLastPressTime <= static_cast<unsigned long>(mDoubleClickMs) &&
                           std::abs(e.x - mLastPressPX) <= kDoubleClickDistance &&
                           std::abs(e.y - mLastPressPY) <= kDoubleClickDistance;
  // A third click starts a new pair.
  mLastPressTime = doubleClick ? 0 : e.time;
  mLastPressButton = e.button;
  mLastPressPX = e.x;
  mLastPressPY = e.y;

  XWindowAttributes attributes;
  // Focus is only requested while the window is viewable, since X rejects focus on an unviewable
  // window. Passing the press time orders this request against other focus changes.
  if (XGetWindowAttributes(mDisplay, mWindow, &attributes) && attributes.map_state == IsViewable)
    XSetInputFocus(mDisplay, mWindow, RevertToParent, e.time);
  // The second press of a pair calls OnDoubleClick instead of OnPointerDown. mPressedButton is
  // still set, so its release reaches OnPointerUp.
  if (doubleClick)
    OnDoubleClick(x, y, point.ms);
  else
    OnPointerDown({point});
}

void IGraphicsX11::OnButtonRelease(const XEvent& event)
{
  const XButtonEvent& e = event.xbutton;
  // A release of a button whose press was ignored is ignored too.
  if (e.button != mPressedButton || mPressedButton == 0)
    return;
  const float p = PixelScale();
  IMouseState point;
  point.x = static_cast<float>(e.x) / p;
  point.y = static_cast<float>(e.y) / p;
  // The event's state still includes the released button, so all button flags are cleared and only
  // the modifiers remain.
  point.ms = KeysFromState(e.state & ~(Button1Mask | Button2Mask | Button3Mask));
  mLastX = point.x;
  mLastY = point.y;
  // Cleared before OnPointerUp, so an EndPress reached during the context's handler finds no press
  // and the up is not sent twice.
  mPressedButton = 0;
  OnPointerUp({point});
}

void IGraphicsX11::EndPress()
{
  if (mPressedButton == 0)
    return;
  // A press ended without a release event reports the last known position and no keys.
  mPressedButton = 0;
  IMouseState point;
  point.x = mLastX;
  point.y = mLastY;
  OnPointerUp({point});
}

void IGraphicsX11::OnMotion(const XEvent& event)
{
  const XMotionEvent& e = event.xmotion;
  const float p = PixelScale();
  IMouseState point;
  point.x = static_cast<float>(e.x) / p;
  point.y = static_cast<float>(e.y) / p;
  point.ms = KeysFromState(e.state);
  const float previousX = mLastX, previousY = mLastY;
  mLastX = point.x;
  mLastY = point.y;
  // A middle-button press gets neither drag nor hover calls.
  if (mPressedButton == kLeft || mPressedButton == kRight)
  {
    point.dX = point.x - previousX;
    point.dY = point.y - previousY;
    // Motion that does not move is dropped. This includes the event a warp back to the lock point
    // produces, because WarpPointer already stored that point in mLastX and mLastY.
    if (point.dX == 0.f && point.dY == 0.f)
      return;
    OnPointerDrag({point});
    // Returning the locked pointer to the hidden point after each step makes the next delta
    // measured from that point again.
    if (mCursorLock)
      WarpPointer(mHiddenX, mHiddenY);
  }
  else if (mPressedButton == 0)
    OnHover(point.x, point.y, point.ms);
}

void IGraphicsX11::OnLeave(const XEvent& event)
{
  const XCrossingEvent& e = event.xcrossing;
  // A grab began or ended under the press (another client grabbed the pointer, or the server
  // ended the editor's own grab because its window was hidden): the press is over.
  if (e.mode == NotifyGrab || e.mode == NotifyUngrab)
    EndPress();
  // A plain leave during a press keeps the press, so the drag goes on outside the window. Hover
  // ends only when no button owns the pointer.
  if (mPressedButton == 0)
    OnHoverEnd();
}

void IGraphicsX11::GetPointerPosition(float& x, float& y) const
{
  // Stays (0, 0) without a window, or when XQueryPointer fails because the pointer is on another
  // screen.
  x = y = 0.f;
  if (!mWindow)
    return;
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  if (XQueryPointer(mDisplay, mWindow, &root, &child, &rx, &ry, &wx, &wy, &mask))
  {
    x = static_cast<float>(wx) / PixelScale();
    y = static_cast<float>(wy) / PixelScale();
  }
}

void IGraphicsX11::WarpPointer(float x, float y)
{
  if (!mWindow)
    return;
  const float p = PixelScale();
  // The stored position comes from the rounded pixel, so it matches the motion event the warp
  // produces: x 10.3 at scale 2 gives px 21 and a stored 10.5.
  const int px = static_cast<int>(std::lround(x * p)), py = static_cast<int>(std::lround(y * p));
  XWarpPointer(mDisplay, None, mWindow, 0, 0, 0, 0, px, py);
  XFlush(mDisplay);
  mLastX = mHiddenX = static_cast<float>(px) / p;
  mLastY = mHiddenY = static_cast<float>(py) / p;
}

void IGraphicsX11::SetPointerHidden(bool hide, bool lock)
{
  // Repeated calls do nothing, so hiding twice does not overwrite the remembered spot, and the
  // lock is only taken when hiding begins.
  if (CursorHidden() == hide)
    return;
  if (hide)
  {
    mHiddenX = mLastX;
    mHiddenY = mLastY;
    mCursorLock = lock;
  }
  else
  {
    if (mCursorLock)
      WarpPointer(mHiddenX, mHiddenY);
    mCursorLock = false;
  }
  // The base state is updated first because ApplyCursor reads CursorHidden().
  IGraphicsCairo::SetPointerHidden(hide, lock);
  ApplyCursor();
}

// --- cursor ---------------------------------------------------------------------------------------

IGraphicsX11::XID IGraphicsX11::CursorForKind(int kind)
{
  if (!mDisplay)
    return 0;
  // Out-of-range kinds show the arrow.
  if (kind < 0 || kind > kCursorHelp)
    kind = kCursorArrow;
  XID& c = mCursors[static_cast<std::size_t>(kind)];
  // Each kind's cursor is made on first use and kept until ReleaseOwnedCursors. Watch and busy
  // share a font shape but each gets its own cursor.
  if (!c)
    c = XCreateFontCursor(mDisplay, kCursorShapes[kind]);
  return c;
}

void IGraphicsX11::ApplyCursor()
{
  if (!mWindow)
    return;
  Cursor c = 0;
  if (CursorHidden())
  {
    if (!mEmptyCursor)
    {
      // A 1x1 bitmap serves as both source and mask; its zero mask bit leaves the cursor pixel
      // undrawn, so the cursor is invisible.
      static const char kNoBits[1] = {0};
      const Pixmap empty = XCreateBitmapFromData(mDisplay, mWindow, kNoBits, 1, 1);
      XColor black{};
      mEmptyCursor = XCreatePixmapCursor(mDisplay, empty, empty, &black, &black, 0, 0);
      XFreePixmap(mDisplay, empty);
    }
    c = mEmptyCursor;
  }
  else
    c = CursorForKind(CursorKind());
  // mDefinedCursor mirrors what the window shows, so an unchanged cursor costs no request.
  if (c == mDefinedCursor)
    return;
  XDefineCursor(mDisplay, mWindow, c);
  XFlush(mDisplay);
  mDefinedCursor = c;
}

int IGraphicsX11::SetPointerShape(int kind)
{
  // The base records the new kind first because ApplyCursor reads CursorKind().
  const int previous = IGraphicsCairo::SetPointerShape(kind);
  ApplyCursor();
  return previous;
}

void IGraphicsX11::ReleaseOwnedCursors()
{
  if (!mDisplay)
    return;
  // Ids are zeroed so that CursorForKind creates new cursors on a later connection.
  for (XID& c : mCursors)
  {
    if (c)
      XFreeCursor(mDisplay, c);
    c = 0;
  }
  if (mEmptyCursor)
    XFreeCursor(mDisplay, mEmptyCursor);
  mEmptyCursor = 0;
  mDefinedCursor = 0;
}

} // namespace igraphics
