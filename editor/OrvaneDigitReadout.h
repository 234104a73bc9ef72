#pragma once

#include "graphics/IBounds.h"
#include "graphics/IFramedBitmap.h"

#include <array>

namespace igraphics
{
class IGraphics;
}

namespace orvane
{

// The digits above a resonator knob, drawn from a 10-frame strip (frame k shows digit k - 1)
// into cells one frame wide at fixed offsets from the knob's left edge.
//  - absolute: the parameter's own value |v| / 10 to one decimal as two digits, tens at +27 and
//    units at +38 (a threshold of -24 dB shows 2 4, -43.7 dB shows 4 4);
//  - normalised: the 0-1 value to three decimals as four digits at +7, +23, +34 and +45 (0.5
//    shows 0 5 0 0, 0.012 shows 0 0 1 2); the decimal point belongs to the background picture.
// The digits are those of the value rounded to the precision shown (a half away from zero).
class OrvaneDigitReadout
{
public:
  static constexpr int kMaxDigits = 4;

  struct Digits
  {
    int mCount = 0;
    std::array<int, kMaxDigits> mDigit{};    // each clamped to 0-9
    std::array<float, kMaxDigits> mOffset{}; // units right of the knob's left edge
  };

  static Digits Absolute(double paramValue);
  static Digits Normalised(double value);

  // [ui] Draws the digits with their cell tops at top; nothing when the strip is not loaded.
  static void Paint(igraphics::IGraphics& g, const igraphics::IFramedBitmap& strip, const Digits& digits, float x,
                    float top);
};

} // namespace orvane
