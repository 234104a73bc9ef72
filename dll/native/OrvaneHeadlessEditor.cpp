// The native library's editor platform: the headless graphics context, shown in the host's
// headless parent view. Each time the editor opens and before it closes, the whole editor is
// painted and presented to the parent. Painting runs inside a framework timer tick, so that it
// never overlaps the editor timer's deliveries to the controls.
#include "IPlug/Timer.h"
#include "dll/native/HeadlessParentView.h"
#include "effect/Orvane.h"
#include "graphics/GraphicsBridge.h"
#include "graphics/headless/IGraphicsHeadless.h"

#include <atomic>
#include <chrono>
#include <thread>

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
    Present();
    return mParent;
  }
  void CloseWindow() override
  {
    if (mParent)
      Present();
    mParent = nullptr;
  }
  void* GetWindow() override { return mParent; }

private:
  // [ui] Paints everything and hands the frame to the parent, from one timer tick.
  void Present()
  {
    std::atomic<bool> done{false};
    auto timer = iplug::Timer::Create(
        [this, &done](iplug::Timer& self)
        {
          if (done.load())
            return;
          PaintAll();
          const auto& buffer = PixelBuffer();
          if (mParent && mParent->mPresent && buffer.Pixels())
            mParent->mPresent(mParent->mUser, buffer.Pixels(), buffer.Width(), buffer.Height(), buffer.RowBytes());
          done.store(true);
          self.Stop();
        },
        1);
    for (int i = 0; i < 2000 && !done.load(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    timer.reset();
  }

  OrvaneHeadlessParentView* mParent = nullptr;
};

// Installed when the library loads: the graphics bridge and the editor factory (the layout is
// the editor layer's).
struct InstallEditor
{
  InstallEditor()
  {
    igraphics::InstallGraphicsBridge();
    orvane::Orvane::SetEditorHooks(
        [](orvane::Orvane& plug) -> igraphics::IGraphics*
        { return new OrvaneHeadlessEditor(plug, orvane::kEditorWidth, orvane::kEditorHeight, orvane::kEditorFps); },
        nullptr);
  }
} sInstallEditor;
} // namespace
