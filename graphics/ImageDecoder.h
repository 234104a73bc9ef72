#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace igraphics
{

// Decoded pixels: width x height, 4 bytes per pixel in blue, green, red, alpha order with alpha
// premultiplied, rows of exactly width x 4 bytes (the layout of a 32-bit ARGB raster surface on a
// little-endian machine).
struct DecodedImage
{
  int mWidth = 0;
  int mHeight = 0;
  std::vector<std::uint8_t> mPixels;

  bool IsValid() const { return mWidth > 0 && mHeight > 0; }
};

// PNG (libpng) and JPEG (libjpeg) decoding to premultiplied BGRA. The format is told by the
// bytes' signature, not by a name. Corrupt, truncated or unsupported data gives an invalid image;
// nothing throws. any thread
class ImageDecoder
{
public:
  static DecodedImage Decode(std::span<const std::uint8_t> bytes);
  static DecodedImage DecodePNG(std::span<const std::uint8_t> bytes);
  static DecodedImage DecodeJPEG(std::span<const std::uint8_t> bytes);
  // Images larger than this many pixels in either direction are refused.
  static constexpr int kMaxDimension = 1 << 15;
};

} // namespace igraphics
