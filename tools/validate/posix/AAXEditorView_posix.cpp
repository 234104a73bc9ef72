/*
 * Hands the plug-in a headless parent view as its AAX view container and counts the frames that
 * view presents, without showing anything on screen.
 */
#include "AAXEditorView.h"

#include "aax/AAX_IViewContainer.h"
#include "dll/native/HeadlessParentView.h"

namespace orvane::validate
{
class AAXEditorView::Impl : public AAX_IViewContainer
{
public:
  Impl()
  {
    mParent.mUser = this;
    // Finds the Impl through mUser and ignores the pixels, only counting calls.
    mParent.mPresent = [](void* user, const uint8_t*, int, int, int) { ++static_cast<Impl*>(user)->mFrames; };
  }
  void* GetPtr() override { return &mParent; }
  AAX_Result SetViewSize(const AAX_Point&) override { return AAX_SUCCESS; }

  OrvaneHeadlessParentView mParent;
  int mFrames = 0;
};

AAXEditorView::AAXEditorView() : mImpl(std::make_unique<Impl>()) {}
AAXEditorView::~AAXEditorView() = default;
AAX_IViewContainer* AAXEditorView::Container()
{
  return mImpl.get();
}
// Frames arrive through the present callback, so there is nothing to drain.
void AAXEditorView::Pump() {}
int AAXEditorView::Frames() const
{
  return mImpl->mFrames;
}
} // namespace orvane::validate
