/*
 * Runs the editor without a window on top of the Cairo backend. Painting fills the backend's pixel
 * buffer, which WritePNG saves. Text entries and menus take replies from one shared queue in
 * order, whichever kind each reply was queued for. The pointer is a stored position that
 * MovePointer and WarpPointer change.
 */
#include "graphics/headless/IGraphicsHeadless.h"

#include <cairo.h>

namespace igraphics
{

IGraphicsHeadless::IGraphicsHeadless(iplug::IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphicsCairo(dlg, w, h, fps, scale)
{
}

IGraphicsHeadless::~IGraphicsHeadless()
{
  DropAllControls();
}

void IGraphicsHeadless::PaintAll()
{
  // Creating the surface here lets a scene be painted and saved before anything has opened it, as
  // in a test that only builds a context.
  if (!PixelBuffer().Surface())
    OnSurfaceCreated();
  MarkAllDirty();
  IBoundsList regions;
  regions.Add(GetBounds());
  PaintRegions(regions);
  // Cleared after painting so the next dirty-region collection does not paint the same controls
  // again.
  MarkAllClean();
}

bool IGraphicsHeadless::WritePNG(const std::string& path) const
{
  cairo_surface_t* surface = PixelBuffer().Surface();
  if (!surface || path.empty())
    return false;
  cairo_surface_flush(surface);
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void IGraphicsHeadless::OpenNativeTextField(int paramIdx, const char* text, const IBounds& bounds, int length,
                                            const ITextStyle& /*style*/)
{
  ++mTextFieldsOpened;
  mLastTextField = {paramIdx, text ? text : "", bounds, length};
  if (mReplies.empty())
    return;
  // The queue is shared with menus, so a reply queued with ReplyToMenu is consumed here as well
  // and applies its empty text.
  const Reply reply = std::move(mReplies.front());
  mReplies.pop_front();
  if (reply.mCancelled)
    DismissTextField();
  else
    ApplyTextFieldResult(reply.mText.c_str());
}

IPopupMenu* IGraphicsHeadless::OpenNativeMenu(IPopupMenu& menu, const IBounds& bounds, bool /*isAsync*/)
{
  ++mMenusOpened;
  mLastMenuBounds = bounds;
  // Reset first so that a menu with no reply, or with a cancelled one, reports nothing chosen.
  menu.SetChosenItemIdx(-1);
  if (!mReplies.empty())
  {
    const Reply reply = std::move(mReplies.front());
    mReplies.pop_front();
    if (!reply.mCancelled)
      menu.SetChosenItemIdx(reply.mItem);
  }
  return &menu;
}

void IGraphicsHeadless::GetPointerPosition(float& x, float& y) const
{
  x = mPointerX;
  y = mPointerY;
}

void IGraphicsHeadless::SetPointerHidden(bool hide, bool lock)
{
  const bool wasHidden = CursorHidden();
  float hiddenX = 0.f;
  float hiddenY = 0.f;
  // The hidden position is read before the base call, so the warp below puts a locked pointer back
  // where it was when it was hidden.
  GetHiddenPointerPosition(hiddenX, hiddenY);
  IGraphicsCairo::SetPointerHidden(hide, lock);
  if (!hide && wasHidden && lock)
    WarpPointer(hiddenX, hiddenY);
}

void IGraphicsHeadless::WarpPointer(float x, float y)
{
  mPointerX = x;
  mPointerY = y;
  ++mWarps;
}

void IGraphicsHeadless::MovePointer(float x, float y)
{
  mPointerX = x;
  mPointerY = y;
}

} // namespace igraphics
