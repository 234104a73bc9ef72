#pragma once

#include "graphics/IBitmapControl.h"
#include "graphics/ISwitchControlBase.h"

namespace igraphics
{

// A switch drawn as one frame of a bitmap: each click shows the next frame, after the last the
// first again (a two-frame switch alternates 0 and 1).
class IBSwitchControl : public ISwitchControlBase, public IBitmapBase
{
public:
  // Bounds: (x, y) plus the bitmap's frame size.
  IBSwitchControl(float x, float y, const IFramedBitmap& bitmap, int paramIdx = -1);

  // [ui] Steps the value by 1/(frames - 1) (by 1 for a single frame), wrapping to 0 above 1, and
  // sends it on as a user change.
  void OnPointerDown(float x, float y, const IMouseKeys& mod) override;
  // [ui] Draws the frame; nothing when the bitmap did not load.
  void Paint(IGraphics& g) override { PaintFrame(g); }
  // [ui] Reloads the bitmap for the new pixel scale.
  void OnZoomChanged() override;
};

} // namespace igraphics
