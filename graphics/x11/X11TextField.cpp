/*
 * Runs an in-place text entry as a child window of the editor. The constructor fills a
 * TextEditBuffer with the starting text and creates, maps and focuses the window; each event the
 * owner passes to HandleEvent then edits the buffer, and the field repaints. Keys, clicks and
 * drags go through OnKey and OnPress to the buffer, while pastes from other clients arrive later
 * as SelectionNotify and are inserted then. TextLeft keeps the horizontal scroll that PositionAt
 * and Paint share, so a click lands on the character drawn under it. The field only sets mState to
 * commit or cancel; ending it is left to its owner.
 */
#include "graphics/x11/X11TextField.h"

#include "graphics/x11/X11Clipboard.h"
#include "graphics/x11/X11PromptCanvas.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace igraphics
{
namespace
{
constexpr IRgba kSelection{255, 170, 200, 245};
// Space between the field's edge and its text (editor units).
constexpr float kInset = 2.f;
// How far apart two clicks may be and still select all (pixels).
constexpr int kDoubleClickDistance = 4;
} // namespace

X11TextField::X11TextField(Display* display, Window parent, Visual* visual, int x, int y, int w, int h,
                           const ITextStyle& style, float pixelScale, std::string text, int paramType, int maxChars,
                           int doubleClickMs, X11Clipboard& clipboard)
    : mDisplay(display), mW(std::max(w, 1)), mH(std::max(h, 1)), mStyle(style), mPixelScale(pixelScale),
      mDoubleClickMs(doubleClickMs), mClipboard(clipboard)
{
  mBuffer.Reset(std::move(text), paramType, maxChars);
  XSetWindowAttributes a{};
  a.background_pixmap = None;
  a.event_mask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask | KeyPressMask | FocusChangeMask;
  mWindow = XCreateWindow(display, parent, x, y, static_cast<unsigned>(mW), static_cast<unsigned>(mH), 0,
                          CopyFromParent, InputOutput, visual, CWBackPixmap | CWEventMask, &a);
  mCursor = XCreateFontCursor(display, XC_xterm);
  XDefineCursor(display, mWindow, mCursor);
  // The font size is the style's size in editor units times the pixel scale.
  mCanvas = std::make_unique<X11PromptCanvas>(display, mWindow, visual, mW, mH, style.mSize * pixelScale);
  XMapRaised(display, mWindow);
  // Waits until the window is mapped, since input focus can only be given to a viewable window.
  XSync(display, False);
  XSetInputFocus(display, mWindow, RevertToParent, CurrentTime);
  XFlush(display);
}

X11TextField::~X11TextField()
{
  // The canvas goes before the window that its GC and image belong to.
  mCanvas.reset();
  XDestroyWindow(mDisplay, mWindow);
  XFreeCursor(mDisplay, mCursor);
  XFlush(mDisplay);
}

void X11TextField::HandleEvent(XEvent& e)
{
  // After commit or cancel, the field ignores every event until its owner ends it.
  if (mState != EState::kOpen)
    return;
  switch (e.type)
  {
  case Expose:
    if (e.xexpose.count == 0)
      Paint();
    return;
  case FocusIn:
    mFocused = true;
    return;
  case FocusOut:
    // Losing the focus commits, as on the other platforms; a grab's passing focus change (a
    // desktop shortcut) is no loss.
    if (mFocused && e.xfocus.mode != NotifyGrab && e.xfocus.mode != NotifyUngrab && e.xfocus.detail != NotifyInferior &&
        e.xfocus.detail != NotifyPointer)
      mState = EState::kCommit;
    return;
  case KeyPress:
    OnKey(e.xkey);
    break;
  case ButtonPress:
    OnPress(e.xbutton);
    break;
  case ButtonRelease:
    if (e.xbutton.button == Button1)
      mDragging = false;
    return;
  case MotionNotify:
    // Only the latest queued motion is used. A drag moves the caret while the anchor stays where
    // the press left it.
    while (XCheckTypedWindowEvent(mDisplay, mWindow, MotionNotify, &e))
    {
    }
    if (!mDragging)
      return;
    mBuffer.SetCaret(PositionAt(e.xmotion.x), true);
    break;
  case SelectionNotify:
  {
    std::string pasted;
    // The answer to a paste request from Ctrl+V or a middle click. If the owner sent text, it
    // replaces any selection at the caret.
    if (mClipboard.ReadAnswer(e.xselection, pasted))
      mBuffer.Insert(pasted);
    break;
  }
  default:
    return;
  }
  Paint();
}

void X11TextField::OnKey(XKeyEvent& e)
{
  char chars[16] = {};
  KeySym sym = NoSymbol;
  // XLookupString gives Latin-1 bytes. One byte of the 16 is kept free so the array stays
  // terminated.
  const int n = XLookupString(&e, chars, sizeof chars - 1, &sym, nullptr);
  const bool shift = (e.state & ShiftMask) != 0;
  // Both letter cases are listed because Shift changes the keysym that XLookupString reports.
  if (e.state & ControlMask)
  {
    switch (sym)
    {
    case XK_a:
    case XK_A:
      mBuffer.SelectAll();
      return;
    case XK_c:
    case XK_C:
    case XK_x:
    case XK_X:
      if (mBuffer.HasSelection())
      {
        mClipboard.Copy(mBuffer.SelectedText());
        if (sym == XK_x || sym == XK_X)
          mBuffer.Backspace();
      }
      return;
    case XK_v:
    case XK_V:
      // Our own copy at once; another client's when its answer comes.
      if (mClipboard.OwnsClipboard())
        mBuffer.Insert(mClipboard.CopiedText());
      else
        mClipboard.Request(mClipboard.ClipboardAtom(), mWindow);
      return;
    default:
      break;
    }
  }
  // Every return from here still ends in a repaint from HandleEvent, commit and cancel included.
  switch (sym)
  {
  case XK_Return:
  case XK_KP_Enter:
    mState = EState::kCommit;
    return;
  case XK_Escape:
    mState = EState::kCancel;
    return;
  case XK_BackSpace:
    mBuffer.Backspace();
    return;
  case XK_Delete:
  case XK_KP_Delete:
    mBuffer.Delete();
    return;
  case XK_Left:
  case XK_KP_Left:
    mBuffer.Left(shift);
    return;
  case XK_Right:
  case XK_KP_Right:
    mBuffer.Right(shift);
    return;
  case XK_Home:
  case XK_KP_Home:
    mBuffer.Home(shift);
    return;
  case XK_End:
  case XK_KP_End:
    mBuffer.End(shift);
    return;
  default:
    // (Characters without Control; the buffer drops control characters.)
    if (n > 0 && !(e.state & ControlMask))
      mBuffer.Insert(TextEditBuffer::Latin1ToUTF8(std::string_view(chars, static_cast<std::size_t>(n))));
    return;
  }
}

void X11TextField::OnPress(const XButtonEvent& e)
{
  if (e.button == Button2)
  {
    // A middle click moves the caret and pastes the PRIMARY selection there once its owner
    // answers.
    mBuffer.SetCaret(PositionAt(e.x), false);
    mClipboard.Request(XA_PRIMARY, mWindow);
    return;
  }
  if (e.button != Button1)
    return;
  // e.time is the server's time in milliseconds, and a last time of 0 means there is no click to
  // pair with. Example with 400 ms: clicks at 1000 and 1200 within 4 pixels select all, and a
  // third click at 1300 starts afresh because the time was reset.
  const bool doubleClick = mLastClickTime != 0 && e.time - mLastClickTime <= static_cast<Time>(mDoubleClickMs) &&
                           std::abs(e.x - mLastClickX) <= kDoubleClickDistance;
  // A third click starts a new pair.
  mLastClickTime = doubleClick ? 0 : e.time;
  mLastClickX = e.x;
  if (doubleClick)
  {
    mBuffer.SelectAll();
    mDragging = false;
    return;
  }
  // A Shift-click extends the selection from the anchor; any click here also starts a drag.
  mBuffer.SetCaret(PositionAt(e.x), (e.state & ShiftMask) != 0);
  mDragging = true;
}

double X11TextField::TextLeft()
{
  const double inset = kInset * mPixelScale;
  // Text that fits is placed by the style's alignment and the scroll is reset; longer text is
  // drawn from the scroll offset.
  const double room = mW - 2.0 * inset;
  const double width = mCanvas->TextWidth(mBuffer.Text());
  if (width <= room)
  {
    mScroll = 0.0;
    if (mStyle.mAlign == kAlignNear)
      return inset;
    if (mStyle.mAlign == kAlignFar)
      return mW - inset - width;
    return (mW - width) / 2.0;
  }
  // Scrolled just enough to show the caret, never past the text's end.
  const double caret = mCanvas->TextWidth(mBuffer.Text().substr(0, mBuffer.Caret()));
  // The first clamp keeps the caret inside the visible room, and the second keeps the text's end
  // from leaving a gap. Example: room 100, width 300, caret 250, scroll 0: the scroll becomes 150,
  // which lies within [0, 200], so the caret shows at the right edge.
  mScroll = std::clamp(mScroll, caret - room, caret);
  mScroll = std::clamp(mScroll, 0.0, width - room);
  return inset - mScroll;
}

std::size_t X11TextField::PositionAt(int x)
{
  const std::string& text = mBuffer.Text();
  const double left = TextLeft();
  std::size_t best = 0;
  double bestDistance = 0.0;
  // Measures the prefix up to every character boundary, both ends included, and keeps the nearest;
  // on a tie the earlier position wins.
  for (std::size_t pos = 0;; pos = TextEditBuffer::NextBoundary(text, pos))
  {
    const double d = std::abs(left + mCanvas->TextWidth(text.substr(0, pos)) - x);
    if (pos == 0 || d < bestDistance)
    {
      best = pos;
      bestDistance = d;
    }
    if (pos >= text.size())
      break;
  }
  return best;
}

void X11TextField::Paint()
{
  const std::string& text = mBuffer.Text();
  // TextLeft may move the scroll, so it runs before anything is measured for drawing.
  const double left = TextLeft();
  const double baseline = mCanvas->Baseline(0.0, mH);
  mCanvas->Begin();
  mCanvas->FillRect(mStyle.mTextEntryBGColor, 0, 0, mW, mH);
  if (mBuffer.HasSelection())
  {
    const double from = left + mCanvas->TextWidth(text.substr(0, mBuffer.SelectionStart()));
    const double to = left + mCanvas->TextWidth(text.substr(0, mBuffer.SelectionEnd()));
    mCanvas->FillRect(kSelection, from, 1, to - from, mH - 2);
  }
  mCanvas->ShowText(mStyle.mTextEntryFGColor, left, baseline, text);
  // The caret is floored to a whole pixel and drawn round(pixel scale) pixels wide, at least 1, so
  // 2 pixels at scale 1.5.
  const double caret = std::floor(left + mCanvas->TextWidth(text.substr(0, mBuffer.Caret())));
  mCanvas->FillRect(mStyle.mTextEntryFGColor, caret, 2, std::max(1.0, std::round(static_cast<double>(mPixelScale))),
                    mH - 4);
  mCanvas->End();
  XFlush(mDisplay);
}

} // namespace igraphics
