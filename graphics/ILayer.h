#pragma once

#include "graphics/APIBitmap.h"
#include "graphics/IBounds.h"
#include "graphics/IPattern.h"

#include <memory>

namespace igraphics
{

// An offscreen drawing target opened by StartLayer: while it is the top layer the backend draws
// into its bitmap (a raster surface). Bounds are in editor units of the context.
class ILayer
{
public:
  ILayer(std::unique_ptr<APIBitmap> bitmap, const IBounds& bounds, bool cacheable)
      : mBitmap(std::move(bitmap)), mBounds(bounds), mCacheable(cacheable)
  {
  }

  APIBitmap* GetAPIBitmap() const { return mBitmap.get(); }
  std::unique_ptr<APIBitmap> TakeAPIBitmap() { return std::move(mBitmap); }
  const IBounds& Bounds() const { return mBounds; }
  bool Cacheable() const { return mCacheable; }

private:
  std::unique_ptr<APIBitmap> mBitmap;
  IBounds mBounds;
  bool mCacheable;
};

using ILayerPtr = std::unique_ptr<ILayer>;

} // namespace igraphics

namespace igraphics
{

// A drop shadow for a layer: the pattern that colours it, blur size, offset (editor units),
// opacity and whether the layer's own drawing stays on top.
struct IShadow
{
  IFillPattern mPattern{kColorBlack};
  float mBlurSize = 0.f;
  float mXOffset = 0.f;
  float mYOffset = 0.f;
  float mOpacity = 1.f;
  bool mDrawForeground = true;
};

} // namespace igraphics
