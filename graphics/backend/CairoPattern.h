#pragma once

#include "graphics/IBlendMode.h"
#include "graphics/IPattern.h"

#include <cairo.h>

namespace igraphics
{

// The cairo operator for a blend kind: 0-9 the Porter-Duff operators in their stored
// order (8 is plus), anything else clear. A null blend is source-over.
cairo_operator_t CairoOperator(const IBlendMode* blend);

// True for the operators that cairo applies outside the drawn shape as well (clearing or
// changing what lies under the rest of the clip); the backend confines them to the shape.
bool OperatorIsUnbounded(cairo_operator_t op);

// A new cairo source for a fill or stroke (the caller destroys it). Gradients (kinds 1-3
// with two or more stops) run through p0 = inverse(transform)(0, 0) and
// p1 = inverse(transform)(0, 1): linear from p0 to p1; radial about p0 with radius
// |p1 - p0|; sweep about p0, angles measured in pattern space from 0 to last offset x 360
// degrees. Each stop's alpha is multiplied by weight. Anything else (solid, one stop, a
// transform that cannot be inverted) paints the first stop's colour, alpha times weight.
// userExtents (x1, y1, x2, y2 in user space) bounds what may be drawn: the sweep's mesh is
// built out to cover it.
cairo_pattern_t* CreateCairoPattern(const IFillPattern& pattern, float weight, const double userExtents[4]);

} // namespace igraphics
