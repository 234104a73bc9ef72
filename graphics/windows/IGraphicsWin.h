#pragma once

#include "graphics/backend/IGraphicsCairo.h"
#include "graphics/windows/VBlankThread.h"
#include "graphics/windows/Win32ResourceStore.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace iplug
{
class IParam;
}

namespace igraphics
{

class IGraphicsWinFileDropTarget;

// The editor on Windows: a child window inside the host's window, drawn by the cairo backend
// and presented from its pixel buffer. Window messages become the context's pointer, wheel,
// key and drop calls; redraws are paced by a 55 ms timer (at 18 frames per second) or, on
// Windows 8 and later, by a vertical-blank thread; the monitor's DPI is followed on every tick.
// The platform services (clipboard, drag and drop, choosers, message boxes, links) are in
// IGraphicsWinServices.cpp.
//
// Everything runs on the host's UI thread except the vertical-blank thread, which reaches only
// its own shared block (see VBlankThread). Units: the context's calls take editor units, the
// window's messages carry client pixels; pixels = units x PixelScale().
class IGraphicsWin : public IGraphicsCairo
{
public:
  // [ui] Called with the button a message box returned.
  using MessageBoxCompletion = std::function<void(int result)>;
  // Called with the chosen file name and folder (both UTF-8; empty name on cancel).
  using FileCompletion = std::function<void(const std::string& fileName, const std::string& folder)>;
  using ColourCompletion = std::function<void(const IRgba& colour)>;

  static constexpr const WCHAR* kWindowClassName = L"IPlugWndClass";
  static constexpr UINT_PTR kFrameTimerID = 2;
  // GetMessageExtraInfo() of mouse messages made by a pen or touch, low byte cleared.
  static constexpr LPARAM kPenOrTouchSignature = 0xFF515700;
  static constexpr LPARAM kPenOrTouchMask = static_cast<LPARAM>(0xFFFFFF00);
  // The buttons whose presses reach the controls (the middle button works none).
  static constexpr WPARAM kPressButtons = MK_LBUTTON | MK_RBUTTON;

  IGraphicsWin(iplug::IGEditorDelegate& dlg, int w, int h, int fps = 0, float scale = 1.f);
  // [ui] Releases the Windows font caches, closes any text field and the window.
  ~IGraphicsWin() override;

  // --- window ------------------------------------------------------------------------------------
  // [ui] Creates the editor window in parent (closing an open one first and keeping its place and
  // size), attaches the controls through the delegate and starts the frame ticks. The window, or
  // null when it could not be made.
  HWND OpenEditorWindow(HWND parent);
  // [ui] Stops the frame ticks, drops the controls and destroys the window; nothing when closed.
  void CloseEditorWindow();
  HWND EditorWindowHandle() const { return mWnd; }
  bool EditorWindowIsOpen() const { return mWnd != nullptr; }
  const char* PlatformName() const { return "win32"; }
  // [ui] The module whose resources and fonts the editor uses (an HMODULE); also the store the
  // context reads bitmaps from. Null: this program's own module.
  void SetModuleHandle(void* module);
  void* ModuleHandle() const { return mModule; }

  // [ui] IGraphics window hooks, on the editor window.
  void* OpenWindow(void* parent) override { return OpenEditorWindow(static_cast<HWND>(parent)); }
  void CloseWindow() override { CloseEditorWindow(); }
  void* GetWindow() override { return mWnd; }
  bool WindowIsOpen() override { return EditorWindowIsOpen(); }

  // [ui] The screen scale of the window's monitor as last stored.
  float MonitorScale() const override { return ScreenScale(); }
  // [ui] Resizes the editor window (and, unless parentAlreadyResized, its parent and grandparent
  // while they are plain child windows) by the difference between the context's pixel size and
  // the window's.
  void ResizeHostWindow(bool parentAlreadyResized) override;
  // [ui] Bit NID_MULTI_INPUT of SM_DIGITIZER.
  bool TouchAvailable() const;

