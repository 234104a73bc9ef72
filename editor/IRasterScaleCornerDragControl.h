#pragma once

#include "graphics/IControl.h"

#include <vector>

namespace igraphics
{

// The zoom handle in the editor's lower-right corner: dragging it scales the whole editor (the
// context does the zooming while its resize is in progress), releasing it snaps the zoom to the
// nearest step unless Shift is held, and a double click returns to 100 %. The handle and its
// hit square keep their size in screen pixels at any zoom; while a drag would snap, a read-out
// beside the handle shows the step it would snap to.
//
// The hit square gives way to every parameter control under it: at some zooms it reaches over
// the "filter type" switch, which must stay clickable over its whole picture.
class IRasterScaleCornerDragControl : public IControl
{
public:
  // size: the handle's side in screen pixels; steps: the zooms a release snaps to.
  IRasterScaleCornerDragControl(const IBounds& editorBounds, float size, std::vector<float> steps, const IRgba& idle,
                                const IRgba& hovered, const IRgba& dragging, const ITextStyle& text);

  // [ui] Re-anchor to the editor's corner for the current zoom (OnAdded also turns hover
  // tracking on).
  void OnAdded() override;
  void OnZoomChanged() override { Reanchor(); }
  void OnBoundsChanged() override { Reanchor(); }

  // [ui] Inside the hit square and over no parameter control.
  bool HitTest(float x, float y) const override;
  // [ui] The diagonal resize pointer while hovered, and back.
  void OnHover(float x, float y, const IMouseKeys& mod) override;
  void OnHoverEnd() override;
  // [ui] Starts the context's drag resize (not for the right button).
  void OnPointerDown(float x, float y, const IMouseKeys& mod) override;
  // [ui] Snaps a changed zoom to the nearest step unless Shift is held (not for the right button).
  void OnPointerUp(float x, float y, const IMouseKeys& mod) override;
  // [ui] Back to zoom 1 (not for the right button).
  void OnDoubleClick(float x, float y, const IMouseKeys& mod) override;
  // [ui] The handle's lower-right triangle, and the read-out while a drag would snap.
  void Paint(IGraphics& g) override;

  // The step nearest to zoom (the smaller one on a tie within 0.0001); zoom itself with no steps.
  float NearestStep(float zoom) const;

  const IBounds& HitSquare() const { return mHitSquare; }
  const IBounds& HandleSquare() const { return mHandleSquare; }
  float StartZoom() const { return mStartZoom; }

private:
  void Reanchor();

  float mSize;
  float mStartZoom = 1.f;
  bool mCursorChanged = false;
  int mPreviousCursor = 0;
  IBounds mHitSquare;
  IBounds mHandleSquare;
  ITextStyle mReadoutText;
  IRgba mIdleColor;
  IRgba mHoveredColor;
  IRgba mDraggingColor;
  std::vector<float> mSteps;
};

} // namespace igraphics
