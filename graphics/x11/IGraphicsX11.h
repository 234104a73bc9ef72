#pragma once

#include "graphics/backend/IGraphicsCairo.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Xlib's types, declared without its header (whose macros, None and Bool among them, would reach
// every file that includes this one).
struct _XDisplay;
struct _XGC;
struct _XImage;
union _XEvent;

namespace igraphics
{

class X11Clipboard;
class X11PopupMenu;
class X11TextField;

// The editor on X11: a window inside the parent the host gives (or a top-level window), drawn by
// the cairo backend into its pixel buffer and copied to the window rectangle by rectangle, so the
// window only ever shows finished frames. The layer has its own connection to the X server
// (opened with the window, closed with it: everything it made on the server goes with it).
//
// X events become the context's pointer, wheel and key calls with the capture rules of the
// Windows layer: the button that pressed first owns the pointer until it is released, and every
// press reaches the context's OnPointerUp exactly once, also when the grab is lost, the window
// closes or the editor resizes under the drag.
//
// Nothing runs on its own: the host's idle call (or a program's loop) calls Idle() about every
// 20 ms on the UI thread; it handles what the server sent, runs the editor tick every 20 ms and
// repaints what is dirty. Units: the context's calls take editor units, X events carry window
// pixels; pixels = units x PixelScale().
class IGraphicsX11 : public IGraphicsCairo
{
public:
  // X resource ids (windows, cursors, atoms) as Xlib has them.
  using XID = unsigned long;
  using XWindow = XID;

  // The editor tick's period (ms).
  static constexpr int kTickMs = 20;
  // The double-click time when the X resources name none (ms), and how far apart (pixels) two
  // presses may be and still make a double click.
  static constexpr int kDefaultDoubleClickMs = 400;
  static constexpr int kDoubleClickDistance = 4;

  using EditorTickFunc = std::function<void()>;

  IGraphicsX11(iplug::IGEditorDelegate& dlg, int w, int h, int fps = 0, float scale = 1.f);
  // [ui] Closes the window (the controls end their captures while this layer is whole).
  ~IGraphicsX11() override;

  // --- window ------------------------------------------------------------------------------------
  // [ui] The display named by SetDisplayName, else $DISPLAY.
  void SetDisplayName(std::string name) { mDisplayName = std::move(name); }
  // [ui] Connects to the display, makes the editor window inside parent (an X window id; 0 makes
  // a top-level window on the default screen), attaches the controls through the delegate and
  // shows the window. An open window is closed first. The window, or 0 (with a message in
  // LastError()) when the display cannot be reached or shows no 24-bit true-colour visual.
  XWindow OpenEditorWindow(XWindow parent);
  // [ui] Drops the controls, destroys the window and closes the connection; nothing when closed.
  void CloseEditorWindow();
  XWindow EditorWindow() const { return mWindow; }
  _XDisplay* XDisplay() const { return mDisplay; }
  const std::string& LastError() const { return mError; }
  // [ui] A top-level window's close box was pressed (the program decides what to do).
  bool CloseRequested() const { return mCloseRequested; }
  const char* PlatformName() const { return "x11"; }

  // [ui] IGraphics window hooks; the parent and the result are X window ids.
  void* OpenWindow(void* parent) override;
  void CloseWindow() override { CloseEditorWindow(); }
  void* GetWindow() override { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(mWindow)); }
  bool WindowIsOpen() override { return mWindow != 0; }

  // [ui] The screen scale as last stored (from Xft.dpi).
  float MonitorScale() const override { return ScreenScale(); }
  // [ui] Sizes the editor window to the context's pixel size (the host was asked through the
  // delegate already).
  void ResizeHostWindow(bool parentAlreadyResized) override;
  // [ui] The host made the window (or its parent) w x h pixels: the editor takes the largest
  // zoom that fits, as the corner handle would have set it. Ignored during a drag-resize.
  void OnHostResized(int w, int h);

