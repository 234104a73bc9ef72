#pragma once

#include "Typeface.h"

#include <cairo.h>

namespace orvane::artwork
{

// The editor's background (650 x 250 units): panel, glass display with the keyboard strip,
// frequency track and read-out marks, and every label of the controls.
void DrawBackground(cairo_t* cr, const Typeface& face);

} // namespace orvane::artwork
