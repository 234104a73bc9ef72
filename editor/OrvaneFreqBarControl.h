#pragma once

#include "graphics/IControl.h"
#include "graphics/IFramedBitmap.h"

namespace orvane
{

// The bar under the keyboard that marks the "low freq" - "high freq" range: a 5-unit end cap
// from each side of the bar image at each marker, with a translucent fill between them. It
// only draws the marker offsets it holds (units from its left edge); the plug-in sets them.
class OrvaneFreqBarControl : public igraphics::IControl
{
public:
  OrvaneFreqBarControl(const igraphics::IBounds& bounds, const igraphics::IFramedBitmap& bar);

  // [ui] Stores both offsets and marks the bar dirty.
  void SetOffsets(int low, int high);
  // [ui] Places the markers for a frequency range (Hz) on this bar's width; the plug-in's
  // frequency-bar update (Orvane::FreqBarUpdate).
  static void FollowRange(OrvaneFreqBarControl& bar, double lowFreq, double highFreq);

  // [ui] Caps and fill; nothing while the bar image is not loaded.
  void Paint(igraphics::IGraphics& g) override;

  int LowOffset() const { return mLow; }
  const igraphics::IFramedBitmap& BarBitmap() const { return mBar; }
  int HighOffset() const { return mHigh; }

  static constexpr int kCapWidth = 5;

private:
  igraphics::IFramedBitmap mBar;
  int mLow = 0;
  int mHigh = 10;
};

} // namespace orvane
