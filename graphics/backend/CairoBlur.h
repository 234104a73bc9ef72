#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>

namespace igraphics
{

// Gaussian blur approximated by three box blurs in each direction (within a few percent of
// the true Gaussian). Pixels outside the image count as transparent, so a blurred shape
// fades out towards the edges instead of smearing them.

// The widths (odd) of the three boxes whose combined variance is closest to sigma^2.
std::array<int, 3> BoxBlurWidths(double sigma);

// Blurs every channel of an A8 or ARGB32 image surface in place; sigma in pixels. Sigmas
// below 0.2 leave the image as it is; other formats are left alone too.
void BlurImageSurface(cairo_surface_t* image, double sigma);

// The same on raw bytes: `channels` interleaved 8-bit channels (1 or 4) per pixel.
void BlurPixels(uint8_t* pixels, int width, int height, int rowBytes, int channels, double sigma);

} // namespace igraphics
