#include "editor/OrvaneDigitReadout.h"

#include "graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
int DigitOf(double v)
{
  return std::clamp(static_cast<int>(v), 0, 9);
}

double Frac(double v)
{
  return v - std::trunc(v);
}
} // namespace

OrvaneDigitReadout::Digits OrvaneDigitReadout::Absolute(double paramValue)
{
  const double v = std::fabs(paramValue) * 0.1;
  Digits d;
  d.mCount = 2;
  d.mDigit = {DigitOf(v), DigitOf(Frac(v) * 10.0), 0, 0};
  d.mOffset = {27.f, 38.f, 0.f, 0.f};
  return d;
}

OrvaneDigitReadout::Digits OrvaneDigitReadout::Normalised(double value)
{
  Digits d;
  d.mCount = 4;
  d.mOffset = {7.f, 23.f, 34.f, 45.f};
  double v = value;
  for (int i = 0; i < 4; ++i)
  {
    d.mDigit[static_cast<std::size_t>(i)] = DigitOf(v);
    v = Frac(v) * 10.0;
  }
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
