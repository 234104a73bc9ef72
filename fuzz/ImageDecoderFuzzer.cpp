// The PNG and JPEG decoders of the drawing backend: any bytes give an image of sane size or
// none, without a crash.
#include "FuzzCheck.h"

#include "graphics/backend/CairoImageDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  cairo_surface_t* image = igraphics::DecodeImage(data, size);
  if (!image)
    return 0;
  ORVANE_FUZZ_CHECK(cairo_surface_status(image) == CAIRO_STATUS_SUCCESS);
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  ORVANE_FUZZ_CHECK(w > 0 && h > 0 && w <= 32767 && h <= 32767);
  ORVANE_FUZZ_CHECK(cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32);
  // Every pixel is premultiplied: no colour channel above its alpha.
  const unsigned char* pixels = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
    {
      std::uint32_t p;
      __builtin_memcpy(&p, pixels + y * stride + 4 * x, 4);
      const std::uint32_t a = p >> 24;
      ORVANE_FUZZ_CHECK(((p >> 16) & 0xFF) <= a && ((p >> 8) & 0xFF) <= a && (p & 0xFF) <= a);
    }
  cairo_surface_destroy(image);
  return 0;
}
