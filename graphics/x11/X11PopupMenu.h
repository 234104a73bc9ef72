#pragma once

#include "graphics/IPopupMenu.h"

#include <X11/Xlib.h>

#include <memory>

namespace igraphics
{

class X11PromptCanvas;

// The editor's popup menu on X11 (value menus and context menus): a window of its own above
// everything (override-redirect, so no window manager frames or moves it) at a screen position,
// one line per item with a tick on checked ones; items with flag 1 or 2 are shown greyed and cannot
// be chosen. While it is open it grabs the pointer and the keyboard, as menus do: the item under
// the pointer is highlighted, a click on an item chooses it, a click anywhere else or Escape closes
// it with nothing chosen, Up and Down move the highlight and Return takes it. The release of the
// press that opened the menu chooses nothing unless the pointer moved onto the menu before it.
//
// It only records how it ended; the owner reads State() after each event it hands in.
class X11PopupMenu
{
public:
  // Geometry (editor units): the line of one item, the space above and below the items, the room
  // left of the text (for the tick) and the narrowest menu.
  static constexpr float kItemHeight = 22.f;
  static constexpr float kPadding = 4.f;
  static constexpr float kTextLeft = 24.f;
  static constexpr float kMinWidth = 120.f;

  enum class EState
  {
    kOpen,
    kChosen,
    kCancelled
  };

  // Opens below (x, bottom) on the screen (pixels), or above top when there is no room below.
  X11PopupMenu(Display* display, Visual* visual, int x, int top, int bottom, const IPopupMenu& menu, float pixelScale);
  // [ui] Ends the grabs and destroys the window.
  ~X11PopupMenu();
  X11PopupMenu(const X11PopupMenu&) = delete;
  X11PopupMenu& operator=(const X11PopupMenu&) = delete;

  Window WindowId() const { return mWindow; }
  EState State() const { return mState; }
  // The chosen item (-1 unless kChosen) and the highlighted one (-1 none).
  int Chosen() const { return mState == EState::kChosen ? mHighlight : -1; }
  int Highlighted() const { return mHighlight; }

  // [ui] An event for the menu's window (with the grabs, all pointer and key events are).
  void HandleEvent(XEvent& e);
  // [ui] Closes with nothing chosen, unless it has ended already.
  void Cancel()
  {
    if (mState == EState::kOpen)
      mState = EState::kCancelled;
  }

private:
  bool Enabled(int item) const;
  // The item at window pixel (x, y), -1 outside the items.
  int ItemAt(int x, int y) const;
  void Step(int direction);
  void Paint();

  Display* mDisplay;
  const IPopupMenu& mMenu;
  float mPixelScale;
  Window mWindow = 0;
  int mW = 1, mH = 1;
  std::unique_ptr<X11PromptCanvas> mCanvas;
  EState mState = EState::kOpen;
  int mHighlight = -1;
  bool mPressedInside = false;
  bool mMovedInside = false;
  bool mPointerGrabbed = false;
  bool mKeyboardGrabbed = false;
};

} // namespace igraphics