  // --- pointer, cursor, tooltip and menu (IGraphicsWinInput.cpp) -------------------------------
  // [ui] The cursor's position in editor units.
  void GetPointerPosition(float& x, float& y) const override;
  // [ui] Hiding remembers the last pointer position and, with lock (not for pen or touch),
  // pins the pointer there during drags; showing warps it back first when locked.
  void SetPointerHidden(bool hide, bool lock) override;
  // [ui] Moves the cursor to (x, y) in editor units (nothing for pen or touch) and remembers
  // where it landed.
  void WarpPointer(float x, float y) override;
  // [ui] Sets the system cursor of the kind (0 arrow ... 13 help; others the arrow); returns the
  // previous kind.
  int SetPointerShape(int kind) override;
  // [ui] Shows text as the editor's tooltip (the position is the tooltip control's own).
  void ShowTooltip(const char* text, float x, float y) override;
  void HideTooltip() override;
  // [ui] TrackPopupMenu at the bottom-left of bounds, modal. Returns the menu with its chosen
  // item set, -1 when dismissed (the answer is always synchronous here).
  IPopupMenu* OpenNativeMenu(IPopupMenu& menu, const IBounds& bounds, bool isAsync) override;
  // [ui] An EDIT child over bounds in the style's alignment, colours and font, holding text
  // (at most length characters, all selected). Return commits and Escape cancels on the next
  // frame tick, as does a click on the editor (cancel) or the field losing the focus (commit).
  // Characters are filtered by the parameter's type: digits, '+' and '-' for boolean, integer
  // and enumerated parameters, also '.' for doubles. One field at a time.
  void OpenNativeTextField(int paramIdx, const char* text, const IBounds& bounds, int length,
                           const ITextStyle& style) override;
  HWND TextFieldWindow() const { return mTextField; }
  std::int32_t TextEntryState() const { return mTextEntryState; }
  bool PenOrTouch() const { return mPenOrTouch; }
  bool CursorLocked() const { return mCursorLock; }
  HWND TooltipWindow() const { return mTooltip; }
  bool TooltipShown() const { return mTooltipShown; }

  // [ui] Finishes the frame in the pixel buffer and copies the parts of it under the window's
  // update region to the window (inside WM_PAINT, between BeginPaint and EndPaint).
  void FinishFrame() override;

  // --- platform fonts -------------------------------------------------------------------------
  // [ui] A GDI font from a font file or a "ttf" resource of the module.
  PlatformFontPtr LoadPlatformFont(const char* fontID, const char* fileNameOrResource) override;
  // [ui] An installed family (style 0 regular, 1 bold, 2 italic).
  PlatformFontPtr LoadPlatformFont(const char* fontID, const char* familyName, int style) override;
  // [ui] Keeps a copy of the font's HFONT for the native text field under (fontID, 1).
  void CachePlatformFont(const char* fontID, PlatformFont& font) override;

  // --- platform services (IGraphicsWinServices.cpp) ---------------------------------------------
  // [ui] CF_UNICODETEXT as UTF-8; false and empty when there is none.
  bool ReadClipboardText(std::string& text);
  // [ui] Replaces the clipboard with the text; an empty text leaves it empty.
  bool WriteClipboardText(const std::string& text);
  // [ui] Replaces the clipboard with a one-file CF_HDROP list.
  bool WriteClipboardPath(const std::string& path);
  // [ui] Drags the file out of the editor (modal until the drop); true only when a target took
  // the drop (false when the user cancelled, nothing took it, or the drag failed).
  bool DragFileOut(const std::string& path);
  // [ui] MessageBoxW owned by the host's top-level window; the button pressed.
  int PresentMessageBox(const char* text, const char* caption, UINT type, MessageBoxCompletion completion = nullptr);
  // [ui] The open (action 0) or save (1) dialog. extensions: space-separated, e.g. "wav aif".
  void ChooseFile(std::string& fileName, std::string& folder, int action, const char* extensions,
                  FileCompletion completion = nullptr);
  // [ui] The folder browser; the folder ends with a backslash, empty on cancel.
  void ChooseFolder(std::string& folder, FileCompletion completion = nullptr);
  // [ui] The colour dialog; on OK the colour's red, green and blue change (alpha stays).
  bool ChooseColour(IRgba& colour, const char* prompt, ColourCompletion completion = nullptr);
  // [ui] Opens url in the browser after the optional confirmation; failureText when offline.
  bool OpenLink(const char* url, const char* caption, const char* confirmText, const char* failureText);
  // [ui] Shows path (selected, when select) in the file browser.
  bool RevealPath(const char* path, bool select);

