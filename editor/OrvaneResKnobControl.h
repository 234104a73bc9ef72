#pragma once

#include "editor/OrvaneDigitReadout.h"
#include "graphics/IBKnobControl.h"

namespace orvane
{

// A filmstrip knob of the resonator row with its digit read-out in the 58 units above it. It
// draws over the read-out's area but takes the pointer on the knob only; dragging, the wheel
// and the zoom reload (the knob strip only; the digits keep the scale they were loaded at) are
// those of the bitmap knob.
class OrvaneResKnobControl : public igraphics::IBKnobControl
{
public:
  static constexpr float kReadoutHeight = 58.f;
  static constexpr double kGearing = 10.0;

  // absoluteReadOut: the parameter's own value |v| / 10 as two digits (threshold); otherwise
  // the normalised value as four digits.
  OrvaneResKnobControl(float x, float y, const igraphics::IFramedBitmap& knob, const igraphics::IFramedBitmap& digits,
                       int paramIdx, bool absoluteReadOut);

  // [ui] The read-out, then the knob's frame.
  void Paint(igraphics::IGraphics& g) override;

  // What the read-out shows now.
  OrvaneDigitReadout::Digits Readout() const;
  const igraphics::IBounds& KnobRect() const { return mKnobRect; }
  const igraphics::IFramedBitmap& DigitBitmap() const { return mDigits; }

private:
  igraphics::IFramedBitmap mDigits;
  float mReadoutTop;
  igraphics::IBounds mKnobRect;
  bool mAbsoluteReadOut;
};

} // namespace orvane
