/*
 * Adds a digit read-out above a bitmap knob. The constructor widens the drawing bounds upward
 * while keeping the pointer target on the knob. Paint draws the read-out, then the knob frame
 * chosen from the normalised value.
 */
#include "editor/OrvaneResKnobControl.h"

#include "IPlug/IParam.h"
#include "graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

namespace orvane
{

OrvaneResKnobControl::OrvaneResKnobControl(float x, float y, const igraphics::IFramedBitmap& knob,
                                           const igraphics::IFramedBitmap& digits, int paramIdx, bool absoluteReadOut)
    : IBKnobControl(x, y, knob, paramIdx, igraphics::kVertical, kGearing), mDigits(digits),
      mReadoutTop(y - kReadoutHeight),
      mKnobRect(x, y, x + static_cast<float>(knob.FrameWidth()), y + static_cast<float>(knob.FrameHeight())),
      mAbsoluteReadOut(absoluteReadOut)
{
  // The bounds are widened after the base constructor set them to the knob alone. OnBoundsChanged
  // lets the base react before the hit target is narrowed back to the knob.
  mRECT = igraphics::IBounds(x, mReadoutTop, mKnobRect.R, mKnobRect.B);
  OnBoundsChanged();
  mTargetRECT = mKnobRect;
  mMouseIsOver = false;
}

OrvaneDigitReadout::Digits OrvaneResKnobControl::Readout() const
{
  if (!mAbsoluteReadOut)
    return OrvaneDigitReadout::Normalised(SlotValue(0));
  const iplug::IParam* param = ParamObjectOfSlot(0);
  // If the slot has no parameter object, the read-out falls back to 0.
  return OrvaneDigitReadout::Absolute(param ? param->FromUnit(SlotValue(0)) : 0.0);
}

void OrvaneResKnobControl::Paint(igraphics::IGraphics& g)
{
  // The read-out is drawn even when the knob strip failed to load.
  OrvaneDigitReadout::Paint(g, mDigits, Readout(), mKnobRect.L, mReadoutTop);
  if (!mBitmap.IsValid())
    return;
  const int n = mBitmap.N();
  // Frames are 1-based and rounded to the nearest. With n 136, value 0 gives 1, value 0.5 gives
  // 67.5 + 0.5 = 68 → 69, and value 1 gives 136.
  const int frame = std::clamp(static_cast<int>(SlotValue(0) * (n - 1) + 0.5) + 1, 1, n);
  g.BlitFrame(mBitmap, mKnobRect, frame, &mBlend);
}

} // namespace orvane
