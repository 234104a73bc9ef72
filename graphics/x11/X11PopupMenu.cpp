/*
 * Draws and runs a popup menu in an override-redirect window on the root. The constructor sizes it
 * to its widest item, places it on screen, picks the first checked enabled item as the highlight,
 * maps it, grabs pointer and keyboard and paints. The owner then passes each event for the window
 * to HandleEvent, which moves the highlight and sets the state to chosen or cancelled; once the
 * state leaves open, every later event is ignored. Paint redraws the whole menu through the canvas
 * after each visible change, and the destructor releases only the grabs that succeeded.
 */
#include "graphics/x11/X11PopupMenu.h"

#include "graphics/x11/X11PromptCanvas.h"

#include <X11/keysym.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace igraphics
{
namespace
{
constexpr IRgba kBackground{255, 246, 246, 246};
constexpr IRgba kBorder{255, 120, 120, 120};
constexpr IRgba kHighlight{255, 50, 110, 210};
constexpr IRgba kText{255, 20, 20, 20};
constexpr IRgba kHighlightText{255, 255, 255, 255};
constexpr IRgba kGreyedText{255, 150, 150, 150};
// The text's size and the room right of it (editor units).
constexpr float kFontSize = 14.f;
constexpr float kTextRight = 16.f;
} // namespace

X11PopupMenu::X11PopupMenu(Display* display, Visual* visual, int x, int top, int bottom, const IPopupMenu& menu,
                           float pixelScale)
    : mDisplay(display), mMenu(menu), mPixelScale(pixelScale)
{
  const float p = pixelScale;
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.save_under = True;
  a.background_pixmap = None;
  a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
  mWindow = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent, InputOutput, visual,
                          CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWEventMask, &a);
  // The canvas starts at 1×1 and is resized once the menu's size is known. It must exist first
  // because text widths are measured with its font.
  mCanvas = std::make_unique<X11PromptCanvas>(display, mWindow, visual, 1, 1, kFontSize * p);

  double widest = 0.0;
  for (int i = 0; i < menu.NItems(); ++i)
    widest = std::max(widest, mCanvas->TextWidth(menu.GetItem(i).mText));
  // Example at scale 1: a widest item of 100 pixels gives max(120, 100 + 40) = 140 pixels wide,
  // and three items give 4 + 4 + 3 × 22 = 74 pixels high.
  mW = static_cast<int>(std::ceil(std::max<double>(kMinWidth * p, widest + (kTextLeft + kTextRight) * p)));
  mH = static_cast<int>(std::ceil(p * (2.f * kPadding + kItemHeight * static_cast<float>(menu.NItems()))));
  const int screenW = DisplayWidth(display, DefaultScreen(display));
  const int screenH = DisplayHeight(display, DefaultScreen(display));
  // Kept on screen horizontally; a menu wider than the screen starts at 0.
  const int left = std::max(0, std::min(x, screenW - mW));
  // Opens below unless it would run off the bottom and fits above. Example: a screen 1080 high,
  // bottom 1000, top 980, mH 200: 1000 + 200 overflows and 980 − 200 ≥ 0, so the menu opens at y =
  // 780.
  const int y = (bottom + mH > screenH && top - mH >= 0) ? top - mH : bottom;
  XMoveResizeWindow(display, mWindow, left, y, static_cast<unsigned>(mW), static_cast<unsigned>(mH));
  mCanvas->Resize(mW, mH);
  for (int i = 0; i < menu.NItems() && mHighlight < 0; ++i)
    if (menu.GetItem(i).Checked() && Enabled(i))
      mHighlight = i;

  XMapRaised(display, mWindow);
  // Waits until the server has processed the map, so the window is viewable when the grabs are
  // requested; a grab on an unviewable window fails.
  XSync(display, False);
  // (Pointer events relative to the menu wherever they happen, so a click outside is seen.)
  mPointerGrabbed = XGrabPointer(display, mWindow, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
  mKeyboardGrabbed = XGrabKeyboard(display, mWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  Paint();
}

X11PopupMenu::~X11PopupMenu()
{
  if (mPointerGrabbed)
    XUngrabPointer(mDisplay, CurrentTime);
  if (mKeyboardGrabbed)
    XUngrabKeyboard(mDisplay, CurrentTime);
  // The canvas goes first, while the window that its image and GC were made for still exists.
  mCanvas.reset();
  XDestroyWindow(mDisplay, mWindow);
  XFlush(mDisplay);
}

bool X11PopupMenu::Enabled(int item) const
{
  // An item is enabled when it exists and neither of the two lowest flag bits is set.
  return item >= 0 && item < mMenu.NItems() && (mMenu.GetItem(item).mFlags & 3) == 0;
}

int X11PopupMenu::ItemAt(int x, int y) const
{
  if (x < 0 || x >= mW)
    return -1;
  // The cast below truncates toward zero, so negative rows are rejected first. Example at scale 1:
  // y = 30 gives (30 − 4) / 22 ≈ 1.18, so item 1; y = 2 gives −0.09, which would otherwise
  // truncate to item 0.
  const float row = (static_cast<float>(y) / mPixelScale - kPadding) / kItemHeight;
  if (row < 0.f)
    return -1;
  const int item = static_cast<int>(row);
  return item < mMenu.NItems() ? item : -1;
}

void X11PopupMenu::Step(int direction)
{
  const int n = mMenu.NItems();
  int item = mHighlight;
  // Tries at most n items, so when every item is disabled the highlight stays where it was, and
  // with no items nothing happens. The + n before the modulo keeps the index non-negative: with 4
  // items, Up from item 0 gives (0 − 1 + 4) % 4 = 3.
  for (int tries = 0; tries < n; ++tries)
  {
    // From nothing, Down goes to the first item and Up to the last.
    item = item < 0 ? (direction > 0 ? 0 : n - 1) : (item + direction + n) % n;
    if (Enabled(item))
    {
      mHighlight = item;
      return;
    }
  }
}

void X11PopupMenu::HandleEvent(XEvent& e)
{
  if (mState != EState::kOpen)
    return;
  switch (e.type)
  {
  case Expose:
    if (e.xexpose.count == 0)
      Paint();
    return;
  case MotionNotify:
  {
    // Drops the queued motion events for this window so that only the latest pointer position is
    // handled.
    while (XCheckTypedWindowEvent(mDisplay, mWindow, MotionNotify, &e))
    {
    }
    const int item = ItemAt(e.xmotion.x, e.xmotion.y);
    // Any item row counts here, disabled or not, for letting the next release choose.
    if (item >= 0)
      mMovedInside = true;
    // Over a disabled item or outside the rows nothing is highlighted. An unchanged highlight
    // returns without repainting.
    const int highlight = Enabled(item) ? item : -1;
    if (highlight == mHighlight)
      return;
    mHighlight = highlight;
    break;
  }
  case ButtonPress:
  {
    const XButtonEvent& b = e.xbutton;
    // A press outside the window cancels. Inside, only buttons 1 to 3 count as a press, so the
    // wheel buttons do not.
    const bool inside = b.x >= 0 && b.y >= 0 && b.x < mW && b.y < mH;
    if (!inside)
      mState = EState::kCancelled;
    else if (b.button == Button1 || b.button == Button2 || b.button == Button3)
      mPressedInside = true;
    return;
  }
  case ButtonRelease:
  {
    const int item = ItemAt(e.xbutton.x, e.xbutton.y);
    // The release of the press that opened the menu arrives with mPressedInside false, so it
    // chooses only after the pointer has crossed the rows. A release on a disabled item or outside
    // the rows chooses nothing.
    if ((mPressedInside || mMovedInside) && Enabled(item))
    {
      mHighlight = item;
      mState = EState::kChosen;
    }
    return;
  }
  case KeyPress:
  {
    // Index 0 takes the unshifted keysym, so Shift does not change which key is recognised.
    const KeySym sym = XLookupKeysym(&e.xkey, 0);
    if (sym == XK_Escape)
      mState = EState::kCancelled;
    else if ((sym == XK_Return || sym == XK_KP_Enter || sym == XK_space) && mHighlight >= 0)
      mState = EState::kChosen;
    else if (sym == XK_Down || sym == XK_KP_Down)
      Step(1);
    else if (sym == XK_Up || sym == XK_KP_Up)
      Step(-1);
    else
      return;
    // Once the menu has ended it is not repainted.
    if (mState != EState::kOpen)
      return;
    break;
  }
  default:
    return;
  }
  Paint();
}

void X11PopupMenu::Paint()
{
  const float p = mPixelScale;
  cairo_t* cr = mCanvas->Begin();
  // The border colour fills the whole window, and the background then covers all of it but a
  // one-pixel edge.
  mCanvas->FillRect(kBorder, 0, 0, mW, mH);
  mCanvas->FillRect(kBackground, 1, 1, mW - 2, mH - 2);
  for (int i = 0; i < mMenu.NItems(); ++i)
  {
    const double top = p * (kPadding + kItemHeight * static_cast<float>(i));
    const double h = p * kItemHeight;
    const bool lit = i == mHighlight;
    if (lit)
      mCanvas->FillRect(kHighlight, 1, top, mW - 2, h);
    const IRgba colour = !Enabled(i) ? kGreyedText : lit ? kHighlightText : kText;
    if (mMenu.GetItem(i).Checked())
    {
      // A tick left of the text.
      mCanvas->SetColour(colour);
      cairo_set_line_width(cr, 1.5 * p);
      // The tick is two strokes through fixed points in editor units, scaled by the pixel scale
      // and centred on the middle of the row.
      cairo_move_to(cr, 7 * p, top + h * 0.5);
      cairo_line_to(cr, 10 * p, top + h * 0.5 + 3 * p);
      cairo_line_to(cr, 16 * p, top + h * 0.5 - 4 * p);
      cairo_stroke(cr);
    }
    mCanvas->ShowText(colour, kTextLeft * p, mCanvas->Baseline(top, h), mMenu.GetItem(i).mText);
  }
  mCanvas->End();
  XFlush(mDisplay);
}

} // namespace igraphics
