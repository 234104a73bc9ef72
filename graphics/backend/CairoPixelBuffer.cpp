#include "graphics/backend/CairoPixelBuffer.h"

#include <algorithm>
#include <cstring>

namespace igraphics
{

namespace
{

void PutLE32(uint8_t* p, uint32_t v)
{
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

void PutLE16(uint8_t* p, uint16_t v)
{
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

} // namespace

CairoPixelBuffer::~CairoPixelBuffer()
{
  DropSurface();
}

void CairoPixelBuffer::DropSurface()
{
  if (mSurface)
  {
    cairo_surface_finish(mSurface);
    cairo_surface_destroy(mSurface);
    mSurface = nullptr;
  }
}

bool CairoPixelBuffer::Resize(int w, int h)
{
  DropSurface();
  w = std::max(w, 0);
  h = std::max(h, 0);
  mWidth = w;
  mHeight = h;
  mBytes.assign(kHeaderSize + size_t(w) * size_t(h) * 4, 0);

  // BITMAPINFOHEADER, little-endian: size, width, height (negative: rows run top-down),
  // planes 1, 32 bits per pixel, BI_RGB (0); every other field 0.
  uint8_t* hdr = mBytes.data();
  PutLE32(hdr + 0, uint32_t(kHeaderSize));
  PutLE32(hdr + 4, uint32_t(int32_t(w)));
  PutLE32(hdr + 8, uint32_t(int32_t(-h)));
  PutLE16(hdr + 12, 1);
  PutLE16(hdr + 14, 32);

  if (w == 0 || h == 0)
    return false;
  // CAIRO_FORMAT_ARGB32 is a native-endian premultiplied 0xAARRGGBB word: on a
  // little-endian machine its bytes are B, G, R, A, and its stride for any width is w x 4.
  if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != w * 4)
    return false;
  mSurface = cairo_image_surface_create_for_data(Pixels(), CAIRO_FORMAT_ARGB32, w, h, w * 4);
  if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS)
  {
    DropSurface();
    return false;
  }
  return true;
}

uint32_t CairoPixelBuffer::PixelAt(int x, int y) const
{
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    return 0;
  if (mSurface)
    cairo_surface_flush(mSurface);
  const uint8_t* p = Pixels() + (size_t(y) * size_t(mWidth) + size_t(x)) * 4;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace igraphics
