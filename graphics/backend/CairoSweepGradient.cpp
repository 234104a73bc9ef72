#include "graphics/backend/CairoSweepGradient.h"

#include <algorithm>
#include <cmath>

namespace igraphics
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
// Widest slice: keeps the cubic arc's parameter within a hair of the angle.
constexpr double kMaxSliceRad = 10.0 * kPi / 180.0;

CairoGradientStop Lerp(const CairoGradientStop& a, const CairoGradientStop& b, double f)
{
  CairoGradientStop c;
  c.r = a.r + (b.r - a.r) * f;
  c.g = a.g + (b.g - a.g) * f;
  c.b = a.b + (b.b - a.b) * f;
  c.a = a.a + (b.a - a.a) * f;
  return c;
}

} // namespace

CairoGradientStop GradientColourAt(const std::vector<CairoGradientStop>& stops, CairoExtend extend, double t)
{
  if (stops.empty())
    return {};
  if (!std::isfinite(t))
    return extend == CairoExtend::kNone ? CairoGradientStop{} : stops.back();
  switch (extend)
  {
  case CairoExtend::kNone:
    if (t < 0.0 || t > 1.0)
      return {};
    break;
  case CairoExtend::kPad:
    t = std::clamp(t, 0.0, 1.0);
    break;
  case CairoExtend::kRepeat:
    t -= std::floor(t);
    break;
  case CairoExtend::kReflect:
  {
    const double m = t - 2.0 * std::floor(t / 2.0);
    t = m <= 1.0 ? m : 2.0 - m;
    break;
  }
  }
  if (t <= stops.front().offset)
    return stops.front();
  for (size_t i = 1; i < stops.size(); ++i)
  {
    if (t <= stops[i].offset)
    {
      const double span = stops[i].offset - stops[i - 1].offset;
      const double f = span > 0.0 ? (t - stops[i - 1].offset) / span : 1.0;
      return Lerp(stops[i - 1], stops[i], f);
    }
  }
  return stops.back();
}

cairo_pattern_t* CreateSweepGradient(const std::vector<CairoGradientStop>& stops, CairoExtend extend, double endDegrees,
                                     double radius)
{
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  if (stops.empty() || !(radius > 0.0) || !std::isfinite(radius))
    return mesh;

  // t = theta / end over theta in 0..2 pi. A non-positive or non-finite end puts every
  // angle past the last stop.
  const double end = endDegrees * kPi / 180.0;
  const bool degenerate = !(end > 0.0) || !std::isfinite(end);
  const double tMax = degenerate ? 0.0 : 2.0 * kPi / end;

  // Cut where the colour can have a corner or a jump: at every stop offset, at each
  // whole t (repeat and reflect restart there), at 1 - offset (reflect runs backwards),
  // then no slice wider than kMaxSliceRad.
  std::vector<double> cuts{0.0, 2.0 * kPi};
  if (!degenerate)
  {
    const int periods = int(std::min(std::ceil(tMax), 4096.0));
    for (int k = 0; k <= periods; ++k)
    {
      cuts.push_back(k * end);
      for (const CairoGradientStop& s : stops)
      {
        cuts.push_back((k + s.offset) * end);
        cuts.push_back((k + 1.0 - s.offset) * end);
      }
    }
  }
  std::sort(cuts.begin(), cuts.end());
  std::vector<double> angles;
  for (double c : cuts)
  {
    if (c < 0.0 || c > 2.0 * kPi)
      continue;
    if (!angles.empty())
    {
      const double gap = c - angles.back();
      if (gap < 1e-9)
        continue;
      const double start = angles.back();
      const int parts = int(std::ceil(gap / kMaxSliceRad));
      for (int i = 1; i < parts; ++i)
        angles.push_back(start + gap * i / parts);
    }
    angles.push_back(c);
  }

  auto colourAt = [&](double theta) { return GradientColourAt(stops, extend, degenerate ? INFINITY : theta / end); };
  for (size_t i = 0; i + 1 < angles.size(); ++i)
  {
    const double a = angles[i], b = angles[i + 1];
    // Evaluate just inside the slice so each side of a jump keeps its own colour.
    const double eps = std::min(1e-7, (b - a) * 1e-3);
    const CairoGradientStop ca = colourAt(a + eps);
    const CairoGradientStop cb = colourAt(b - eps);
    const double k = 4.0 / 3.0 * std::tan((b - a) / 4.0);
    const double cosA = std::cos(a), sinA = std::sin(a), cosB = std::cos(b), sinB = std::sin(b);
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, 0.0, 0.0);
    cairo_mesh_pattern_line_to(mesh, radius * cosA, radius * sinA);
    cairo_mesh_pattern_curve_to(mesh, radius * (cosA - k * sinA), radius * (sinA + k * cosA),
                                radius * (cosB + k * sinB), radius * (sinB - k * cosB), radius * cosB, radius * sinB);
    cairo_mesh_pattern_line_to(mesh, 0.0, 0.0);
    cairo_mesh_pattern_set_corner_color_rgba(mesh, 0, ca.r, ca.g, ca.b, ca.a);
    cairo_mesh_pattern_set_corner_color_rgba(mesh, 1, ca.r, ca.g, ca.b, ca.a);
    cairo_mesh_pattern_set_corner_color_rgba(mesh, 2, cb.r, cb.g, cb.b, cb.a);
    cairo_mesh_pattern_set_corner_color_rgba(mesh, 3, cb.r, cb.g, cb.b, cb.a);
    cairo_mesh_pattern_end_patch(mesh);
  }
  return mesh;
}

} // namespace igraphics
