/*
 * Builds the bitmap knob with bounds taken from the frame size and the cursor hidden while
 * dragging. It points the mix-in at this control so PaintFrame can read the control's value and
 * rectangle.
 */
#include "graphics/IBKnobControl.h"

#include "graphics/IGraphics.h"

namespace igraphics
{

IBKnobControl::IBKnobControl(float x, float y, const IFramedBitmap& bitmap, int paramIdx, EDirection direction,
                             double gearing)
    : IKnobControlBase(FrameBounds(x, y, bitmap), paramIdx, direction, gearing), IBitmapBase(bitmap)
{
  mHideCursorOnDrag = true;
  AttachIControl(this);
}

void IBKnobControl::OnZoomChanged()
{
  if (mGraphics)
    ReloadAtPixelScale(*mGraphics);
}

} // namespace igraphics
