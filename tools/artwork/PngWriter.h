#pragma once

#include <cairo.h>
#include <string>

namespace orvane::artwork
{

// Colour type of a written PNG: 8-bit RGB (opaque images) or 8-bit RGBA.
enum class PngColour
{
  RGB,
  RGBA
};

// Writes an image surface (CAIRO_FORMAT_ARGB32, premultiplied) as a PNG of exactly the
// given colour type, with straight (un-premultiplied) alpha. RGB drops the alpha channel,
// so the caller must have painted the surface opaque. Returns false with a message on
// stderr when the file cannot be written.
bool WritePng(cairo_surface_t* surface, const std::string& path, PngColour colour);

} // namespace orvane::artwork