  // --- ticking -------------------------------------------------------------------------------------
  // [ui] Runs every kTickMs from Idle(), before the repaint: the plug-in's editor timer (queued
  // values and feedback reach the controls).
  void SetEditorTick(EditorTickFunc f) { mEditorTick = std::move(f); }
  // [ui] Handles every event that arrived, runs the editor tick when kTickMs have passed since the
  // last one, and repaints what is dirty. Returns false once the window is gone.
  bool Idle();
  // [ui] Handles the events that arrived, without ticking or painting.
  void HandlePendingEvents();
  // [ui] Repaints the dirty regions and copies them (and any exposed part) to the window; false
  // when nothing was copied.
  bool PaintDirty();
  // The connection's file descriptor, for a loop that waits on it (-1 when closed).
  int ConnectionFd() const;
  int TicksRun() const { return mTicks; }
  // Pixels copied to the window so far (what repaints cost the server).
  std::uint64_t PixelsCopied() const { return mPixelsCopied; }

  // Xft.dpi as a screen scale: 96 (or none) gives 1, otherwise dpi / 96 rounded half away from
  // zero, at least 1.
  static float ScaleForDpi(double dpi);
  // A resource value from an X resource string ("Xft.dpi:\t144\n..."); empty when absent.
  static std::string ResourceValue(const char* resources, const char* name);

  // --- pointer and keys (IGraphicsX11Input.cpp) -------------------------------------------------------
  // [ui] The pointer's position in editor units (where the server has it now).
  void GetPointerPosition(float& x, float& y) const override;
  // [ui] Hiding shows an empty cursor and remembers where the pointer was; with lock it is held
  // there during the drag. Showing puts a locked pointer back there first.
  void SetPointerHidden(bool hide, bool lock) override;
  // [ui] Moves the pointer to (x, y) in editor units and remembers it as the last position.
  void WarpPointer(float x, float y) override;
  // [ui] The X cursor of the kind (arrow, I-beam, watch, cross, up arrow, the four resize arrows,
  // move, no, hand, busy, help; others the arrow); the previous kind.
  int SetPointerShape(int kind) override;
  bool CursorLocked() const { return mCursorLock; }
  // The cursor the window shows now (the empty one while hidden), for tests.
  XID DefinedCursor() const { return mDefinedCursor; }
  XID CursorForKind(int kind);
  // The button (1 left, 2 middle, 3 right) that owns the pointer, 0 when none.
  unsigned PressedButton() const { return mPressedButton; }

  // --- prompts and clipboard (IGraphicsX11Prompts.cpp) -------------------------------------------------
  // X has no native controls: the text entry and the popup menu are windows of this layer
  // (X11TextField, X11PopupMenu), answered from the events Idle() handles. While either is open a
  // press on the editor reaches no control: it cancels the entry or closes the menu.
  // [ui] Opens the text field over bounds with the focus (nothing while one is open).
  void OpenNativeTextField(int paramIdx, const char* text, const IBounds& bounds, int length,
                           const ITextStyle& style) override;
  // [ui] Opens the menu below bounds and answers later through DeliverMenuChoice (null); without a
  // window, answered at once with nothing chosen.
  IPopupMenu* OpenNativeMenu(IPopupMenu& menu, const IBounds& bounds, bool isAsync) override;
  // [ui] CLIPBOARD as UTF-8 text (waits briefly for another client's answer); false and empty
  // when there is none.
  bool GetTextFromClipboard(std::string& str) override;
  // [ui] The editor window owns CLIPBOARD with a copy of str until another client takes it.
  bool SetTextInClipboard(const char* str) override;
  // (File and colour choosers, message boxes, links and file paths have no X service: the
  // context's answers "not available" stand.)
  // The prompt windows while open, else 0.
  XWindow TextFieldWindow() const;
  XWindow MenuWindow() const;
  // How long GetTextFromClipboard waits for another client (ms).
  static constexpr int kClipboardWaitMs = 500;

