#pragma once

#include "Typeface.h"

#include <cairo.h>
#include <cstdint>
#include <string>

namespace orvane::artwork
{

// An image surface of a size in editor units at an integer pixel scale. Its device scale is
// set, so everything drawn on it (and every surface used as a source) is in editor units.
class Canvas
{
public:
  Canvas(double widthUnits, double heightUnits, int scale);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* Cr() const { return mCr; }
  cairo_surface_t* Surface() const { return mSurface; }
  int Scale() const { return mScale; }

private:
  cairo_surface_t* mSurface;
  cairo_t* mCr;
  int mScale;
};

enum class Align
{
  Left,
  Centre,
  Right
};

// Colours are 0xRRGGBB.
void SetColour(cairo_t* cr, std::uint32_t rgb, double alpha = 1.0);
void AddColourStop(cairo_pattern_t* p, double offset, std::uint32_t rgb, double alpha = 1.0);

void RoundedRect(cairo_t* cr, double l, double t, double r, double b, double radius);

// Text on a baseline; tracking is extra space after each character, in editor units.
double TextWidth(cairo_t* cr, const Typeface& face, double size, const std::string& text, double tracking = 0.0);
void DrawText(cairo_t* cr, const Typeface& face, double size, const std::string& text, double x, double baseline,
              Align align, std::uint32_t rgb, double alpha = 1.0, double tracking = 0.0);

double SmoothStep(double edge0, double edge1, double x);

} // namespace orvane::artwork
