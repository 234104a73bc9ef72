#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace igraphics
{

// The window's pixel buffer: a 40-byte device-independent bitmap header followed by
// w x h pixels, rows top-down of exactly w x 4 bytes, each pixel blue, green, red, alpha
// with alpha premultiplied. A cairo image surface draws straight into these pixels, so
// the bytes handed to the window are the bytes drawn: nothing is copied in between.
class CairoPixelBuffer
{
public:
  static constexpr size_t kHeaderSize = 40;

  CairoPixelBuffer() = default;
  ~CairoPixelBuffer();
  CairoPixelBuffer(const CairoPixelBuffer&) = delete;
  CairoPixelBuffer& operator=(const CairoPixelBuffer&) = delete;

  // Drops the old surface, resizes the buffer to w x h pixels (both clamped to >= 0),
  // fills the header and makes a new surface over the pixels, cleared to transparent.
  // Returns false (and holds no surface) when w or h is 0 or cairo refuses the size.
  bool Resize(int w, int h);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int RowBytes() const { return mWidth * 4; }

  // The whole block: header, then pixels.
  const uint8_t* Data() const { return mBytes.data(); }
  size_t Size() const { return mBytes.size(); }
  uint8_t* Pixels() { return mBytes.empty() ? nullptr : mBytes.data() + kHeaderSize; }
  const uint8_t* Pixels() const { return mBytes.empty() ? nullptr : mBytes.data() + kHeaderSize; }

  // The surface over the pixels (null before the first successful Resize). Owned.
  cairo_surface_t* Surface() const { return mSurface; }

  // Reads the packed B, G, R, A bytes of one pixel as 0xAARRGGBB; 0 outside the buffer.
  uint32_t PixelAt(int x, int y) const;

private:
  void DropSurface();

  std::vector<uint8_t> mBytes;
  int mWidth = 0;
  int mHeight = 0;
  cairo_surface_t* mSurface = nullptr;
};

} // namespace igraphics
