#pragma once

#include "graphics/ITextStyle.h"
#include "graphics/x11/TextEditBuffer.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace igraphics
{

class X11Clipboard;
class X11PromptCanvas;

// The editor's text entry on X11, which has no native text field: a child window of the editor
// window over the control's text, with the focus while it is open. It shows the text in the
// style's entry colours with a caret and the selection (all of it at first), and takes typing,
// Backspace and Delete, the arrows, Home and End (with Shift they select), a click to place the
// caret, a drag to select, a double click to select all, Ctrl+A, Ctrl+C / Ctrl+X (to CLIPBOARD),
// Ctrl+V (from CLIPBOARD) and a middle click (from PRIMARY, where it points).
//
// It only records how the entry ended: Return or a lost focus commit, Escape cancels; the owner
// reads State() after each event it hands in and closes the field.
class X11TextField
{
public:
  enum class EState
  {
    kOpen,
    kCommit,
    kCancel
  };

  // Pixel rectangle (x, y, w, h) inside parent; paramType as IParam's (-1 none); maxChars 0 for no
  // limit; doubleClickMs the desktop's.
  X11TextField(Display* display, Window parent, Visual* visual, int x, int y, int w, int h, const ITextStyle& style,
               float pixelScale, std::string text, int paramType, int maxChars, int doubleClickMs,
               X11Clipboard& clipboard);
  // [ui] Destroys the window.
  ~X11TextField();
  X11TextField(const X11TextField&) = delete;
  X11TextField& operator=(const X11TextField&) = delete;

  Window WindowId() const { return mWindow; }
  EState State() const { return mState; }
  const std::string& Text() const { return mBuffer.Text(); }

  // [ui] Ends the entry without an answer, unless it has ended already.
  void Cancel()
  {
    if (mState == EState::kOpen)
      mState = EState::kCancel;
  }
  // [ui] An event for the field's window.
  void HandleEvent(XEvent& e);

private:
  void OnKey(XKeyEvent& e);
  void OnPress(const XButtonEvent& e);
  // The caret position nearest to pixel x.
  std::size_t PositionAt(int x);
  // Where the text starts (pixels), the scroll keeping the caret in view.
  double TextLeft();
  void Paint();

  Display* mDisplay;
  Window mWindow = 0;
  Cursor mCursor = 0;
  int mW, mH;
  ITextStyle mStyle;
  float mPixelScale;
  int mDoubleClickMs;
  X11Clipboard& mClipboard;
  std::unique_ptr<X11PromptCanvas> mCanvas;
  TextEditBuffer mBuffer;
  EState mState = EState::kOpen;
  bool mFocused = false;
  bool mDragging = false;
  double mScroll = 0.0; // pixels the text is moved left when it does not fit
  Time mLastClickTime = 0;
  int mLastClickX = 0;
};

} // namespace igraphics