  // The file chooser's filter for an extension list: "*.wav;*.aif" as display name and pattern,
  // each zero-terminated (so the text holds both and a final terminator), and the default
  // extension (the first one). Empty when the list is.
  static std::vector<WCHAR> FileFilter(const char* extensions, std::vector<WCHAR>& defaultExtension);

  // [ui] The base's names for the services above.
  int ShowMessageBox(const char* str, const char* title, int type) override;
  bool PromptForFile(std::string& fileName, std::string& path, int action = kFileOpen,
                     const char* extensions = "") override;
  bool PromptForDirectory(std::string& dir) override;
  bool PromptForColor(IRgba& color, const char* prompt = "") override;
  bool OpenURL(const char* url, const char* msgWindowTitle = nullptr, const char* confirmMsg = nullptr,
               const char* errMsgOnFailure = nullptr) override;
  bool GetTextFromClipboard(std::string& str) override { return ReadClipboardText(str); }
  bool SetTextInClipboard(const char* str) override { return WriteClipboardText(str ? str : ""); }
  bool SetFilePathInClipboard(const char* path) override { return WriteClipboardPath(path ? path : ""); }
  bool InitiateExternalFileDragDrop(const char* path, const IBounds& /*iconBounds*/) override
  {
    return DragFileOut(path ? path : "");
  }

  // [ui] Dropped files at (x, y) in editor units: one path goes to OnDropText, several to
  // OnDropPaths. False when there was none.
  virtual bool DeliverDroppedPaths(const std::vector<std::string>& paths, float x, float y);

  // --- frame pacing -----------------------------------------------------------------------------
  // [ui] Timer interval for a frame rate: floor(1000 / fps), 15 when that is below 20 (a rate
  // that is not positive counts as the fastest).
  static UINT FrameTimerInterval(int fps);
  // DPI to screen scale: 96 gives 1, otherwise DPI / 96 rounded half away from zero; an unknown
  // DPI (0) gives 1.
  static float ScaleForDpi(UINT dpi);
  // [ui] Whether ticks come from the vertical-blank thread (set at construction on Windows 6.2
  // and later). May be changed only while the window is closed.
  bool UsesVBlankThread() const { return mUseVBlankThread; }
  void SetUseVBlankThread(bool use) { mUseVBlankThread = use; }
  // [ui] The driver calls the vertical-blank thread uses instead of gdi32's (null: gdi32's) and
  // how long closing waits for it. For hosts that know better, and for tests.
  void SetVBlankFunctions(const VBlankFunctions* functions);
  void SetVBlankStopWait(DWORD ms) { mVBlankStopWait = ms; }
  VBlankThread* VBlank() const { return mVBlank.get(); }
  // [ui] One frame: text field results, monitor scale, dirty regions invalidated and painted.
  // count: the vertical-blank counter of the tick message (0 from the timer).
  void OnFrameTick(std::int32_t count);

