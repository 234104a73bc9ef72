#pragma once

#include "graphics/IControl.h"
#include "graphics/IFramedBitmap.h"

namespace igraphics
{

// The bitmap mix-in of bitmap controls: holds the framed bitmap and draws the frame that the
// control's first value selects.
class IBitmapBase
{
public:
  explicit IBitmapBase(const IFramedBitmap& bitmap) : mBitmap(bitmap) {}
  virtual ~IBitmapBase() = default;

  // The rectangle of one frame of bitmap with its top-left at (x, y).
  static IBounds FrameBounds(float x, float y, const IFramedBitmap& bitmap)
  {
    return {x, y, x + static_cast<float>(bitmap.FrameWidth()), y + static_cast<float>(bitmap.FrameHeight())};
  }

  // Frame 1 for fewer than 2 frames, else int(value x (N - 1) + 0.5) + 1 clamped to [1, N], drawn
  // centred in the control's drawing rectangle.
  void PaintFrame(IGraphics& g);
  // Reloads the bitmap by its resource name at ceil(draw scale x screen scale); nothing for a
  // bitmap that has no resource name.
  void ReloadAtPixelScale(IGraphics& g);
  const IFramedBitmap& GetBitmap() const { return mBitmap; }

protected:
  void AttachIControl(IControl* control) { mControl = control; }

  IFramedBitmap mBitmap;
  IControl* mControl = nullptr;
};

// A control that shows a bitmap (a frame of it chosen by its value when it has several).
class IBitmapControl : public IControl, public IBitmapBase
{
public:
  // Bounds: (x, y) plus the bitmap's frame size; blend (blendKind, 1.0).
  IBitmapControl(float x, float y, const IFramedBitmap& bitmap, int paramIdx = -1, int blendKind = kBlendSrcOver);

  // [ui] Draws the frame; nothing when the bitmap did not load.
  void Paint(IGraphics& g) override { PaintFrame(g); }
  // [ui] Reloads the bitmap for the new pixel scale.
  void OnZoomChanged() override;
};

} // namespace igraphics