  // [ui] One X event for this window (the layer's own loop, or a test, hands it in).
  void HandleEvent(_XEvent& event);

  // The Windows virtual-key code the editor's key records carry for an X key symbol (0 when it has
  // none).
  static int VirtualKeyFor(unsigned long keysym);

private:
  bool Connect();
  void Disconnect();
  float ReadScreenScale();
  int DoubleClickMs();
  void Present(int x, int y, int w, int h);
  bool EnsureImage();
  // Whether the server still sees the owning button down.
  bool ButtonStillDown() const;
  void OnConfigure(int w, int h);
  // The server destroyed the window under the layer (its parent went): forget it without requests.
  void OnWindowDestroyed();
  void ApplyCursor();
  void ReleaseOwnedCursors();
  // Event handlers (IGraphicsX11Input.cpp).
  IMouseKeys KeysFromState(unsigned state) const;
  // Each takes an event of its kind.
  void OnButtonPress(const _XEvent& e);
  void OnButtonRelease(const _XEvent& e);
  void OnMotion(const _XEvent& e);
  void OnLeave(const _XEvent& e);
  void OnKey(_XEvent& e, bool down);
  // Ends the press that owns the pointer as its release would (a lost grab, a closing window).
  void EndPress();
  // Prompts (IGraphicsX11Prompts.cpp). Hands an event to the prompt window it is for (false when
  // none), then answers a prompt that has ended.
  bool HandlePromptEvent(_XEvent& e);
  void ResolvePrompts();
  // Cancels an open entry and closes an open menu with nothing chosen (a press on the editor, the
  // window closing); false when none was open.
  bool CancelPrompts();

  std::string mDisplayName;
  std::string mError;
  _XDisplay* mDisplay = nullptr;
  XWindow mWindow = 0;
  XWindow mParent = 0;
  bool mTopLevel = false;
  void* mVisual = nullptr; // Visual*
  int mDepth = 0;
  _XGC* mGC = nullptr;
  _XImage* mImage = nullptr;
  XID mDeleteWindow = 0; // atoms
  XID mResourceManager = 0;
  bool mCloseRequested = false;
  bool mMapped = false;
  // The window's size as the server last reported it, and the sizes this layer asked for and has
  // not yet seen reported (a report that is not one of them comes from the host).
  int mWindowW = 0, mWindowH = 0;
  std::vector<std::pair<int, int>> mRequestedSizes;

  // Ticking and painting.
  EditorTickFunc mEditorTick;
  std::chrono::steady_clock::time_point mLastTick;
  int mTicks = 0;
  std::uint64_t mPixelsCopied = 0;
  // The exposed area not yet copied again (pixels; empty when w or h is 0).
  int mExposeL = 0, mExposeT = 0, mExposeR = 0, mExposeB = 0;

  // Pointer: the last position (editor units), the owning button, the double-click detector.
  float mLastX = 0.f;
  float mLastY = 0.f;
  unsigned mPressedButton = 0;
  unsigned long mLastPressTime = 0; // server time, ms
  unsigned mLastPressButton = 0;
  int mLastPressPX = 0, mLastPressPY = 0;
  int mDoubleClickMs = kDefaultDoubleClickMs;

  // Cursor: the shapes made so far, the empty cursor, what the window shows, hiding.
  std::array<XID, kCursorHelp + 1> mCursors{};
  XID mEmptyCursor = 0;
  XID mDefinedCursor = 0;
  bool mCursorLock = false;
  float mHiddenX = 0.f;
  float mHiddenY = 0.f;

  // Prompts and the clipboard.
  std::unique_ptr<X11Clipboard> mClipboard;
  std::unique_ptr<X11TextField> mTextField;
  std::unique_ptr<X11PopupMenu> mMenu;
  IPopupMenu* mOpenMenu = nullptr; // the context's menu shown by mMenu
};

} // namespace igraphics
