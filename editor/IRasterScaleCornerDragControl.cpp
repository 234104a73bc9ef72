/*
 * Implements the corner zoom handle. The constructor places its squares for zoom 1, and Reanchor
 * recomputes them from the context's size and zoom so they keep their screen size. A press records
 * the start zoom and begins the context's drag resize. A release that moved the zoom asks the
 * context to snap to the nearest step. A double click resizes to zoom 1 and finishes the resize.
 * Paint compares the current zoom with the start zoom and uses NearestStep to show the step a
 * release would pick.
 */
#include "editor/IRasterScaleCornerDragControl.h"

#include "graphics/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace igraphics
{
namespace
{
constexpr float kZoomEpsilon = 0.0001f;
// Room left and above the hit square for the zoom read-out, in screen pixels.
constexpr float kReadoutRoom = 72.f;
} // namespace

IRasterScaleCornerDragControl::IRasterScaleCornerDragControl(const IBounds& editorBounds, float size,
                                                             std::vector<float> steps, const IRgba& idle,
                                                             const IRgba& hovered, const IRgba& dragging,
                                                             const ITextStyle& text)
    : IControl(IBounds(editorBounds.R - 2.f * size + 1.f, editorBounds.B - 2.f * size + 1.f, editorBounds.R - 1.f,
                       editorBounds.B - 1.f)),
      mSize(size), mHandleSquare(editorBounds.R - size + 1.f, editorBounds.B - size + 1.f, editorBounds.R - 1.f,
                                 editorBounds.B - 1.f),
      mReadoutText(text), mIdleColor(idle), mHoveredColor(hovered), mDraggingColor(dragging), mSteps(std::move(steps))
{
  // Sorted once here, so NearestStep's tie rule holds whatever order the caller passes the steps
  // in.
  std::sort(mSteps.begin(), mSteps.end());
}

void IRasterScaleCornerDragControl::Reanchor()
{
  if (!mGraphics)
    return;
  const float w = static_cast<float>(mGraphics->Width());
  const float h = static_cast<float>(mGraphics->Height());
  // Clamped so that a zero or negative zoom cannot divide by zero below.
  const float s = std::max(kZoomEpsilon, mGraphics->ZoomFactor());
  const float hit = 2.f * mSize / s;
  // Screen-pixel sizes become context units by dividing by the zoom: size 10 at zoom 2 gives a hit
  // square 10 units wide and 36 units of read-out room. mRECT also covers that room, so the
  // read-out painted above and left of the handle lies inside the control.
  mRECT = mTargetRECT = IBounds(w - hit + 1.f - kReadoutRoom / s, h - hit + 1.f - kReadoutRoom / s, w - 1.f, h - 1.f);
  mHitSquare = IBounds(w - hit + 1.f, h - hit + 1.f, w - 1.f, h - 1.f);
  mHandleSquare = IBounds(w - mSize / s + 1.f, h - mSize / s + 1.f, w - 1.f, h - 1.f);
}

void IRasterScaleCornerDragControl::OnAdded()
{
  Reanchor();
  if (mGraphics)
    mGraphics->SetHoverTracking(true);
}

bool IRasterScaleCornerDragControl::HitTest(float x, float y) const
{
  if (!mHitSquare.Contains(x, y))
    return false;
  if (!mGraphics)
    return true;
  for (int i = 0; i < mGraphics->NControls(); ++i)
  {
    const IControl* c = mGraphics->ControlAt(i);
    // Only visible, mouse-taking controls with a parameter in slot 0 take priority over the
    // handle; the handle itself is skipped.
    if (c == this || c->ParamOfSlot(0) < 0 || c->IsHidden() || c->IgnoresMouse())
      continue;
    if (c->HitTest(x, y))
      return false;
  }
  return true;
}

void IRasterScaleCornerDragControl::OnHover(float x, float y, const IMouseKeys& mod)
{
  if (!mCursorChanged && mGraphics)
  {
    // Remembers the shape it replaced, once per hover, so OnHoverEnd can restore it.
    mPreviousCursor = mGraphics->SetPointerShape(kCursorSizeNWSE);
    mCursorChanged = true;
  }
  IControl::OnHover(x, y, mod);
}

void IRasterScaleCornerDragControl::OnHoverEnd()
{
  if (mCursorChanged && mGraphics)
    mGraphics->SetPointerShape(mPreviousCursor);
  mCursorChanged = false;
  IControl::OnHoverEnd();
}

void IRasterScaleCornerDragControl::OnPointerDown(float /*x*/, float /*y*/, const IMouseKeys& mod)
{
  if (mod.R || !mGraphics)
    return;
  // The start zoom lets the release and the read-out tell whether the drag changed anything.
  mStartZoom = mGraphics->ZoomFactor();
  mGraphics->SetResizingInProgress(true);
  mGraphics->SetShiftDuringResize(false);
}

float IRasterScaleCornerDragControl::NearestStep(float zoom) const
{
  float best = zoom;
  float bestDistance = INFINITY;
  for (const float step : mSteps) // ascending: on a tie the smaller step stays
  {
    const float d = std::fabs(step - zoom);
    // A later step must be closer by more than the epsilon to replace the current best.
    if (d < bestDistance - kZoomEpsilon)
    {
      best = step;
      bestDistance = d;
    }
  }
  return best;
}

void IRasterScaleCornerDragControl::OnPointerUp(float /*x*/, float /*y*/, const IMouseKeys& mod)
{
  // A right press started no drag, so its release has nothing to snap.
  if (mod.R || mod.S || !mGraphics)
    return;
  const float zoom = mGraphics->ZoomFactor();
  // An unchanged zoom, as after a plain click, leaves nothing to snap.
  if (std::fabs(zoom - mStartZoom) <= kZoomEpsilon)
    return;
  const float step = NearestStep(zoom);
  // With steps 1, 1.5 and 2 and a release at 1.3, the distances are 0.3, 0.2 and 0.7, so 1.5 is
  // requested. A zoom already on a step requests nothing.
  if (std::fabs(step - zoom) > kZoomEpsilon)
    mGraphics->SetPendingSnapScale(step);
}

void IRasterScaleCornerDragControl::OnDoubleClick(float /*x*/, float /*y*/, const IMouseKeys& mod)
{
  if (mod.R || !mGraphics)
    return;
  mGraphics->SetResizingInProgress(true);
  mGraphics->SetShiftDuringResize(false);
  // Keeps the current width and height and sets zoom 1; the resize is marked in progress before
  // this and finished after it.
  mGraphics->ResizeEditor(mGraphics->Width(), mGraphics->Height(), 1.f);
  mGraphics->FinishDragResize();
}

void IRasterScaleCornerDragControl::Paint(IGraphics& g)
{
  // The dragging colour wins over the hover colour while any resize is in progress.
  const IRgba& color = g.ResizingInProgress() ? mDraggingColor : (mMouseIsOver ? mHoveredColor : mIdleColor);
  const IBounds& h = mHandleSquare;
  g.PaintTriangle(color, h.L, h.B, h.R, h.T, h.R, h.B);

  const float zoom = g.ZoomFactor();
  // The read-out shows only during a resize without Shift whose zoom has moved from the start,
  // which is when a release would snap.
  if (!g.ResizingInProgress() || g.ShiftDuringResize() || std::fabs(zoom - mStartZoom) <= kZoomEpsilon)
    return;
  char text[16];
  // Prints the step a release would pick as a whole percentage: zoom 1.3 with a 1.5 step prints
  // 150%.
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(NearestStep(zoom) * 100.f)));
  // Read-out geometry is divided by the zoom to keep a fixed screen size: at zoom 2 the box is 29
  // by 10 units, 58 by 20 pixels on screen.
  const float m = 1.f / std::max(kZoomEpsilon, zoom);
  const IBounds r(h.L - 66.f * m, h.T - 28.f * m, h.L - 8.f * m, h.T - 8.f * m);
  g.PaintRoundRect(IRgba(220, 24, 24, 24), r, 4.f * m);
  g.StrokeRoundRect(IRgba(220, 255, 255, 255), r, 4.f * m, nullptr, 1.f);
  ITextStyle style = mReadoutText;
  style.mSize = 12.f * m;
  g.WriteText(style, text, r);
}

} // namespace igraphics
