// The shape primitives of the graphics context, all made from the backend's path primitives.
#include "graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

namespace igraphics
{

namespace
{

IStrokeStyle DashedStyle(float dashLen)
{
  IStrokeStyle style;
  style.SetDash(&dashLen, 1);
  return style;
}

// Cubic Bezier handle length of a quarter ellipse, as a fraction of the radius.
constexpr double kQuarterArcKappa = 0.5522847498307936;

} // namespace

// --- paths ------------------------------------------------------------------------------------------

void IGraphics::ShapeLine(float x1, float y1, float x2, float y2)
{
  // Starts a fresh subpath at the first point and leaves it open, so StrokeGrid can add many
  // separate lines to one path and stroke them with a single call.
  ShapeMoveTo(x1, y1);
  ShapeLineTo(x2, y2);
}

void IGraphics::ShapeTriangle(float x1, float y1, float x2, float y2, float x3, float y3)
{
  ShapeMoveTo(x1, y1);
  ShapeLineTo(x2, y2);
  ShapeLineTo(x3, y3);
  ShapeClose();
}

void IGraphics::ShapeRect(const IBounds& bounds)
{
  // The corners are traced top-left, top-right, bottom-right, bottom-left, and ShapeClose adds the
  // left edge back to the start.
  ShapeMoveTo(bounds.L, bounds.T);
  ShapeLineTo(bounds.R, bounds.T);
  ShapeLineTo(bounds.R, bounds.B);
  ShapeLineTo(bounds.L, bounds.B);
  ShapeClose();
}

void IGraphics::ShapeRoundRect(const IBounds& bounds, float ctl, float ctr, float cbr, float cbl)
{
  // Radii beyond half the shorter side would make the corners overlap; one that is not a
  // number (which std::clamp passes through) gives a square corner.
  const float maxR = std::max(0.f, std::min(bounds.W(), bounds.H()) / 2.f);
  // Example: for bounds 100 wide and 40 high, maxR is 20, so a radius of 30 becomes 20, -5 becomes
  // 0 and a NaN becomes 0. Inverted bounds give a negative half-side, which the outer max turns
  // into 0, so every corner is square.
  auto fit = [maxR](float r) { return std::isnan(r) ? 0.f : std::clamp(r, 0.f, maxR); };
  ctl = fit(ctl);
  ctr = fit(ctr);
  cbr = fit(cbr);
  cbl = fit(cbl);
  // With every corner square there are no arcs to draw, so the plain four-edge rectangle is used
  // instead of four zero-radius arcs.
  if (ctl == 0.f && ctr == 0.f && cbr == 0.f && cbl == 0.f)
  {
    ShapeRect(bounds);
    return;
  }
  ShapeMoveTo(bounds.L, bounds.T + ctl);
  // Each corner is a 90-degree arc about a centre inset from both edges by that corner's own
  // radius. The four spans 270..360, 0..90, 90..180 and 180..270 make one full turn. No straight
  // edges are added between the arcs.
  ShapeArc(bounds.L + ctl, bounds.T + ctl, ctl, 270.f, 360.f);
  ShapeArc(bounds.R - ctr, bounds.T + ctr, ctr, 0.f, 90.f);
  ShapeArc(bounds.R - cbr, bounds.B - cbr, cbr, 90.f, 180.f);
  ShapeArc(bounds.L + cbl, bounds.B - cbl, cbl, 180.f, 270.f);
  ShapeClose();
}

void IGraphics::ShapeCircle(float cx, float cy, float r)
{
  // A full 0..360 arc; no ShapeMoveTo is issued here, so any start point comes from ShapeArc
  // itself.
  ShapeArc(cx, cy, r, 0.f, 360.f);
}

void IGraphics::ShapeEllipse(float x, float y, float r1, float r2, float angle)
{
  // Four cubic quarters, rotated by angle degrees about the centre.
  const IMatrix m = IMatrix::Translation(x, y).Multiplied(IMatrix::Rotation(angle));
  // Maps a point from the ellipse's own frame through m, giving translation plus rotation, and
  // narrows it to float for the path calls. In that frame the centre is the origin, r1 lies along
  // x and r2 along y.
  auto pt = [&m](double px, double py)
  {
    m.TransformPoint(px, py);
    return std::pair{static_cast<float>(px), static_cast<float>(py)};
  };
  // Handle lengths along each axis. For example, r1 = 10 gives k1 of about 5.52.
  const double k1 = kQuarterArcKappa * r1;
  const double k2 = kQuarterArcKappa * r2;
  auto [sx, sy] = pt(r1, 0);
  ShapeMoveTo(sx, sy);
  auto quarter = [&](double c1x, double c1y, double c2x, double c2y, double ex, double ey)
  {
    auto [ax, ay] = pt(c1x, c1y);
    auto [bx, by] = pt(c2x, c2y);
    auto [cx, cy] = pt(ex, ey);
    ShapeCubicTo(ax, ay, bx, by, cx, cy);
  };
  // The first quarter runs from (r1, 0) to (0, r2), with handles (r1, k2) and (k1, r2) so it meets
  // both axes tangentially. The next three repeat it with signs flipped, ending back at (r1, 0)
  // before ShapeClose.
  quarter(r1, k2, k1, r2, 0, r2);
  quarter(-k1, r2, -r1, k2, -r1, 0);
  quarter(-r1, -k2, -k1, -r2, 0, -r2);
  quarter(k1, -r2, r1, -k2, r1, 0);
  ShapeClose();
}

void IGraphics::ShapeEllipse(const IBounds& bounds)
{
  // Centres the ellipse on MW(), MH() with half the width and half the height as radii, and leaves
  // the angle at its default.
  ShapeEllipse(bounds.MW(), bounds.MH(), bounds.W() / 2.f, bounds.H() / 2.f);
}

void IGraphics::ShapeConvexPolygon(const float* x, const float* y, int nPoints)
{
  // Null arrays or no points add nothing. Otherwise both arrays must hold at least nPoints
  // entries. The points are joined in the given order, and convexity is not checked.
  if (!x || !y || nPoints < 1)
    return;
  ShapeMoveTo(x[0], y[0]);
  for (int i = 1; i < nPoints; ++i)
    ShapeLineTo(x[i], y[i]);
  ShapeClose();
}

// --- images -----------------------------------------------------------------------------------------

void IGraphics::BlitFitted(const IFramedBitmap& bitmap, const IBounds& bounds, const IBlendMode* blend)
{
  // An invalid or zero-sized bitmap is skipped, which also keeps the divisions below away from
  // zero.
  if (!bitmap.IsValid() || bitmap.W() <= 0 || bitmap.H() <= 0)
    return;
  const float w = static_cast<float>(bitmap.W());
  const float h = static_cast<float>(bitmap.H());
  // The smaller ratio makes the whole bitmap fit while keeping its aspect. For example, a 200x100
  // bitmap in 100x100 bounds gives min(0.5, 1.0) = 0.5, so it is drawn 100x50 at the top-left of
  // bounds, not centred.
  const float s = std::min(bounds.W() / w, bounds.H() / h);
  // Written as !(s > 0) so that zero, negative and NaN scales from empty or inverted bounds are
  // all rejected.
  if (!(s > 0.f))
    return;
  // The save and restore pair keeps this translate and scale from leaking into later drawing.
  // Translating first places the bitmap's origin at bounds.L, bounds.T, and the scale then shrinks
  // or grows it from there.
  ShapeTransformSave();
  ShapeTransformTranslate(bounds.L, bounds.T);
  ShapeTransformScale(s, s);
  BlitImage(bitmap, IBounds(0.f, 0.f, w, h), 0.f, 0.f, blend);
  ShapeTransformRestore();
}

void IGraphics::BlitRotated(const IFramedBitmap& bitmap, float destCentreX, float destCentreY, double angle,
                            const IBlendMode* blend)
{
  if (!bitmap.IsValid())
    return;
  const float w = static_cast<float>(bitmap.W());
  const float h = static_cast<float>(bitmap.H());
  ShapeTransformSave();
  ShapeTransformTranslate(destCentreX, destCentreY);
  ShapeTransformRotate(static_cast<float>(angle));
  // The destination rectangle is centred on the origin, so the rotation applied after the
  // translate turns the bitmap about destCentreX, destCentreY.
  BlitImage(bitmap, IBounds(-w / 2.f, -h / 2.f, w / 2.f, h / 2.f), 0.f, 0.f, blend);
  ShapeTransformRestore();
}

// --- strokes ------------------------------------------------------------------------------------------

void IGraphics::PlotPoint(const IRgba& color, float x, float y, const IBlendMode* blend, float thickness)
{
  // Fills a thickness-by-thickness square whose top-left corner is at x, y, so it is not centred
  // on the point. Going through PaintRect also resets the current path.
  PaintRect(color, IBounds(x, y, x + thickness, y + thickness), blend);
}

void IGraphics::StrokeLine(const IRgba& color, float x1, float y1, float x2, float y2, const IBlendMode* blend,
                           float thickness)
{
  // Every stroke and fill helper resets first so shapes left from earlier calls are not drawn
  // again. The path is not reset afterwards.
  ShapeReset();
  ShapeLine(x1, y1, x2, y2);
  ShapeStroke(color, thickness, IStrokeStyle(), blend);
}

void IGraphics::StrokeDottedLine(const IRgba& color, float x1, float y1, float x2, float y2, const IBlendMode* blend,
                                 float thickness, float dashLen)
{
  ShapeReset();
  ShapeLine(x1, y1, x2, y2);
  ShapeStroke(color, thickness, DashedStyle(dashLen), blend);
}

void IGraphics::StrokeTriangle(const IRgba& color, float x1, float y1, float x2, float y2, float x3, float y3,
                               const IBlendMode* blend, float thickness)
{
  ShapeReset();
  ShapeTriangle(x1, y1, x2, y2, x3, y3);
  ShapeStroke(color, thickness, IStrokeStyle(), blend);
}

void IGraphics::StrokeRect(const IRgba& color, const IBounds& bounds, const IBlendMode* blend, float thickness)
{
  ShapeReset();
  ShapeRect(bounds);
  ShapeStroke(color, thickness, IStrokeStyle(), blend);
}

void IGraphics::StrokeRoundRect(const IRgba& color, const IBounds& bounds, float ctl, float ctr, float cbr, float cbl,
                                const IBlendMode* blend, float thickness)
{
  ShapeReset();
  ShapeRoundRect(bounds, ctl, ctr, cbr, cbl);
  ShapeStroke(color, thickness, IStrokeStyle(), blend);
}

void IGraphics::StrokeRoundRect(const IRgba& color, const IBounds& bounds, float cornerRadius, const IBlendMode* blend,
                                float thickness)
{
  StrokeRoundRect(color, bounds, cornerRadius, cornerRadius, cornerRadius, cornerRadius, blend, thickness);
}

void IGraphics::StrokeArc(const IRgba& color, float cx, float cy, float r, float a1, float a2, const IBlendMode* blend,
                          float thickness)
{
  ShapeReset();
  ShapeArc(cx, cy, r, a1, a2);
  ShapeStroke(color, thickness, IStrokeStyle(), blend);
}

void IGraphics::StrokeCircle(const IRgba& color, float cx, float cy, float r, const IBlendMode* blend, float thickness)
{
  ShapeReset();
  ShapeCircle(cx, cy, r);
  ShapeStroke(color, thickness, IStrokeStyle(), blend);
}

void IGraphics::StrokeEllipse(const IRgba& color, float x, float y, float r1, float r2, float angle,
                              const IBlendMode* blend, float thickness)
{
  ShapeReset();
  ShapeEllipse(x, y, r1, r2, angle);
  ShapeStroke(color, thickness, IStrokeStyle(), blend);
}

void IGraphics::StrokeEllipse(const IRgba& color, const IBounds& bounds, const IBlendMode* blend, float thickness)
{
  ShapeReset();
  ShapeEllipse(bounds);
  ShapeStroke(color, thickness, IStrokeStyle(), blend);
}

void IGraphics::StrokeConvexPolygon(const IRgba& color, const float* x, const float* y, int nPoints,
                                    const IBlendMode* blend, float thickness)
{
  ShapeReset();
  ShapeConvexPolygon(x, y, nPoints);
  ShapeStroke(color, thickness, IStrokeStyle(), blend);
}

void IGraphics::StrokeDottedRect(const IRgba& color, const IBounds& bounds, const IBlendMode* blend, float thickness,
                                 float dashLen)
{
  ShapeReset();
  ShapeRect(bounds);
  ShapeStroke(color, thickness, DashedStyle(dashLen), blend);
}

void IGraphics::StrokeGrid(const IRgba& color, const IBounds& bounds, float gridSizeH, float gridSizeV,
                           const IBlendMode* blend, float thickness)
{
  ShapeReset();
  // Lines start one step in from the left and top and stop before R and B, so the border itself is
  // never drawn. For example, L = 0, R = 100 and gridSizeH = 25 give lines at x = 25, 50 and 75. A
  // size of zero or less skips that direction, since the loop would otherwise never advance.
  if (gridSizeH > 0.f)
    for (float x = bounds.L + gridSizeH; x < bounds.R; x += gridSizeH)
      ShapeLine(x, bounds.T, x, bounds.B);
  if (gridSizeV > 0.f)
    for (float y = bounds.T + gridSizeV; y < bounds.B; y += gridSizeV)
      ShapeLine(bounds.L, y, bounds.R, y);
  ShapeStroke(color, thickness, IStrokeStyle(), blend);
}

void IGraphics::StrokeData(const IRgba& color, const IBounds& bounds, const float* normYPoints, int nPoints,
                           const float* normXPoints, const IBlendMode* blend, float thickness)
{
  // Fewer than two points cannot form a segment, so nothing is drawn and the current path is left
  // untouched.
  if (!normYPoints || nPoints < 2)
    return;
  ShapeReset();
  auto px = [&](int i)
  {
    // Without x values the points are spread evenly. For example, nPoints = 5 gives nx = 0, 0.25,
    // 0.5, 0.75 and 1. The check above keeps nPoints - 1 at 1 or more.
    const float nx = normXPoints ? normXPoints[i] : static_cast<float>(i) / static_cast<float>(nPoints - 1);
    return bounds.L + bounds.W() * nx;
  };
  // Y values are measured up from the bottom, so 0 maps to bounds.B and 1 maps to bounds.T.
  auto py = [&](int i) { return bounds.B - bounds.H() * normYPoints[i]; };
  ShapeMoveTo(px(0), py(0));
  for (int i = 1; i < nPoints; ++i)
    ShapeLineTo(px(i), py(i));
  // The polyline is left open, with no closing segment back to the first point.
  ShapeStroke(color, thickness, IStrokeStyle(), blend);
}

// --- fills --------------------------------------------------------------------------------------------

void IGraphics::PaintTriangle(const IRgba& color, float x1, float y1, float x2, float y2, float x3, float y3,
                              const IBlendMode* blend)
{
  ShapeReset();
  ShapeTriangle(x1, y1, x2, y2, x3, y3);
  ShapeFill(color, IFillStyle(), blend);
}

void IGraphics::PaintRect(const IRgba& color, const IBounds& bounds, const IBlendMode* blend)
{
  ShapeReset();
  ShapeRect(bounds);
  ShapeFill(color, IFillStyle(), blend);
}

void IGraphics::PaintRoundRect(const IRgba& color, const IBounds& bounds, float ctl, float ctr, float cbr, float cbl,
                               const IBlendMode* blend)
{
  ShapeReset();
  ShapeRoundRect(bounds, ctl, ctr, cbr, cbl);
  ShapeFill(color, IFillStyle(), blend);
}

void IGraphics::PaintRoundRect(const IRgba& color, const IBounds& bounds, float cornerRadius, const IBlendMode* blend)
{
  PaintRoundRect(color, bounds, cornerRadius, cornerRadius, cornerRadius, cornerRadius, blend);
}

void IGraphics::PaintCircle(const IRgba& color, float cx, float cy, float r, const IBlendMode* blend)
{
  ShapeReset();
  ShapeCircle(cx, cy, r);
  ShapeFill(color, IFillStyle(), blend);
}

void IGraphics::PaintEllipse(const IRgba& color, float x, float y, float r1, float r2, float angle,
                             const IBlendMode* blend)
{
  ShapeReset();
  ShapeEllipse(x, y, r1, r2, angle);
  ShapeFill(color, IFillStyle(), blend);
}

void IGraphics::PaintEllipse(const IRgba& color, const IBounds& bounds, const IBlendMode* blend)
{
  ShapeReset();
  ShapeEllipse(bounds);
  ShapeFill(color, IFillStyle(), blend);
}

void IGraphics::PaintArc(const IRgba& color, float cx, float cy, float r, float a1, float a2, const IBlendMode* blend)
{
  ShapeReset();
  // Starting at the centre lets ShapeClose draw the radius back to it, so the fill is a pie slice.
  // StrokeArc, by contrast, strokes only the curve.
  ShapeMoveTo(cx, cy);
  ShapeArc(cx, cy, r, a1, a2);
  ShapeClose();
  ShapeFill(color, IFillStyle(), blend);
}

void IGraphics::PaintConvexPolygon(const IRgba& color, const float* x, const float* y, int nPoints,
                                   const IBlendMode* blend)
{
  ShapeReset();
  ShapeConvexPolygon(x, y, nPoints);
  ShapeFill(color, IFillStyle(), blend);
}

} // namespace igraphics
