/*
 * Draws one frame of each control bitmap with cairo: knob, read-out digit, slide switch, four-way
 * selector, LED housing and lit lens, frequency bar, and the key glow, which is painted pixel by
 * pixel. The drawing functions that change context state wrap it in cairo_save and cairo_restore,
 * so line width, cap, clip and source do not leak to the caller. Gradient fills and strokes go
 * through FillWith and StrokeWith, which destroy the pattern after use, so each pattern passed to
 * them must be newly created and never used again.
 */
#include "ControlArt.h"

#include "Palette.h"
#include "PanelLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orvane::artwork
{
namespace
{

// With y pointing down, 0.75 pi clockwise from 3:00 lands at 7:30, and the 1.5 pi sweep ends at
// 4:30; value 0.5 gives 1.5 pi, straight up.
constexpr double kArcStart = 0.75 * M_PI; // 7:30, cairo angles run clockwise from 3:00
constexpr double kArcSweep = 1.5 * M_PI;

void Circle(cairo_t* cr, double cx, double cy, double r)
{
  // Starting a new sub-path stops cairo_arc from drawing a line from any current point to the
  // start of the circle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

// cairo holds its own reference to a pattern while it is the source, so destroying it here leaves
// the fill intact.
void FillWith(cairo_t* cr, cairo_pattern_t* pattern)
{
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void StrokeWith(cairo_t* cr, cairo_pattern_t* pattern)
{
  cairo_set_source(cr, pattern);
  cairo_stroke(cr);
  cairo_pattern_destroy(pattern);
}

// Builds a top-to-bottom linear gradient between two colours; the caller owns the returned pattern
// and usually hands it to FillWith or StrokeWith.
cairo_pattern_t* Vertical(double top, double bottom, std::uint32_t from, std::uint32_t to, double fromAlpha = 1.0,
                          double toAlpha = 1.0)
{
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  AddColourStop(p, 0, from, fromAlpha);
  AddColourStop(p, 1, to, toAlpha);
  return p;
}

} // namespace

void DrawKnob(cairo_t* cr, double value)
{
  const double cx = kKnobCx, cy = kKnobCy;
  // The value is clamped, so anything below 0 or above 1 parks the pointer at one end of the arc.
  const double angle = kArcStart + kArcSweep * std::clamp(value, 0.0, 1.0);
  constexpr double kArcRadius = 25, kBody = 18, kFace = 14;

  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.2);
  cairo_new_path(cr);
  // The whole track is stroked faintly first, then the lit arc is stroked over it from the start
  // to the pointer's angle. Each stroke clears the path, so the second arc starts a fresh one.
  cairo_arc(cr, cx, cy, kArcRadius, kArcStart, kArcStart + kArcSweep);
  SetColour(cr, 0x000000, 0.12);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, kArcRadius, kArcStart, angle);
  SetColour(cr, palette::kAccent);
  cairo_stroke(cr);

  // Soft contact shadow, a little below the body.
  cairo_pattern_t* shadow = cairo_pattern_create_radial(cx, cy + 2, kBody - 3, cx, cy + 2.5, kBody + 4.5);
  AddColourStop(shadow, 0, 0x000000, 0.42);
  AddColourStop(shadow, 0.45, 0x000000, 0.16);
  AddColourStop(shadow, 1, 0x000000, 0);
  Circle(cr, cx, cy + 2.5, kBody + 4.5);
  FillWith(cr, shadow);

  Circle(cr, cx, cy, kBody);
  FillWith(cr, Vertical(cy - kBody, cy + kBody, palette::kKnobTop, palette::kKnobBottom));

  // Knurled skirt, turning with the knob.
  cairo_set_line_width(cr, 0.7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // Draws 36 radial ticks, 10 degrees apart, offset by the pointer angle so the knurling turns
  // with the value. They run from just outside the face (15.2) to just inside the body edge (17.4)
  // and are stroked in one call.
  for (int i = 0; i < 36; ++i)
  {
    const double a = angle + i * (2 * M_PI / 36);
    cairo_move_to(cr, cx + (kFace + 1.2) * std::cos(a), cy + (kFace + 1.2) * std::sin(a));
    cairo_line_to(cr, cx + (kBody - 0.6) * std::cos(a), cy + (kBody - 0.6) * std::sin(a));
  }
  SetColour(cr, 0x000000, 0.30);
  cairo_stroke(cr);

  // Rim light: bright at the top edge, dark at the bottom.
  cairo_set_line_width(cr, 1);
  Circle(cr, cx, cy, kBody - 0.5);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, cy - kBody, 0, cy + kBody);
  AddColourStop(rim, 0, 0xFFFFFF, 0.30);
  AddColourStop(rim, 0.5, 0xFFFFFF, 0.02);
  AddColourStop(rim, 1, 0x000000, 0.35);
  StrokeWith(cr, rim);

  // Top face, a step up from the skirt.
  Circle(cr, cx, cy + 0.6, kFace);
  // This circle sits 0.6 units below the face filled next, so only a thin dark crescent shows
  // beneath the face.
  SetColour(cr, 0x000000, 0.45);
  cairo_fill(cr);
  Circle(cr, cx, cy, kFace);
  FillWith(cr, Vertical(cy - kFace, cy + kFace, 0x4A5058, 0x2A2E34));
  Circle(cr, cx, cy, kFace - 0.5);
  cairo_pattern_t* faceRim = cairo_pattern_create_linear(0, cy - kFace, 0, cy + kFace);
  AddColourStop(faceRim, 0, 0xFFFFFF, 0.22);
  AddColourStop(faceRim, 0.6, 0xFFFFFF, 0.0);
  StrokeWith(cr, faceRim);

  // Pointer.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2);
  // The pointer runs from radius 5 to radius 12.2 along the value angle, inside the 14-unit face.
  cairo_move_to(cr, cx + 5 * std::cos(angle), cy + 5 * std::sin(angle));
  cairo_line_to(cr, cx + 12.2 * std::cos(angle), cy + 12.2 * std::sin(angle));
  SetColour(cr, palette::kPointer);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawDigit(cairo_t* cr, const Typeface& face, int digit)
{
  // Digits outside 0..9 are clamped, so -1 draws 0 and 12 draws 9.
  const std::string text(1, static_cast<char>('0' + std::clamp(digit, 0, 9)));
  DrawText(cr, face, 12.5, text, kDigitW / 2, 10.4, Align::Centre, palette::kReadOut);
}

void DrawButton(cairo_t* cr, bool on)
{
  // The slot spans x 9..23 and y 10..35 of the frame; the thumb drawn later is wider, spanning x
  // 7..25.
  constexpr double l = 9, r = 23, t = 10, b = 35, radius = 7;
  cairo_save(cr);
  // The slot's lower lip catches the light.
  RoundedRect(cr, l - 0.5, t - 0.5, r + 0.5, b + 1.2, radius + 0.5);
  SetColour(cr, 0xFFFFFF, 0.75);
  cairo_fill(cr);
  // The dark outline covers the white shape everywhere except the 0.7 units the white reaches
  // further down, so only that lower lip stays visible.
  RoundedRect(cr, l - 0.5, t - 0.5, r + 0.5, b + 0.5, radius + 0.5);
  SetColour(cr, 0x000000, 0.30);
  cairo_fill(cr);
  RoundedRect(cr, l, t, r, b, radius);
  if (on)
    FillWith(cr, Vertical(t, b, 0x5DB0E6, 0x2F7DB5));
  else
    FillWith(cr, Vertical(t, b, 0x1E2227, 0x33383F));
  // Inner shadow at the top of the slot.
  RoundedRect(cr, l, t, r, b, radius);
  // Clipping to the track keeps the inner-shadow stroke off the panel; the stroked shape is larger
  // than the track, so only part of its 3-unit width falls inside.
  cairo_clip(cr);
  RoundedRect(cr, l - 2, t - 2.6, r + 2, b + 0.5, radius + 2);
  cairo_set_line_width(cr, 3);
  SetColour(cr, 0x000000, on ? 0.22 : 0.35);
  cairo_stroke(cr);
  cairo_reset_clip(cr);

  // The thumb is 13 units tall: on puts it at 8.5..21.5 and off at 23.5..36.5, and its shadow sits
  // 1.2 to 1.4 units lower.
  const double top = on ? 8.5 : 23.5, bottom = top + 13;
  RoundedRect(cr, 7, top + 1.2, 25, bottom + 1.4, 4.5);
  SetColour(cr, 0x000000, 0.28);
  cairo_fill(cr);
  RoundedRect(cr, 7, top, 25, bottom, 4.5);
  FillWith(cr, Vertical(top, bottom, 0xFBFBFA, 0xD3D1CC));
  RoundedRect(cr, 7.5, top + 0.5, 24.5, bottom - 0.5, 4);
  cairo_set_line_width(cr, 1);
  cairo_pattern_t* edge = cairo_pattern_create_linear(0, top, 0, bottom);
  AddColourStop(edge, 0, 0xFFFFFF, 0.9);
  AddColourStop(edge, 1, 0x000000, 0.18);
  StrokeWith(cr, edge);
  // Grip lines.
  for (double dy : {-2.0, 0.0, 2.0})
  {
    const double y = (top + bottom) / 2 + dy;
    cairo_rectangle(cr, 12, y - 0.5, 8, 0.6);
  }
  SetColour(cr, 0x000000, 0.22);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawResNum(cairo_t* cr, const Typeface& face, int selected)
{
  constexpr double l = 0.5, r = 95.5, t = 6.5, b = 38.5, radius = 6;
  // kSegment is a quarter of the selector's width; segment n (1..4) starts at (n - 1) * kSegment,
  // so selected 3 starts at 2 * kSegment.
  constexpr double kSegment = kResNumW / 4;
  cairo_save(cr);
  // A white copy one unit lower reads as a lit lower edge under the glass body.
  RoundedRect(cr, l, t + 1, r, b + 1, radius);
  SetColour(cr, 0xFFFFFF, 0.8);
  cairo_fill(cr);
  RoundedRect(cr, l, t, r, b, radius);
  FillWith(cr, Vertical(t, b, palette::kGlassTop, palette::kGlassBottom));

  RoundedRect(cr, l, t, r, b, radius);
  // Clipping to the rounded body lets an end segment take on the body's rounded corners.
  cairo_clip(cr);
  const double sl = (selected - 1) * kSegment;
  cairo_rectangle(cr, sl, t, kSegment, b - t);
  FillWith(cr, Vertical(t, b, 0x5DB0E6, 0x2F7DB5));
  cairo_rectangle(cr, sl, t, kSegment, 1);
  SetColour(cr, 0xFFFFFF, 0.35);
  cairo_fill(cr);
  // Dividers sit between segments at i * kSegment for i from 1 to 3, and those touching the lit
  // segment are skipped: selected 2 skips i = 1 and i = 2 and draws only i = 3.
  for (int i = 1; i < 4; ++i)
  {
    if (i == selected - 1 || i == selected)
      continue; // the lit segment has its own edges
    cairo_rectangle(cr, i * kSegment, t + 5, 1, b - t - 10);
  }
  SetColour(cr, 0xFFFFFF, 0.10);
  cairo_fill(cr);
  cairo_reset_clip(cr);

  RoundedRect(cr, l, t, r, b, radius);
  cairo_set_line_width(cr, 1);
  SetColour(cr, palette::kGlassEdge, 0.9);
  cairo_stroke(cr);

  // Labels 1..4 are centred in their segments; only the selected one is white.
  for (int i = 0; i < 4; ++i)
  {
    const bool lit = i == selected - 1;
    DrawText(cr, face, 13, std::to_string(i + 1), i * kSegment + kSegment / 2, (t + b) / 2 + 4.6, Align::Centre,
             lit ? 0xFFFFFF : 0x97A2AD);
  }
  cairo_restore(cr);
}

void DrawLedHousing(cairo_t* cr, double cx, double cy, const LedColours& colours)
{
  cairo_save(cr);
  // A round cut in the panel: shaded at the top, lit at the bottom.
  Circle(cr, cx, cy, 8.6);
  FillWith(cr, Vertical(cy - 8.6, cy + 8.6, 0xA9A7A1, 0xFBFAF8));
  // The well inside the bezel shades the opposite way, dark at the top and lighter at the bottom.
  // It holds a 5.8-unit lens whose radial gradient starts up and to the left of centre.
  Circle(cr, cx, cy, 7.4);
  FillWith(cr, Vertical(cy - 7.4, cy + 7.4, 0x2A2E33, 0x5C6168));
  cairo_pattern_t* lens = cairo_pattern_create_radial(cx - 1.2, cy - 1.6, 0.5, cx, cy, 5.8);
  AddColourStop(lens, 0, colours.offCore);
  AddColourStop(lens, 1, colours.offEdge);
  Circle(cr, cx, cy, 5.8);
  FillWith(cr, lens);
  // The fills clear their paths, but cairo_new_path also drops any current point before the
  // highlight is built.
  cairo_new_path(cr);
  cairo_save(cr);
  // The highlight circle is built under a 1.6 horizontal scale, giving a 2.08 by 1.3 ellipse up
  // and to the left of centre. cairo stores path points in device space, so restoring the matrix
  // before the fill keeps the ellipse shape.
  cairo_translate(cr, cx - 1.7, cy - 2.4);
  cairo_scale(cr, 1.6, 1.0);
  Circle(cr, 0, 0, 1.3);
  cairo_restore(cr);
  SetColour(cr, 0xFFFFFF, 0.28);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawLedLit(cairo_t* cr, double cx, double cy, const LedColours& colours)
{
  cairo_save(cr);
  // The halo fades from 55% at radius 4 to nothing at radius 11, spreading past the 8.6-unit bezel
  // onto the panel.
  cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 4, cx, cy, 11);
  AddColourStop(halo, 0, colours.halo, 0.55);
  AddColourStop(halo, 0.4, colours.halo, 0.18);
  AddColourStop(halo, 1, colours.halo, 0);
  Circle(cr, cx, cy, 11);
  FillWith(cr, halo);
  cairo_pattern_t* lens = cairo_pattern_create_radial(cx - 0.8, cy - 1.0, 0.3, cx, cy, 5.8);
  AddColourStop(lens, 0, colours.litCore);
  AddColourStop(lens, 0.45, colours.litMid);
  AddColourStop(lens, 1, colours.litEdge);
  Circle(cr, cx, cy, 5.8);
  FillWith(cr, lens);
  cairo_save(cr);
  cairo_translate(cr, cx - 1.7, cy - 2.4);
  cairo_scale(cr, 1.6, 1.0);
  Circle(cr, 0, 0, 1.3);
  cairo_restore(cr);
  // The lit lens gets a brighter highlight (alpha 0.55) than the unlit one (alpha 0.28).
  SetColour(cr, 0xFFFFFF, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawFreqBar(cairo_t* cr)
{
  cairo_save(cr);
  // Same colour as the fill the editor paints between the caps (alpha 190 of 255).
  RoundedRect(cr, 0, 0, kBarW, kBarH, 4);
  SetColour(cr, palette::kAccentLight, 190 / 255.0);
  cairo_fill(cr);
  // A bright edge on each cap marks the ends of the range.
  cairo_rectangle(cr, 1, 4, 1, kBarH - 8);
  // Both bright lines are 1 unit wide, one column in from each end, and stop 4 units short of the
  // top and bottom.
  cairo_rectangle(cr, kBarW - 2, 4, 1, kBarH - 8);
  SetColour(cr, 0xE4F3FD, 0.95);
  cairo_fill(cr);
  cairo_restore(cr);
}

void PaintGlow(const Canvas& canvas)
{
  cairo_surface_t* surface = canvas.Surface();
  // Pixels are written straight into the image data, so pending drawing is flushed first and the
  // surface is marked dirty afterwards so that cairo sees the change.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const double s = canvas.Scale();
  // Light falls on the key rows of the strip (1..57 of the glow) and fades over the labels.
  for (int py = 0; py < h; ++py)
  {
    // Rows are stride bytes apart, which can be more than 4 * width; each pixel is one
    // native-endian 32-bit word, as CAIRO_FORMAT_ARGB32 stores it.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(py) * stride);
    // Pixel centres are converted to editor units by dividing by the scale, so the glow keeps the
    // same shape at any scale.
    const double y = (py + 0.5) / s;
    // The halo rises over y 0..6 and fades over y 46..69; the core rises over y 0.5..3 and fades
    // over y 54..60.
    const double haloV = SmoothStep(0, 6, y) * (1 - SmoothStep(46, 69, y));
    const double coreV = SmoothStep(0.5, 3, y) * (1 - SmoothStep(54, 60, y));
    for (int px = 0; px < w; ++px)
    {
      // d is the horizontal distance, in units, from the canvas's centre column.
      const double d = std::abs((px + 0.5) / s - kGlowW / 2);
      // The halo is a Gaussian of width 4.3 peaking at 0.62, forced to zero between d 10.5 and 15.
      // The core is a flat 0.42 out to d 1.6 and gone by 2.8.
      const double halo = 0.62 * std::exp(-d * d / (2 * 4.3 * 4.3)) * (1 - SmoothStep(10.5, 15, d)) * haloV;
      const double core = 0.42 * (1 - SmoothStep(1.6, 2.8, d)) * coreV;
      // On the centre line halfway down, 0.62 + 0.42 = 1.04 is clamped to 1 and t = 0.42, so red
      // becomes 0.58 * 90 + 0.42 * 230, about 149.
      const double a = std::clamp(halo + core, 0.0, 1.0);
      const double t = a > 0 ? core / a : 0; // share of the white-hot core in the colour
      const double r = (1 - t) * 0x5A + t * 0xE6, g = (1 - t) * 0xA8 + t * 0xF6, b = (1 - t) * 0xEC + t * 0xFF;
      // Colour channels are premultiplied by the alpha, as ARGB32 stores them; every pixel is
      // overwritten, so anything already on the canvas is replaced.
      const auto c = [a](double v) { return static_cast<std::uint32_t>(std::lround(v * a)); };
      row[px] = (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
    }
  }
  cairo_surface_mark_dirty(surface);
}

} // namespace orvane::artwork
