#pragma once

#include "Drawing.h"
#include "Typeface.h"

#include <cairo.h>
#include <cstdint>

// One frame of each control bitmap, drawn with the frame's top-left corner at the origin.
namespace orvane::artwork
{

// Knob with a value arc; value 0..1 sweeps the pointer 270 degrees clockwise from 7:30 to 4:30.
void DrawKnob(cairo_t* cr, double value);

// One read-out digit on a transparent cell.
void DrawDigit(cairo_t* cr, const Typeface& face, int digit);

// Slide switch: off has the thumb down, on has it up over a lit track.
void DrawButton(cairo_t* cr, bool on);

// Four-way segmented selector with segment `selected` (1..4) lit.
void DrawResNum(cairo_t* cr, const Typeface& face, int selected);

struct LedColours
{
  std::uint32_t offCore, offEdge;
  std::uint32_t litCore, litMid, litEdge;
  std::uint32_t halo;
};
inline constexpr LedColours kRedLed{0x6A2622, 0x3A1412, 0xFFD2C8, 0xFF4B3A, 0xB8160C, 0xFF3B2B};
inline constexpr LedColours kGreenLed{0x235537, 0x11301E, 0xD8FFE3, 0x3BE07A, 0x0F8A3E, 0x2EE070};

// The LED's bezel and its dark lens belong to the panel; the lit lens is drawn over them.
void DrawLedHousing(cairo_t* cr, double cx, double cy, const LedColours& colours);
void DrawLedLit(cairo_t* cr, double cx, double cy, const LedColours& colours);

// The frequency bar: the editor copies its end caps (5 columns each side) and fills between.
void DrawFreqBar(cairo_t* cr);

// Soft light for additive blending over one key of the keyboard strip (fills the canvas).
void PaintGlow(const Canvas& canvas);

} // namespace orvane::artwork
