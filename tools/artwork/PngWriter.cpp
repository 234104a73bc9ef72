/*
 * Turns a cairo ARGB32 image surface into an 8-bit PNG through libpng, one row at a time. Each
 * 32-bit pixel is split into its channels and un-premultiplied for RGBA output, or written without
 * alpha for RGB output. Any failure writes a message to stderr and returns false, with the libpng
 * structures and the file released.
 */
#include "PngWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace orvane::artwork
{
namespace
{

// Reverses premultiplication and rounds to the nearest value. For example c = 64, a = 128 gives
// (16320 + 64) / 128 = 128. A zero alpha gives 0, and a channel larger than its alpha is clamped
// to 255.
std::uint8_t Unpremultiply(std::uint32_t c, std::uint32_t a)
{
  if (a == 0)
    return 0;
  const std::uint32_t v = (c * 255 + a / 2) / a;
  return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}

} // namespace

bool WritePng(cairo_surface_t* surface, const std::string& path, PngColour colour)
{
  // Flushes so that drawing still pending on the surface reaches the pixel data before it is read.
  cairo_surface_flush(surface);
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
  {
    std::fprintf(stderr, "artwork: %s: surface is not ARGB32\n", path.c_str());
    return false;
  }
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const bool alpha = colour == PngColour::RGBA;
  const int channels = alpha ? 4 : 3;

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f)
  {
    std::fprintf(stderr, "artwork: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info)
  {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    return false;
  }
  std::vector<std::uint8_t> row(static_cast<size_t>(w) * channels);
  // libpng reports errors by longjmp back to this point, and this branch then frees both
  // structures and closes the file.
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::fprintf(stderr, "artwork: libpng failed writing %s\n", path.c_str());
    return false;
  }
  png_init_io(png, f);
  // Uses zlib's highest compression level.
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y)
  {
    // Rows start every stride bytes, which may be more than w * 4. ARGB32 stores each pixel as a
    // native 32-bit word with alpha in the top byte and red, green and blue below it, so shifts
    // read the channels whatever the byte order.
    const auto* src = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
    std::uint8_t* dst = row.data();
    for (int x = 0; x < w; ++x, dst += channels)
    {
      const std::uint32_t p = src[x];
      const std::uint32_t a = p >> 24;
      if (alpha)
      {
        dst[0] = Unpremultiply((p >> 16) & 0xFF, a);
        dst[1] = Unpremultiply((p >> 8) & 0xFF, a);
        dst[2] = Unpremultiply(p & 0xFF, a);
        dst[3] = static_cast<std::uint8_t>(a);
      }
      else
      {
        // Copies the premultiplied channels as they are, which matches straight colour only where
        // alpha is 255.
        dst[0] = static_cast<std::uint8_t>((p >> 16) & 0xFF);
        dst[1] = static_cast<std::uint8_t>((p >> 8) & 0xFF);
        dst[2] = static_cast<std::uint8_t>(p & 0xFF);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0)
  {
    std::fprintf(stderr, "artwork: cannot finish %s\n", path.c_str());
    return false;
  }
  return true;
}

} // namespace orvane::artwork
