/*
 * Builds the bitmap switch with two states in its base, and each pointer press advances the value
 * by one frame, wrapping after the last.
 */
#include "graphics/IBSwitchControl.h"

#include "graphics/IGraphics.h"

namespace igraphics
{

IBSwitchControl::IBSwitchControl(float x, float y, const IFramedBitmap& bitmap, int paramIdx)
    : ISwitchControlBase(FrameBounds(x, y, bitmap), paramIdx, nullptr, 2), IBitmapBase(bitmap)
{
  AttachIControl(this);
}

void IBSwitchControl::OnPointerDown(float /*x*/, float /*y*/, const IMouseKeys& /*mod*/)
{
  const int n = mBitmap.N();
  // Example: with 4 frames the step is 1/3, giving 0, 0.333, 0.667, 1.0. The next press makes
  // 1.333, which is above 1.001, so the value wraps to 0. The extra 0.001 absorbs rounding in the
  // sums.
  double v = SlotValue(0) + (n < 2 ? 1.0 : 1.0 / (n - 1));
  if (v > 1.001)
    v = 0.0;
  StoreValue(v, 0);
  MarkDirty(true);
}

void IBSwitchControl::OnZoomChanged()
{
  if (mGraphics)
    ReloadAtPixelScale(*mGraphics);
}

} // namespace igraphics
