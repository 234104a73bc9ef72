/*
 * Writes straight RGBA pixels as a PNG through libpng's simplified write API, and turns
 * premultiplied ARGB pixels into straight RGBA bytes.
 */
#include "PngFile.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace orvane::aaxhost
{
bool WritePngRGBA(const std::string& path, const uint8_t* rgba, int width, int height)
{
  if (!rgba || width <= 0 || height <= 0)
    return false;
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba, width * 4, nullptr) != 0;
  png_image_free(&image);
  // A partly written file is deleted on failure.
  if (!ok)
    std::remove(path.c_str());
  return ok;
}

void UnpremultiplyARGB(uint32_t argb, uint8_t* rgba)
{
  const uint32_t a = argb >> 24;
  for (int c = 0; c < 3; ++c)
  {
    const uint32_t v = (argb >> (16 - 8 * c)) & 0xFF;
    // Divides out alpha with rounding: a = 128, v = 64 gives (16320 + 64) / 128 = 128; min caps
    // channels above alpha at 255, and a = 0 gives black.
    rgba[c] = static_cast<uint8_t>(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0);
  }
  rgba[3] = static_cast<uint8_t>(a);
}
} // namespace orvane::aaxhost
