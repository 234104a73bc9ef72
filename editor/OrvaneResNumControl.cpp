/*
 * Turns a click's x position into one of four evenly spaced values, sending the chosen value on to
 * the host.
 */
#include "editor/OrvaneResNumControl.h"

#include <algorithm>

namespace orvane
{

OrvaneResNumControl::OrvaneResNumControl(float x, float y, const igraphics::IFramedBitmap& bitmap, int paramIdx)
    : IBitmapControl(x, y, bitmap, paramIdx, igraphics::kBlendSrcOver)
{
}

double OrvaneResNumControl::ValueAt(float x, float left, float right)
{
  // For a selector from 0 to 80, x 45 gives 45 / 20 = 2, so the value is 2/3. Clicks past either
  // edge clamp to zone 0 or 3.
  const int zone = std::clamp(static_cast<int>((x - left) / ((right - left) * 0.25f)), 0, 3);
  return zone / 3.0;
}

void OrvaneResNumControl::OnPointerDown(float x, float /*y*/, const igraphics::IMouseKeys& /*mod*/)
{
  StoreValue(ValueAt(x, mRECT.L, mRECT.R));
  MarkDirty(true);
}

} // namespace orvane
