#pragma once

#include "graphics/IBitmapControl.h"
#include "graphics/IKnobControlBase.h"

namespace igraphics
{

// A knob drawn as one frame of a bitmap strip: the value picks the frame.
class IBKnobControl : public IKnobControlBase, public IBitmapBase
{
public:
  // Bounds: (x, y) plus the bitmap's frame size.
  IBKnobControl(float x, float y, const IFramedBitmap& bitmap, int paramIdx, EDirection direction = kVertical,
                double gearing = 4.0);

  // [ui] Draws the frame; nothing when the bitmap did not load.
  void Paint(IGraphics& g) override { PaintFrame(g); }
  // [ui] Reloads the bitmap for the new pixel scale.
  void OnZoomChanged() override;
};

} // namespace igraphics
