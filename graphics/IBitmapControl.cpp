/*
 * Draws and reloads the bitmap for bitmap controls. PaintFrame needs AttachIControl to have run,
 * and each constructor calls it last. ReloadAtPixelScale replaces the bitmap it holds, so later
 * paints use the reloaded one.
 */
#include "graphics/IBitmapControl.h"

#include "graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

namespace igraphics
{

void IBitmapBase::PaintFrame(IGraphics& g)
{
  if (!mControl || !mBitmap.IsValid())
    return;
  const int n = mBitmap.N();
  int frame = 1;
  // Example: value 0.5 with 5 frames gives int(0.5 x 4 + 0.5) + 1 = 3. Frames are numbered from 1.
  if (n >= 2)
    frame = std::clamp(static_cast<int>(mControl->SlotValue(0) * (n - 1) + 0.5) + 1, 1, n);
  const IBounds& r = mControl->GetRECT();
  const float w = static_cast<float>(mBitmap.FrameWidth());
  const float h = static_cast<float>(mBitmap.FrameHeight());
  const float l = r.MW() - w / 2.f;
  const float t = r.MH() - h / 2.f;
  g.BlitFrame(mBitmap, IBounds(l, t, l + w, t + h), frame, &mControl->GetBlend());
}

void IBitmapBase::ReloadAtPixelScale(IGraphics& g)
{
  if (mBitmap.ResourceName().empty())
    return;
  // Rounds up, so a draw scale of 1.5 on a screen scale of 1 loads the scale-2 bitmap.
  const int scale = static_cast<int>(std::ceil(g.ZoomFactor() * g.ScreenScale()));
  mBitmap = g.LoadFramedBitmap(mBitmap.ResourceName().c_str(), mBitmap.N(), mBitmap.FramesSideBySide(), scale);
}

IBitmapControl::IBitmapControl(float x, float y, const IFramedBitmap& bitmap, int paramIdx, int blendKind)
    : IControl(FrameBounds(x, y, bitmap), paramIdx), IBitmapBase(bitmap)
{
  // The weight starts at 1. SetInactive later changes only the weight, keeping this blend kind.
  mBlend = IBlendMode(blendKind, 1.f);
  AttachIControl(this);
}

void IBitmapControl::OnZoomChanged()
{
  if (mGraphics)
    ReloadAtPixelScale(*mGraphics);
}

} // namespace igraphics
