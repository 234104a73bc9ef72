#pragma once

#include <cairo.h>

#include <vector>

namespace igraphics
{

// One gradient stop: offset and a straight (not premultiplied) colour, components 0..1.
struct CairoGradientStop
{
  double offset = 0.0;
  double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
};

// How a gradient continues outside 0..1: nothing, the end colours, mirrored, repeated.
enum class CairoExtend
{
  kNone = 0,
  kPad = 1,
  kReflect = 2,
  kRepeat = 3
};

// The colour of a gradient at parameter t after the extend mode: stops are taken in
// order, colours between two stops are interpolated linearly, and before the first or
// after the last stop the end colour holds. kNone gives transparent outside 0..1.
CairoGradientStop GradientColourAt(const std::vector<CairoGradientStop>& stops, CairoExtend extend, double t);

// A sweep (angular) gradient about the origin of its own space: the angle theta of a
// point, measured from the +x axis towards +y (clockwise on a y-down screen) in
// 0..360 degrees, gives t = theta / endDegrees. cairo has no such gradient, so it is
// built as a mesh of thin pie-slice patches out to `radius`, cut at every angle where the
// colour has a corner or a jump, so the colour follows the angle exactly between cuts.
// The caller sets the pattern matrix (user space -> sweep space) and picks a radius that
// reaches past everything drawn. Returns a new pattern (the caller destroys it).
cairo_pattern_t* CreateSweepGradient(const std::vector<CairoGradientStop>& stops, CairoExtend extend, double endDegrees,
                                     double radius);

} // namespace igraphics
