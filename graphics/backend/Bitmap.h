#pragma once

#include "graphics/APIBitmap.h"

#include <cairo.h>

namespace igraphics
{

// The backend's bitmap: a cairo ARGB32 image surface (premultiplied), either decoded from
// a file (an image) or made for a layer (a surface that is drawn into). Pixel width and
// height are the surface's.
class Bitmap : public APIBitmap
{
public:
  // Takes over one reference of surface.
  Bitmap(cairo_surface_t* surface, float scale, float drawScale, bool isLayer)
      : APIBitmap(surface ? cairo_image_surface_get_width(surface) : 0,
                  surface ? cairo_image_surface_get_height(surface) : 0, scale, drawScale),
        mSurface(surface), mIsLayer(isLayer)
  {
  }
  ~Bitmap() override
  {
    if (mContext)
      cairo_destroy(mContext);
    if (mSurface)
      cairo_surface_destroy(mSurface);
  }

  cairo_surface_t* Surface() const { return mSurface; }
  bool IsLayer() const { return mIsLayer; }

  // The canvas drawing into a layer, made on first use with one saved state (the state
  // ClipTo returns to). Null for a decoded image.
  cairo_t* Context()
  {
    if (!mContext && mIsLayer && mSurface)
    {
      mContext = cairo_create(mSurface);
      cairo_save(mContext);
    }
    return mContext;
  }

private:
  cairo_surface_t* mSurface;
  cairo_t* mContext = nullptr;
  bool mIsLayer;
};

} // namespace igraphics
