#pragma once

#include "graphics/IBitmapControl.h"

namespace orvane
{

// The resonator-count selector: a four-frame picture of four buttons. A click in the n-th
// quarter of its width chooses n + 1 resonators (value n / 3); the frame shows the choice.
class OrvaneResNumControl : public igraphics::IBitmapControl
{
public:
  OrvaneResNumControl(float x, float y, const igraphics::IFramedBitmap& bitmap, int paramIdx);

  // [ui] Stores the quarter's value and sends it to the host. Right clicks never arrive here:
  // the context turns them into the parameter's menu.
  void OnPointerDown(float x, float y, const igraphics::IMouseKeys& mod) override;

  // The value a click at x chooses on a selector spanning left to right.
  static double ValueAt(float x, float left, float right);
};

} // namespace orvane
