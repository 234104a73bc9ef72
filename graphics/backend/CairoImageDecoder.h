#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace igraphics
{

// Decodes PNG (libpng) and JPEG (libjpeg) bytes, told apart by their signatures, into a
// new ARGB32 image surface: native-endian 0xAARRGGBB words, alpha premultiplied.
// Returns null for anything else, for damaged or truncated data, for images wider or
// taller than cairo's 32767 pixels, and for images of more than 16777216 (2^24) pixels.
// The caller destroys the surface.
// [any]
cairo_surface_t* DecodeImage(const uint8_t* bytes, size_t size);

// True when the lower-cased extension contains "png", "jpg" or "jpeg".
bool IsSupportedImageExtension(std::string_view extension);

} // namespace igraphics
