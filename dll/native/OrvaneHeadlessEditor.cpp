// The native library's editor platform: the headless graphics context, shown in the host's
// headless parent view. Each time the editor opens and before it closes, the whole editor is
// painted and presented to the parent.
#include "OrvaneEditorResources.h"
#include "dll/native/HeadlessParentView.h"
#include "editor/OrvaneEditor.h"
#include "effect/Orvane.h"
#include "graphics/headless/IGraphicsHeadless.h"

namespace
{
class OrvaneHeadlessEditor : public igraphics::IGraphicsHeadless
{
public:
  using IGraphicsHeadless::IGraphicsHeadless;

  // [ui] A non-null parent must be a headless parent view.
  void* OpenWindow(void* parent) override
  {
    auto* view = static_cast<OrvaneHeadlessParentView*>(parent);
    if (!view || view->mMagic != OrvaneHeadlessParentView::kMagic)
      return nullptr;
    mParent = view;
    // What a window host does when its window opens: the layout, then the editor is told.
    GetDelegate()->ArrangeEditor(this);
    GetDelegate()->OnEditorOpened();
    Present();
    return mParent;
  }
  // [ui] Presents a last frame and lets go of the parent.
  void CloseWindow() override
  {
    if (mParent)
      Present();
    mParent = nullptr;
  }
  void* GetWindow() override { return mParent; }

private:
  // [ui] Paints everything and hands the frame to the parent. Opening and closing hold the
  // plug-in's editor-tick lock, so no timer tick delivers into the controls meanwhile.
  void Present()
  {
    PaintAll();
    const auto& buffer = PixelBuffer();
    if (mParent && mParent->mPresent && buffer.Pixels())
      mParent->mPresent(mParent->mUser, buffer.Pixels(), buffer.Width(), buffer.Height(), buffer.RowBytes());
  }

  OrvaneHeadlessParentView* mParent = nullptr;
};

// Installed when the library loads: the graphics bridge, this platform's context as the editor
// factory (reading the pictures and font built into the library) and the editor's layout.
struct InstallEditor
{
  InstallEditor()
  {
    orvane::InstallOrvaneEditorWith(
        [](orvane::Orvane& plug) -> igraphics::IGraphics*
        {
          auto* editor =
              new OrvaneHeadlessEditor(plug, orvane::kEditorWidth, orvane::kEditorHeight, orvane::kEditorFps);
          editor->SetResourceStore(&OrvaneEditorResources());
          return editor;
        });
  }
} sInstallEditor;
} // namespace
