#include "graphics/backend/CairoImageDecoder.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace igraphics
{

namespace
{

constexpr uint32_t kMaxSide = 32767;
// A few bytes of header can claim an image of gigabytes; the surface is allocated before
// any pixel is read, so the size is bounded first. 16 Mpixels (64 MiB) is far beyond any
// editor bitmap at double resolution.
constexpr uint64_t kMaxPixels = uint64_t(1) << 24;
// libjpeg's own working memory: a progressive or multi-scan file keeps every coefficient of
// the image, about 6 bytes per pixel at the size bound. Past this it fails instead.
constexpr long kMaxJpegWorkingBytes = 256L << 20;

bool SizeAllowed(uint64_t w, uint64_t h)
{
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

cairo_surface_t* NewSurface(uint32_t w, uint32_t h)
{
  if (!SizeAllowed(w, h))
    return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  return s;
}

cairo_surface_t* DecodePNG(const uint8_t* bytes, size_t size)
{
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size))
    return nullptr;
  image.format = PNG_FORMAT_BGRA;
  cairo_surface_t* s = NewSurface(image.width, image.height);
  if (!s)
  {
    png_image_free(&image);
    return nullptr;
  }
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  if (!png_image_finish_read(&image, nullptr, data, stride, nullptr))
  {
    png_image_free(&image);
    cairo_surface_destroy(s);
    return nullptr;
  }
  // Straight alpha to premultiplied, rounding to nearest.
  for (uint32_t y = 0; y < image.height; ++y)
  {
    uint8_t* p = data + size_t(y) * size_t(stride);
    for (uint32_t x = 0; x < image.width; ++x, p += 4)
    {
      const unsigned a = p[3];
      if (a == 255)
        continue;
      for (int c = 0; c < 3; ++c)
      {
        const unsigned v = p[c] * a + 128;
        p[c] = uint8_t((v + (v >> 8)) >> 8);
      }
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

struct JpegError
{
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void JpegFail(j_common_ptr info)
{
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// Kept apart from C++ objects with destructors: longjmp skips them.
bool DecodeJPEGInto(const uint8_t* bytes, size_t size, cairo_surface_t** out)
{
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  err.mgr.emit_message = JpegQuiet;
  cairo_surface_t* volatile surface = nullptr;
  if (setjmp(err.jump))
  {
    jpeg_destroy_decompress(&info);
    if (surface)
      cairo_surface_destroy(surface);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxJpegWorkingBytes;
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  // Refused before jpeg_start_decompress, which allocates for the whole image.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !SizeAllowed(info.image_width, info.image_height))
  {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  surface = NewSurface(info.output_width, info.output_height);
  if (!surface || info.output_components != 4)
  {
    jpeg_destroy_decompress(&info);
    if (surface)
      cairo_surface_destroy(surface);
    return false;
  }
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  while (info.output_scanline < info.output_height)
  {
    JSAMPROW row = data + size_t(info.output_scanline) * size_t(stride);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // Opaque pixels: straight and premultiplied are the same.
  cairo_surface_mark_dirty(surface);
  *out = surface;
  return true;
}

} // namespace

cairo_surface_t* DecodeImage(const uint8_t* bytes, size_t size)
{
  if (!bytes || size < 8)
    return nullptr;
  static const uint8_t kPNG[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  if (std::memcmp(bytes, kPNG, 8) == 0)
    return DecodePNG(bytes, size);
  if (bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
  {
    cairo_surface_t* s = nullptr;
    return DecodeJPEGInto(bytes, size, &s) ? s : nullptr;
  }
  return nullptr;
}

bool IsSupportedImageExtension(std::string_view extension)
{
  std::string lower(extension);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return lower.find("png") != std::string::npos || lower.find("jpg") != std::string::npos ||
         lower.find("jpeg") != std::string::npos;
}

} // namespace igraphics
