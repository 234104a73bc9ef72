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
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png)))
    ok = false;
  else if (ok)
  {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
      png_write_row(png, rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  ok = (std::fclose(file) == 0) && ok;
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
    rgba[c] = static_cast<uint8_t>(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0);
  }
  rgba[3] = static_cast<uint8_t>(a);
}
} // namespace orvane::aaxhost
