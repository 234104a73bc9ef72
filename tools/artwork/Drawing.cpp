/*
 * Shared cairo helpers for the artwork. Canvas owns an ARGB32 image surface and its context, both
 * working in editor units, and the colour helpers unpack 0xRRGGBB values. RoundedRect, text layout
 * with tracking and SmoothStep serve the control and background drawing. DrawText both measures
 * and places glyphs through the same LayOut routine, so alignment uses the same advance the glyphs
 * are laid out with.
 */
#include "Drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvane::artwork
{

// The pixel size is the unit size times the scale, rounded, so 650 units at scale 2 give 1300
// pixels. The device scale is set before the context is created, so the context draws in units.
Canvas::Canvas(double widthUnits, double heightUnits, int scale)
    : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(widthUnits * scale)),
                                          static_cast<int>(std::lround(heightUnits * scale)))),
      mCr(nullptr), mScale(scale)
{
  cairo_surface_set_device_scale(mSurface, scale, scale);
  mCr = cairo_create(mSurface);
}

Canvas::~Canvas()
{
  // The context is destroyed before the surface it draws on.
  cairo_destroy(mCr);
  cairo_surface_destroy(mSurface);
}

void SetColour(cairo_t* cr, std::uint32_t rgb, double alpha)
{
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void AddColourStop(cairo_pattern_t* p, double offset, std::uint32_t rgb, double alpha)
{
  cairo_pattern_add_color_stop_rgba(p, offset, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                    (rgb & 0xFF) / 255.0, alpha);
}

void RoundedRect(cairo_t* cr, double l, double t, double r, double b, double radius)
{
  // The radius is capped at half the shorter side, so a 20-wide rectangle asked for radius 12 gets
  // 10 and its ends become semicircles.
  radius = std::min({radius, (r - l) / 2, (b - t) / 2});
  const double kQuarter = M_PI / 2;
  cairo_new_sub_path(cr);
  // Corners go clockwise from the top right, and each arc's start joins the previous arc's end
  // with a straight edge.
  cairo_arc(cr, r - radius, t + radius, radius, -kQuarter, 0);
  cairo_arc(cr, r - radius, b - radius, radius, 0, kQuarter);
  cairo_arc(cr, l + radius, b - radius, radius, kQuarter, 2 * kQuarter);
  cairo_arc(cr, l + radius, t + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

namespace
{

// Glyphs of the text laid out from (x, baseline) with extra tracking; returns the advance.
double LayOut(cairo_t* cr, const Typeface& face, double size, const std::string& text, double x, double baseline,
              double tracking, std::vector<cairo_glyph_t>& out)
{
  face.Select(cr, size);
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  out.clear();
  // On failure the glyph list stays empty and the advance is 0, so DrawText then shows nothing.
  if (cairo_scaled_font_text_to_glyphs(font, x, baseline, text.c_str(), static_cast<int>(text.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
    return 0.0;
  out.assign(glyphs, glyphs + count);
  cairo_glyph_free(glyphs);
  // Glyph i is pushed right by i * tracking, and the advance counts tracking for count - 1 gaps
  // only, with none after the last glyph.
  for (int i = 0; i < count; ++i)
    out[static_cast<size_t>(i)].x += tracking * i;
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance + tracking * std::max(0, count - 1);
}

} // namespace

double TextWidth(cairo_t* cr, const Typeface& face, double size, const std::string& text, double tracking)
{
  std::vector<cairo_glyph_t> glyphs;
  return LayOut(cr, face, size, text, 0, 0, tracking, glyphs);
}

void DrawText(cairo_t* cr, const Typeface& face, double size, const std::string& text, double x, double baseline,
              Align align, std::uint32_t rgb, double alpha, double tracking)
{
  // The text is measured at the origin first, and the start is then shifted left by all of the
  // width for Right or half of it for Centre.
  const double width = TextWidth(cr, face, size, text, tracking);
  if (align == Align::Centre)
    x -= width / 2;
  else if (align == Align::Right)
    x -= width;
  std::vector<cairo_glyph_t> glyphs;
  LayOut(cr, face, size, text, x, baseline, tracking, glyphs);
  SetColour(cr, rgb, alpha);
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
}

// Hermite ease between the edges: 0 at or below edge0, 1 at or above edge1, and SmoothStep(0, 6,
// 3) = 0.5.
double SmoothStep(double edge0, double edge1, double x)
{
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

} // namespace orvane::artwork
