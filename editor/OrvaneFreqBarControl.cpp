/*
 * Draws the low–high frequency range as two end caps cut from the bar image with a translucent
 * fill between them. The plug-in supplies the marker offsets through FollowRange or SetOffsets,
 * and Paint only reads them.
 */
#include "editor/OrvaneFreqBarControl.h"

#include "effect/OrvaneFeedback.h"
#include "graphics/IGraphics.h"

namespace orvane
{

OrvaneFreqBarControl::OrvaneFreqBarControl(const igraphics::IBounds& bounds, const igraphics::IFramedBitmap& bar)
    : IControl(bounds), mBar(bar)
{
}

void OrvaneFreqBarControl::SetOffsets(int low, int high)
{
  mLow = low;
  mHigh = high;
  // Only a redraw is requested; the offsets are not checked against each other or the width.
  MarkDirty(false, -1);
}

void OrvaneFreqBarControl::FollowRange(OrvaneFreqBarControl& bar, double lowFreq, double highFreq)
{
  // The width is truncated to whole units, so the markers land on integer offsets from the bar's
  // left edge.
  const int width = static_cast<int>(bar.GetRECT().W());
  const FreqBarPositions p = ComputeFreqBarPositions(lowFreq, highFreq, width);
  bar.SetOffsets(p.mLow, p.mHigh);
}

void OrvaneFreqBarControl::Paint(igraphics::IGraphics& g)
{
  if (!mBar.IsValid())
    return;
  const float l = mRECT.L;
  const float t = mRECT.T;
  const float h = static_cast<float>(mBar.FrameHeight());
  const float lo = static_cast<float>(mLow);
  const float hi = static_cast<float>(mHigh);
  const float cap = static_cast<float>(kCapWidth);

  // The left cap comes from the image's first 5 columns. With L 124, low 40 and high 200, the left
  // cap spans 164–169, the fill 169–319 and the right cap 319–324.
  g.BlitImage(mBar, igraphics::IBounds(l + lo, t, l + lo + cap, t + h), 0.f, 0.f, nullptr);
  g.PaintRect(igraphics::IRgba(190, 110, 170, 210), igraphics::IBounds(l + lo + cap, t, l + hi - cap, t + h));
  // The right cap's source starts 5 units before the image's right edge, so it shows the image's
  // last columns.
  g.BlitImage(mBar, igraphics::IBounds(l + hi - cap, t, l + hi, t + h), static_cast<float>(mBar.FrameWidth()) - cap,
              0.f, nullptr);
}

} // namespace orvane