  // The process's count of open editor windows (the window class exists while it is not 0).
  static int OpenWindowCount();

protected:
  // [ui] The scale of the window's monitor (GetDpiForWindow, looked up once at run time; 1
  // without it). A seam for tests that cannot move a window to another monitor.
  virtual float WindowMonitorScale(HWND window) const;
  // [ui] InternetGetConnectedState. A seam for tests, as is the next.
  virtual bool InternetConnected() const;
  // [ui] GetTouchInputInfo for the n touches of a WM_TOUCH. A seam for tests: Wine has no touch
  // input.
  virtual bool ReadTouchInputs(HTOUCHINPUT touches, UINT n, TOUCHINPUT* out);
  // [ui] ShellExecuteW(owner, "open", file, parameters, directory, SW_SHOWNORMAL) as a number
  // (above 32 on success).
  virtual INT_PTR ShellOpen(HWND owner, const WCHAR* file, const WCHAR* parameters, const WCHAR* directory);

private:
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK TextFieldProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void CloseTextField();
  // Pointer messages (IGraphicsWinInput.cpp); each returns the message's result.
  bool ClassifyPointer();
  IMouseState PointerAt(LPARAM lParam, WPARAM keys);
  // A press starts with a left or right button while the other is up and ends when the last of
  // the two is released (one OnPointerDown, one OnPointerUp); middle-button messages and the
  // other button's messages in between reach no control.
  static bool StartsPress(UINT msg, WPARAM wParam);
  static bool IsButtonPress(UINT msg);
  LRESULT OnButtonDown(UINT msg, LPARAM lParam, WPARAM wParam);
  LRESULT OnButtonUp(LPARAM lParam, WPARAM wParam);
  LRESULT OnDoubleClickMessage(UINT msg, LPARAM lParam, WPARAM wParam);
  LRESULT OnMouseMove(LPARAM lParam, WPARAM wParam);
  LRESULT OnKey(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnWheelMessage(LPARAM lParam, WPARAM wParam);
  LRESULT OnTouch(WPARAM wParam, LPARAM lParam);
  void OnMouseHover();
  void OnDropFiles(HDROP drop);
  LRESULT HandleMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void OnCreate(HWND hWnd);
  void OnPaint();
  void SetTooltipText(const WCHAR* text);
  // Context enter and leave hooks around painting and closing: nothing for this backend.
  void EnterContext() {}
  void LeaveContext() {}
  // The top-level owner window for message boxes and the clipboard, found once.
  HWND OwnerWindow();
  // Registers the window class for the first window and unregisters it after the last.
  bool CountWindow(HINSTANCE instance);
  void UncountWindow(HINSTANCE instance);
  HINSTANCE Instance() const;

  // 1. module (an HMODULE) and the resource store over it
  void* mModule = nullptr;
  std::unique_ptr<Win32ResourceStore> mStore;
  // 2-6. windows
  HWND mWnd = nullptr;
  HWND mTextField = nullptr;
  HWND mTooltip = nullptr;
  HWND mParent = nullptr;
  HWND mOwner = nullptr;
  // 7. the text field's previous procedure and font
  WNDPROC mDefEditProc = nullptr;
  HFONT mEditFont = nullptr;
  // 8.
  DWORD mPID = 0;
  // 9.
  bool mOleInitialized = false;
  bool mDropTargetRegistered = false;
  IGraphicsWinFileDropTarget* mDropTarget = nullptr;
  // 10. vertical blank
  std::unique_ptr<VBlankThread> mVBlank;
  std::int32_t mVBlankNextAllowed = 0; // 0 = any
  bool mUseVBlankThread = false;
  bool mVBlankOverride = false;
  VBlankFunctions mVBlankFunctions;
  DWORD mVBlankStopWait = VBlankThread::kStopWaitMs;
  // 11-13. text field
  const iplug::IParam* mEditParam = nullptr;
  ITextStyle mEditStyle;
  IBounds mEditRECT;
  std::int32_t mTextEntryState = 0;
  // 14. tooltip and cursor
  bool mTooltipShown = false;
  float mHiddenX = 0.f;
  float mHiddenY = 0.f;
  int mTooltipIdx = -1;
  // Last pointer event: position (editor units), made by pen or touch, cursor pinned.
  float mLastX = 0.f;
  float mLastY = 0.f;
  bool mPenOrTouch = false;
  bool mCursorLock = false;
  // 15.
  std::string mHostClassName;
  // 16. touches by id
  std::unordered_map<std::int64_t, IMouseState> mTouches;
  // The update region of the WM_PAINT being handled, in client pixels (empty outside it).
  std::vector<RECT> mPaintRects;
  HDC mOwnDC = nullptr;
};

} // namespace igraphics
