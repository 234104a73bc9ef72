/*
 * Builds a cairo path-data array in memory. Each operation is a header followed by its points, and
 * every point is mapped through the given IMatrix when it is added. The current point and the
 * start of the open contour are tracked so that lines, curves, arcs and Close join up correctly.
 * Append then replaces a cairo context's path with a copy of this array.
 */
#include "graphics/backend/CairoPath.h"

#include <algorithm>
#include <cmath>

namespace igraphics
{

void CairoPath::Reset()
{
  // After a reset no contour is open, so the next segment starts a new one.
  mData.clear();
  mHasCurrent = false;
}

void CairoPath::PushOp(cairo_path_data_type_t type, int points)
{
  cairo_path_data_t d;
  d.header.type = type;
  // cairo's header length counts the header itself plus its points: a move or line is 2, a curve 4
  // and a close 1.
  d.header.length = points + 1;
  mData.push_back(d);
}

void CairoPath::PushPoint(double x, double y)
{
  cairo_path_data_t d;
  d.point.x = x;
  d.point.y = y;
  mData.push_back(d);
}

void CairoPath::EnsureCurrent(double x, double y)
{
  // A segment with no contour open starts one at its first point (a line or curve after
  // Close() starts again where the closed contour began).
  if (!mHasCurrent)
    StartContour(x, y);
}

void CairoPath::StartContour(double x, double y)
{
  PushOp(CAIRO_PATH_MOVE_TO, 1);
  PushPoint(x, y);
  // The start is kept so that Close can return to it.
  mStartX = mCurX = x;
  mStartY = mCurY = y;
  mHasCurrent = true;
}

void CairoPath::MoveTo(const IMatrix& t, double x, double y)
{
  // Points are stored already transformed, so the data is in the target space.
  t.TransformPoint(x, y);
  StartContour(x, y);
}

void CairoPath::LineTo(const IMatrix& t, double x, double y)
{
  t.TransformPoint(x, y);
  EnsureCurrent(x, y);
  PushOp(CAIRO_PATH_LINE_TO, 1);
  PushPoint(x, y);
  mCurX = x;
  mCurY = y;
}

void CairoPath::QuadTo(const IMatrix& t, double cx, double cy, double x, double y)
{
  // An affine map keeps a quadratic a quadratic, so map first and raise to a cubic after.
  t.TransformPoint(cx, cy);
  t.TransformPoint(x, y);
  // With no contour open the curve starts at its control point, so x0 equals cx.
  EnsureCurrent(cx, cy);
  const double x0 = mCurX, y0 = mCurY;
  PushOp(CAIRO_PATH_CURVE_TO, 3);
  // Degree elevation: from (0,0) with control (3,0) to end (3,3) the cubic controls are (2,0) and
  // (3,1).
  PushPoint(x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0));
  PushPoint(x + 2.0 / 3.0 * (cx - x), y + 2.0 / 3.0 * (cy - y));
  PushPoint(x, y);
  mCurX = x;
  mCurY = y;
}

void CairoPath::CubicTo(const IMatrix& t, double c1x, double c1y, double c2x, double c2y, double x, double y)
{
  t.TransformPoint(c1x, c1y);
  t.TransformPoint(c2x, c2y);
  t.TransformPoint(x, y);
  // With no contour open, the curve starts at its first control point.
  EnsureCurrent(c1x, c1y);
  PushOp(CAIRO_PATH_CURVE_TO, 3);
  PushPoint(c1x, c1y);
  PushPoint(c2x, c2y);
  PushPoint(x, y);
  mCurX = x;
  mCurY = y;
}

void CairoPath::Close()
{
  // Close with no open contour adds nothing.
  if (!mHasCurrent)
    return;
  PushOp(CAIRO_PATH_CLOSE_PATH, 0);
  // The next segment starts a new contour at the start of the closed one.
  PushOp(CAIRO_PATH_MOVE_TO, 1);
  PushPoint(mStartX, mStartY);
  mCurX = mStartX;
  mCurY = mStartY;
}

