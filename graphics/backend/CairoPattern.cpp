/*
 * Translates the library's blend and fill descriptions into cairo objects. CairoOperator picks a
 * cairo operator for a blend, and OperatorIsUnbounded marks the operators that the drawing code
 * confines to the drawn shape. CreateCairoPattern turns a fill pattern into a cairo source. Its
 * stops are first clamped and ordered by WeightedStops, then handed either to cairo's linear and
 * radial gradients or to CreateSweepGradient, which needs the user-space extents to size its mesh.
 * Extend modes are translated twice: once into cairo's enum and once into the sweep builder's own
 * enum.
 */
#include "graphics/backend/CairoPattern.h"

#include "graphics/backend/CairoSweepGradient.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace igraphics
{

cairo_operator_t CairoOperator(const IBlendMode* blend)
{
  // Kinds not listed fall to CLEAR, so an unrecognised blend erases instead of painting.
  switch (BlendKind(blend))
  {
  case kBlendSrcOver:
    return CAIRO_OPERATOR_OVER;
  case kBlendSrcIn:
    return CAIRO_OPERATOR_IN;
  case kBlendSrcOut:
    return CAIRO_OPERATOR_OUT;
  case kBlendSrcAtop:
    return CAIRO_OPERATOR_ATOP;
  case kBlendDstOver:
    return CAIRO_OPERATOR_DEST_OVER;
  case kBlendDstIn:
    return CAIRO_OPERATOR_DEST_IN;
  case kBlendDstOut:
    return CAIRO_OPERATOR_DEST_OUT;
  case kBlendDstAtop:
    return CAIRO_OPERATOR_DEST_ATOP;
  case kBlendAdd:
    return CAIRO_OPERATOR_ADD;
  case kBlendXOR:
    return CAIRO_OPERATOR_XOR;
  default:
    return CAIRO_OPERATOR_CLEAR;
  }
}

bool OperatorIsUnbounded(cairo_operator_t op)
{
  // With a fully transparent source, these four leave zero in the destination, while OVER, ATOP,
  // DEST_OVER, DEST_OUT, ADD and XOR leave it unchanged.
  return op == CAIRO_OPERATOR_IN || op == CAIRO_OPERATOR_OUT || op == CAIRO_OPERATOR_DEST_IN ||
         op == CAIRO_OPERATOR_DEST_ATOP;
}

namespace
{

double Channel(int v)
{
  // The clamp comes before the division, so 300 gives 1.0, -5 gives 0.0 and 128 gives about 0.502.
  return std::clamp(v, 0, 255) / 255.0;
}

cairo_extend_t ToCairoExtend(int extend)
{
  // Any value other than none, reflect or repeat becomes pad, which holds the end colours.
  switch (extend)
  {
  case kExtendNone:
    return CAIRO_EXTEND_NONE;
  case kExtendReflect:
    return CAIRO_EXTEND_REFLECT;
  case kExtendRepeat:
    return CAIRO_EXTEND_REPEAT;
  default:
    return CAIRO_EXTEND_PAD;
  }
}

CairoExtend ToSweepExtend(int extend)
{
  switch (extend)
  {
  case kExtendNone:
    return CairoExtend::kNone;
  case kExtendReflect:
    return CairoExtend::kReflect;
  case kExtendRepeat:
    return CairoExtend::kRepeat;
  default:
    return CairoExtend::kPad;
  }
}

// The stops with their alpha weighted, offsets clamped to 0..1 and made non-decreasing.
std::vector<CairoGradientStop> WeightedStops(const IFillPattern& pattern, float weight)
{
  std::vector<CairoGradientStop> stops;
  // The count is clamped to the stop array's capacity, so a bad count can neither read past mStops
  // nor go negative.
  const int n = std::clamp(pattern.mNStops, 0, IFillPattern::kMaxStops);
  double previous = 0.0;
  for (int i = 0; i < n; ++i)
  {
    const IColorStop& s = pattern.mStops[size_t(i)];
    const IRgba c = s.mColor.WithAlphaWeight(weight);
    // A NaN or infinite offset counts as 0, and the max below then lifts it to the previous stop.
    double offset = std::isfinite(s.mOffset) ? std::clamp(double(s.mOffset), 0.0, 1.0) : 0.0;
    // Stops 0.2, 0.8, 0.5 become 0.2, 0.8, 0.8, because GradientColourAt scans the stops in order.
    offset = std::max(offset, previous);
    previous = offset;
    stops.push_back({offset, Channel(c.R), Channel(c.G), Channel(c.B), Channel(c.A)});
  }
  return stops;
}

} // namespace

cairo_pattern_t* CreateCairoPattern(const IFillPattern& pattern, float weight, const double userExtents[4])
{
  IMatrix inverse;
  // Invert runs only when the earlier tests pass, and inverse is used only when it succeeded.
  const bool gradient = pattern.mKind >= kPatternLinear && pattern.mKind <= kPatternSweep && pattern.mNStops > 1 &&
                        pattern.mTransform.Invert(inverse);
  if (!gradient)
  {
    const IRgba c = pattern.mStops[0].mColor.WithAlphaWeight(weight);
    return cairo_pattern_create_rgba(Channel(c.R), Channel(c.G), Channel(c.B), Channel(c.A));
  }

  const std::vector<CairoGradientStop> stops = WeightedStops(pattern, weight);
  // The axis is the pattern's unit segment from (0, 0) to (0, 1) taken back to user space. A
  // transform scaling by 1/100 gives an axis from (0, 0) to (0, 100).
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 1.0;
  inverse.TransformPoint(x0, y0);
  inverse.TransformPoint(x1, y1);

  cairo_pattern_t* p = nullptr;
  if (pattern.mKind == kPatternSweep)
  {
    // Built in pattern space (centre at its origin); the pattern matrix takes user space
    // there. The mesh reaches past the farthest corner of what may be drawn.
    const IMatrix& toPattern = pattern.mTransform;
    // Starting at 1 keeps the mesh non-empty for a tiny clip. Bit 1 of corner picks x1 or x2 and
    // bit 2 picks y1 or y2, so all four corners are tried.
    double radius = 1.0;
    for (int corner = 0; corner < 4; ++corner)
    {
      double x = userExtents[(corner & 1) ? 2 : 0], y = userExtents[(corner & 2) ? 3 : 1];
      toPattern.TransformPoint(x, y);
      radius = std::max(radius, std::hypot(x, y));
    }
    // The last stop lands at last offset x 360 degrees. A last offset of 0.5 spans 0 to 180
    // degrees, and the extend mode fills the rest.
    p = CreateSweepGradient(stops, ToSweepExtend(pattern.mExtend), stops.back().offset * 360.0, radius * 1.01 + 1.0);
    // A cairo pattern matrix maps user space to pattern space, so the forward transform is set
    // here, not its inverse.
    cairo_matrix_t m{toPattern.mXX, toPattern.mYX, toPattern.mXY, toPattern.mYY, toPattern.mTX, toPattern.mTY};
    cairo_pattern_set_matrix(p, &m);
    return p;
  }

  if (pattern.mKind == kPatternLinear)
    p = cairo_pattern_create_linear(x0, y0, x1, y1);
  else
    p = cairo_pattern_create_radial(x0, y0, 0.0, x0, y0, std::hypot(x1 - x0, y1 - y0));
  for (const CairoGradientStop& s : stops)
    cairo_pattern_add_color_stop_rgba(p, s.offset, s.r, s.g, s.b, s.a);
  cairo_pattern_set_extend(p, ToCairoExtend(pattern.mExtend));
  return p;
}

} // namespace igraphics
