#include "graphics/backend/CairoBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace igraphics
{

std::array<int, 3> BoxBlurWidths(double sigma)
{
  // Boxes of widths wl (odd) and wu = wl + 2 around the ideal width; the variance of a
  // box of width w is (w^2 - 1) / 12 and the variances of the passes add up.
  const int n = 3;
  // (A spread past a million pixels is no different from a million, and keeps ints safe.)
  sigma = std::isfinite(sigma) ? std::clamp(sigma, 0.0, 1e6) : 0.0;
  const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
  int wl = int(std::floor(ideal));
  if (wl % 2 == 0)
    --wl;
  wl = std::max(wl, 1);
  const int wu = wl + 2;
  // m boxes of wl and n - m of wu: the m whose spread comes closest to sigma.
  int m = 0;
  double bestError = 1e300;
  for (int k = 0; k <= n; ++k)
  {
    const double variance = (k * (wl * wl - 1.0) + (n - k) * (wu * wu - 1.0)) / 12.0;
    const double error = std::fabs(std::sqrt(variance) - sigma);
    if (error < bestError)
    {
      bestError = error;
      m = k;
    }
  }
  std::array<int, 3> w{};
  for (int i = 0; i < n; ++i)
    w[i] = i < m ? wl : wu;
  return w;
}

namespace
{

// One box pass along a line of `count` samples `step` bytes apart, into `out` (same
// layout), zero beyond both ends. Rounds the mean to nearest.
void BoxLine(const uint8_t* in, uint8_t* out, int count, int step, int radius)
{
  const int width = 2 * radius + 1;
  const uint32_t half = uint32_t(width) / 2;
  uint32_t sum = 0;
  for (int i = 0; i <= radius && i < count; ++i)
    sum += in[i * step];
  for (int i = 0; i < count; ++i)
  {
    out[i * step] = uint8_t((sum + half) / uint32_t(width));
    const int add = i + radius + 1;
    const int sub = i - radius;
    if (add < count)
      sum += in[add * step];
    if (sub >= 0)
      sum -= in[sub * step];
  }
}

// One box pass down all columns at once: running sums per byte of a row, reading from a
// copy of the image so rows can be overwritten in place.
void BoxColumns(uint8_t* pixels, const uint8_t* copy, int rowLength, int height, int rowBytes, int radius,
                std::vector<uint32_t>& sums)
{
  const int width = 2 * radius + 1;
  const uint32_t half = uint32_t(width) / 2;
  std::fill(sums.begin(), sums.end(), 0u);
  for (int y = 0; y <= radius && y < height; ++y)
  {
    const uint8_t* row = copy + size_t(y) * rowBytes;
    for (int i = 0; i < rowLength; ++i)
      sums[i] += row[i];
  }
  for (int y = 0; y < height; ++y)
  {
    uint8_t* out = pixels + size_t(y) * rowBytes;
    for (int i = 0; i < rowLength; ++i)
      out[i] = uint8_t((sums[i] + half) / uint32_t(width));
    const int add = y + radius + 1;
    const int sub = y - radius;
    if (add < height)
    {
      const uint8_t* row = copy + size_t(add) * rowBytes;
      for (int i = 0; i < rowLength; ++i)
        sums[i] += row[i];
    }
    if (sub >= 0)
    {
      const uint8_t* row = copy + size_t(sub) * rowBytes;
      for (int i = 0; i < rowLength; ++i)
        sums[i] -= row[i];
    }
  }
}

} // namespace

void BlurPixels(uint8_t* pixels, int width, int height, int rowBytes, int channels, double sigma)
{
  if (!pixels || width <= 0 || height <= 0 || !(sigma >= 0.2) || !std::isfinite(sigma))
    return;
  // Beyond the image's size a wider blur changes nothing that is kept.
  const std::array<int, 3> boxes = BoxBlurWidths(std::min(sigma, double(std::max(width, height))));
  const int rowLength = width * channels;
  std::vector<uint8_t> line(static_cast<size_t>(rowLength));
  std::vector<uint8_t> copy(size_t(rowBytes) * size_t(height));
  std::vector<uint32_t> sums(static_cast<size_t>(rowLength));
  for (int w : boxes)
  {
    const int radius = (w - 1) / 2;
    if (radius == 0)
      continue;
    for (int y = 0; y < height; ++y)
    {
      uint8_t* row = pixels + size_t(y) * size_t(rowBytes);
      for (int c = 0; c < channels; ++c)
        BoxLine(row + c, line.data() + c, width, channels, radius);
      std::copy(line.begin(), line.end(), row);
    }
    std::copy(pixels, pixels + copy.size(), copy.begin());
    BoxColumns(pixels, copy.data(), rowLength, height, rowBytes, radius, sums);
  }
}

void BlurImageSurface(cairo_surface_t* image, double sigma)
{
  if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE)
    return;
  const cairo_format_t format = cairo_image_surface_get_format(image);
  const int channels = format == CAIRO_FORMAT_A8 ? 1 : (format == CAIRO_FORMAT_ARGB32 ? 4 : 0);
  if (channels == 0)
    return;
  cairo_surface_flush(image);
  BlurPixels(cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
             cairo_image_surface_get_height(image), cairo_image_surface_get_stride(image), channels, sigma);
  cairo_surface_mark_dirty(image);
}

} // namespace igraphics
