#pragma once

#include "graphics/backend/IGraphicsCairo.h"

#include <deque>
#include <string>

namespace igraphics
{

// A platform layer without a window, for tools and tests: drawing goes into the backend's pixel
// buffer as usual and can be written to a PNG file. Its user answers prompts from a queue of
// replies given in advance; the pointer is a recorded position that hiding and warping act on.
// Tooltips, choosers, clipboard and browser keep the context's defaults, which do nothing or
// report that the service is unavailable.
class IGraphicsHeadless : public IGraphicsCairo
{
public:
  // A scripted answer to the next text entry or menu.
  struct Reply
  {
    bool mCancelled = false;
    std::string mText; // for a text entry
    int mItem = -1;    // for a menu
  };

  // What the last text entry was opened with.
  struct TextFieldRequest
  {
    int mParamIdx = -1;
    std::string mText;
    IBounds mBounds;
    int mLength = 0;
  };

  IGraphicsHeadless(iplug::IGEditorDelegate& dlg, int w, int h, int fps = 0, float scale = 1.f);
  // Drops the controls while this is still a headless context, so that captures end (gestures
  // and the hidden pointer included) through this platform.
  ~IGraphicsHeadless() override;

  // [ui] There is no window; closing the editor drops the controls as a closing window does.
  void CloseWindow() override { OnSurfaceDestroyed(); }
  // [ui] The screen scale stored with StoreMonitorScale (1.0 until then).
  float MonitorScale() const override { return ScreenScale(); }

  // [ui] Sizes the buffer (as a window opening would) if that has not happened yet, marks every
  // control dirty and paints the whole editor.
  void PaintAll();

  // [ui] Writes the pixel buffer as a PNG (straight alpha); false when there is no buffer yet or
  // the file cannot be written.
  bool WritePNG(const std::string& path) const;

  // --- the scripted user ------------------------------------------------------------------------
  // [ui] Queues the text typed into the next text entry (applied when it opens).
  void ReplyToTextField(std::string text) { mReplies.push_back({false, std::move(text), -1}); }
  // [ui] Queues the item chosen in the next menu.
  void ReplyToMenu(int item) { mReplies.push_back({false, {}, item}); }
  // [ui] Queues a dismissal (Escape) of the next text entry or menu.
  void ReplyCancelled() { mReplies.push_back({true, {}, -1}); }
  std::size_t PendingReplies() const { return mReplies.size(); }

  // [ui] A text entry takes the next reply: its text is applied, a cancel dismisses the entry.
  // With no reply queued the entry stays open until ApplyTextFieldResult or DismissTextField.
  void OpenNativeTextField(int paramIdx, const char* text, const IBounds& bounds, int length,
                           const ITextStyle& style) override;
  // [ui] A menu takes the next reply and is answered at once; with none queued, or a cancel, it
  // closes with nothing chosen.
  IPopupMenu* OpenNativeMenu(IPopupMenu& menu, const IBounds& bounds, bool isAsync) override;
  int TextFieldsOpened() const { return mTextFieldsOpened; }
  const TextFieldRequest& LastTextField() const { return mLastTextField; }
  int MenusOpened() const { return mMenusOpened; }
  const IBounds& LastMenuBounds() const { return mLastMenuBounds; }

  // --- the recorded pointer ---------------------------------------------------------------------------
  // [ui] Where the pointer was last moved or warped to.
  void GetPointerPosition(float& x, float& y) const override;
  // [ui] Showing a pointer that was hidden with lock puts it back where it was hidden.
  void SetPointerHidden(bool hide, bool lock) override;
  void WarpPointer(float x, float y) override;
  // [ui] Where the window host would see the pointer now (events do not move it; tests do).
  void MovePointer(float x, float y);
  int Warps() const { return mWarps; }

private:
  std::deque<Reply> mReplies;
  int mTextFieldsOpened = 0;
  TextFieldRequest mLastTextField;
  int mMenusOpened = 0;
  IBounds mLastMenuBounds;
  float mPointerX = 0.f;
  float mPointerY = 0.f;
  int mWarps = 0;
};

} // namespace igraphics
