#include "editor/OrvaneDigitReadout.h"

#include "graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
int DigitOf(long long n)
{
  return static_cast<int>(std::clamp(n, 0ll, 9ll));
}

// v in units of the last digit shown (v / unit), rounded to the nearest whole number, a half
// away from zero. Stepping digits out of v itself with repeated frac(v) * 10 loses the last one
// to binary rounding (0.012 * 1000 is 11.999...); a first rounding to a millionth of a digit
// takes off that error, so values that lie on a decimal half (56.5 dB) round as written.
long long InUnitsOf(double v, double unit)
{
  if (!std::isfinite(v))
    return 0;
  const double digits = std::round(v / unit * 1e6) / 1e6;
  return std::llround(std::clamp(digits, -1e12, 1e12));
}
} // namespace

OrvaneDigitReadout::Digits OrvaneDigitReadout::Absolute(double paramValue)
{
  // |v| / 10 with one decimal: the whole value in units of 1.
  const long long n = InUnitsOf(std::fabs(paramValue), 1.0);
  Digits d;
  d.mCount = 2;
  d.mDigit = {DigitOf(n / 10), DigitOf(n % 10), 0, 0};
  d.mOffset = {27.f, 38.f, 0.f, 0.f};
  return d;
}

OrvaneDigitReadout::Digits OrvaneDigitReadout::Normalised(double value)
{
  // Three decimals: the value in thousandths.
  const long long n = std::max(InUnitsOf(value, 0.001), 0ll);
  Digits d;
  d.mCount = 4;
  d.mDigit = {DigitOf(n / 1000), DigitOf(n / 100 % 10), DigitOf(n / 10 % 10), DigitOf(n % 10)};
  d.mOffset = {7.f, 23.f, 34.f, 45.f};
  return d;
}

void OrvaneDigitReadout::Paint(igraphics::IGraphics& g, const igraphics::IFramedBitmap& strip, const Digits& digits,
                               float x, float top)
{
  if (!strip.IsValid())
    return;
  const float w = static_cast<float>(strip.FrameWidth());
  const float h = static_cast<float>(strip.FrameHeight());
  for (int i = 0; i < digits.mCount; ++i)
  {
    const float l = x + digits.mOffset[static_cast<std::size_t>(i)];
    g.BlitFrame(strip, igraphics::IBounds(l, top, l + w, top + h), digits.mDigit[static_cast<std::size_t>(i)] + 1);
  }
}

} // namespace orvane
