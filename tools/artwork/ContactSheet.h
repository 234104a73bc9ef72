#pragma once

#include "ArtworkSet.h"
#include "Typeface.h"

#include <cairo.h>

namespace orvane::artwork
{

// The editor as the layout composes it, every control at a middle value: background, LEDs,
// knobs with read-outs, switches, selector, frequency bar, keyboard glows, version label and
// zoom handle.
void DrawEditorPreview(cairo_t* cr, const ArtworkSet& art, const Typeface& face);

// Outlines every control rectangle of the layout (dashed: the read-out part of a resonator
// knob's drawing rectangle) and numbers the controls in layout order.
void DrawControlOutlines(cairo_t* cr, const Typeface& face, int scale);

} // namespace orvane::artwork