double CairoPath::NormalisedSweep(double a1, double a2, bool counterClockwise)
{
  double sweep = a2 - a1;
  // Non-finite sweeps and full turns are returned as they are; Arc treats them separately.
  if (!std::isfinite(sweep) || std::fabs(sweep) >= 360.0)
    return sweep;
  if (counterClockwise)
  {
    // Counter-clockwise from 10 to 50 gives 40 - 360 = -320; clockwise from 50 to 10 gives -40 +
    // 360 = 320. A sweep of 0 stays 0.
    while (sweep > 0.0)
      sweep -= 360.0;
  }
  else
  {
    while (sweep < 0.0)
      sweep += 360.0;
  }
  return sweep;
}

void CairoPath::ArcSegments(const IMatrix& t, double cx, double cy, double r, double startRad, double sweepRad)
{
  // Cubic segments of at most 45 degrees: the radial error stays below 5e-6 x r.
  const double kPi = 3.14159265358979323846;
  // A 90-degree sweep gives ceil(2 - 1e-9) = 2 segments. The 1e-9 keeps exact multiples of 45
  // degrees from gaining an extra segment.
  const int n = std::max(1, int(std::ceil(std::fabs(sweepRad) / (kPi / 4.0) - 1e-9)));
  const double step = sweepRad / n;
  // For a 45-degree step, k = 4/3 × tan(11.25°) ≈ 0.265 of the radius.
  const double k = 4.0 / 3.0 * std::tan(step / 4.0);
  double a = startRad;
  for (int i = 0; i < n; ++i)
  {
    const double b = a + step;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    // Controls lie along the tangents at a and b and are computed before the transform, so an
    // affine t maps the whole arc.
    double p1x = cx + r * (ca - k * sa), p1y = cy + r * (sa + k * ca);
    double p2x = cx + r * (cb + k * sb), p2y = cy + r * (sb - k * cb);
    double p3x = cx + r * cb, p3y = cy + r * sb;
    t.TransformPoint(p1x, p1y);
    t.TransformPoint(p2x, p2y);
    t.TransformPoint(p3x, p3y);
    PushOp(CAIRO_PATH_CURVE_TO, 3);
    PushPoint(p1x, p1y);
    PushPoint(p2x, p2y);
    PushPoint(p3x, p3y);
    mCurX = p3x;
    mCurY = p3y;
    a = b;
  }
}

void CairoPath::Arc(const IMatrix& t, double cx, double cy, double r, double a1, double a2, bool counterClockwise)
{
  const double kPi = 3.14159265358979323846;
  const double sweep = NormalisedSweep(a1, a2, counterClockwise);
  // Any non-finite input drops the arc entirely.
  if (!std::isfinite(sweep) || !std::isfinite(r) || !std::isfinite(cx) || !std::isfinite(cy))
    return;
  // A full turn ignores a1 and always starts at cx + r.
  if (std::fabs(sweep) >= 360.0)
  {
    // A whole circle, clockwise from 3 o'clock, as a contour of its own.
    MoveTo(t, cx + r, cy);
    ArcSegments(t, cx, cy, r, 0.0, 2.0 * kPi);
    Close();
    return;
  }
  // Angles are degrees with 0 at cx, cy - r, which is 90 degrees before cairo's zero: a1 = 0 gives
  // -π/2, the point (cx, cy - r).
  const double start = (a1 - 90.0) * kPi / 180.0;
  double sx = cx + r * std::cos(start), sy = cy + r * std::sin(start);
  t.TransformPoint(sx, sy);
  // An open contour is joined to the arc's start by a straight line.
  if (mHasCurrent)
  {
    PushOp(CAIRO_PATH_LINE_TO, 1);
    PushPoint(sx, sy);
    mCurX = sx;
    mCurY = sy;
  }
  else
  {
    EnsureCurrent(sx, sy);
  }
  // A zero sweep adds only the start point.
  if (sweep != 0.0)
    ArcSegments(t, cx, cy, r, start, sweep * kPi / 180.0);
}

void CairoPath::Append(cairo_t* cr) const
{
  // The context's previous path is always discarded, so an empty CairoPath leaves it with no path.
  cairo_new_path(cr);
  if (mData.empty())
    return;
  cairo_path_t path;
  path.status = CAIRO_STATUS_SUCCESS;
  // cairo_append_path copies the elements into cr, so mData may change afterwards.
  path.data = const_cast<cairo_path_data_t*>(mData.data());
  path.num_data = int(mData.size());
  cairo_append_path(cr, &path);
}

} // namespace igraphics
