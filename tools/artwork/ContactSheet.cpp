/*
 * Composes preview sheets of the editor from the rendered control bitmaps. DrawEditorPreview blits
 * each bitmap of an ArtworkSet at the position PanelLayout gives it, with every control posed at a
 * middle value. DrawControlOutlines strokes and numbers those same rectangles so the layout can be
 * checked. Both draw into the caller's cairo context in editor units. In the preview, later blits
 * cover earlier ones, so the background goes first and the zoom handle last.
 */
#include "ContactSheet.h"

#include "ControlArt.h"
#include "Drawing.h"
#include "PanelLayout.h"

#include <cmath>
#include <string>
#include <vector>

namespace orvane::artwork
{
namespace
{

constexpr double kMidValue = 0.5;

// Rounds a 0..1 value to the nearest frame of the knob strip; 0.5 lands exactly on the middle
// frame when the frame count is odd.
int KnobFrame(double value)
{
  return static_cast<int>(value * (kKnobFrames - 1) + 0.5);
}

// An absolute read-out shows |absolute| / 10 as two digits, the whole part and then the first
// decimal, so -30 gives 3.0, drawn as 3 and 0. A normalised read-out peels off one decimal digit
// per entry of kNormalisedDigitX, so 0.5 gives 0, then 5, then 0. The whole part is capped at 9 so
// it always names a frame.
void ReadOut(cairo_t* cr, const ArtworkSet& art, const Knob& k, double normalised, double absolute)
{
  const double top = k.y - kReadOutAbove;
  if (k.absoluteReadOut)
  {
    const double v = std::abs(absolute) * 0.1;
    art.BlitFrame(cr, "numbers.png", static_cast<int>(v), k.x + kAbsoluteDigitX[0], top);
    art.BlitFrame(cr, "numbers.png", static_cast<int>((v - std::floor(v)) * 10), k.x + kAbsoluteDigitX[1], top);
    return;
  }
  double v = normalised;
  for (double dx : kNormalisedDigitX)
  {
    art.BlitFrame(cr, "numbers.png", std::min(9, static_cast<int>(v)), k.x + dx, top);
    v = (v - std::floor(v)) * 10;
  }
}

// The left cap is the first kBarCap columns of freq-bar.png, placed at lo. The right cap lines the
// image's right edge up with hi and clips to its last kBarCap columns, so both ends come from the
// bitmap whatever the span. A flat fill in the bar's colour, alpha 190 of 255, joins them.
void FreqBar(cairo_t* cr, const ArtworkSet& art, int lo, int hi)
{
  const Rect& b = kFreqBar;
  cairo_surface_t* bar = art.Image("freq-bar.png").Surface();
  cairo_save(cr);
  cairo_rectangle(cr, b.l + lo, b.t, kBarCap, kBarH);
  cairo_clip(cr);
  cairo_set_source_surface(cr, bar, b.l + lo, b.t);
  cairo_paint(cr);
  cairo_restore(cr);

  cairo_rectangle(cr, b.l + lo + kBarCap, b.t, hi - lo - 2 * kBarCap, kBarH);
  cairo_set_source_rgba(cr, 110 / 255.0, 170 / 255.0, 210 / 255.0, 190 / 255.0);
  cairo_fill(cr);

  cairo_save(cr);
  cairo_rectangle(cr, b.l + hi - kBarCap, b.t, kBarCap, kBarH);
  cairo_clip(cr);
  cairo_set_source_surface(cr, bar, b.l + hi - kBarW, b.t);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Glows are added with CAIRO_OPERATOR_ADD, so overlapping keys brighten instead of covering each
// other; save and restore stop the operator leaking into later drawing. Each glow's left edge is
// (pitch - 10) * kKeyPitch, floored to a whole unit, plus kGlowLeft, and the note's level is
// passed along to BlitFrame.
void Keyboard(cairo_t* cr, const ArtworkSet& art)
{
  struct Note
  {
    double pitch, level;
  };
  // A chord and its octave, as the engine might report it.
  const Note notes[] = {{31, 1.0}, {35, 0.75}, {38, 0.55}, {43, 0.35}};
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  for (const Note& n : notes)
    art.BlitFrame(cr, "glow.png", 0, std::floor((n.pitch - 10) * kKeyPitch) + kGlowLeft, kKeyboard.t, n.level);
  cairo_restore(cr);
}

} // namespace

void DrawEditorPreview(cairo_t* cr, const ArtworkSet& art, const Typeface& face)
{
  art.BlitFrame(cr, "bg.png", 0, 0, 0);
  art.BlitFrame(cr, "led-red.png", 0, kLedRed.l, kLedRed.t);
  art.BlitFrame(cr, "led-grn.png", 1, kLedGreen.l, kLedGreen.t);
  for (const Knob& k : kKnobs)
  {
    // The read-out is posed with absolute -30, which an absolute read-out shows as 3.0.
    if (k.hasReadOut)
      ReadOut(cr, art, k, kMidValue, -30);
    art.BlitFrame(cr, "knobstack.png", KnobFrame(kMidValue), k.x, k.y);
  }
  for (const Switch& s : kSwitches)
    art.BlitFrame(cr, "button.png", std::string(s.name) == "CPU killer" ? 0 : 1, s.x, s.y);
  // 0.5 * 3 + 0.5 truncates to frame 2 of the selector strip.
  art.BlitFrame(cr, "no-of-res-buttons.png", static_cast<int>(kMidValue * 3 + 0.5), kResNum.l, kResNum.t);
  const int w = static_cast<int>(kFreqBar.W());
  // The preview bar spans the middle half of the track; a 200-unit track, for example, gives lo 50
  // and hi 150.
  FreqBar(cr, art, w / 4, w * 3 / 4);
  Keyboard(cr, art);

  // Version label: size 10, black, left aligned and vertically centred in its rectangle.
  const Rect& v = kVersionLabel;
  DrawText(cr, face, 10, "v4.1.0", v.l, (v.t + v.b) / 2 + 3.55, Align::Left, 0x000000);

  // Zoom handle at rest: the lower-right half of its square in a faint shadow.
  const double hl = kEditorW - kCornerHandle + 1, ht = kEditorH - kCornerHandle + 1;
  const double hr = kEditorW - 1, hb = kEditorH - 1;
  cairo_move_to(cr, hl, hb);
  cairo_line_to(cr, hr, ht);
  cairo_line_to(cr, hr, hb);
  cairo_close_path(cr);
  SetColour(cr, 0x000000, 10 / 255.0);
  cairo_fill(cr);
}

void DrawControlOutlines(cairo_t* cr, const Typeface& face, int scale)
{
  struct Outline
  {
    Rect r;
    bool dashed;
  };
  std::vector<Outline> outlines;
  outlines.push_back({kLedRed, false});
  outlines.push_back({kLedGreen, false});
  for (const Knob& k : kKnobs)
  {
    outlines.push_back({{k.x, k.y, k.x + kKnobW, k.y + kKnobH}, false});
    if (k.hasReadOut)
      outlines.push_back({{k.x, k.y - kReadOutAbove, k.x + kKnobW, k.y}, true});
  }
  for (const Switch& s : kSwitches)
    outlines.push_back({{s.x, s.y, s.x + kButtonW, s.y + kButtonH}, false});
  outlines.push_back({kResNum, false});
  outlines.push_back({kFreqBar, false});
  outlines.push_back({kKeyboard, false});
  outlines.push_back({kVersionLabel, false});
  const double h = kCornerHandle;
  outlines.push_back({{kEditorW - 2 * h + 1, kEditorH - 2 * h + 1, kEditorW - 1, kEditorH - 1}, false});

  // Given the canvas's device scale, 1 / scale units is one device pixel, so the hairline stays
  // one pixel wide at every scale. Insetting each rectangle by half a pixel keeps that stroke
  // inside the rectangle and on the pixel grid.
  const double px = 1.0 / scale;
  cairo_save(cr);
  cairo_set_line_width(cr, px);
  int number = 1;
  for (const Outline& o : outlines)
  {
    const double dash = 2.0;
    // A dash count of 0 turns dashing off; a count of 1 gives alternating 2-unit dashes and gaps.
    cairo_set_dash(cr, &dash, o.dashed ? 1 : 0, 0);
    cairo_rectangle(cr, o.r.l + px / 2, o.r.t + px / 2, o.r.W() - px, o.r.H() - px);
    SetColour(cr, 0xFF1F8E, 0.9);
    cairo_stroke(cr);
    // Only solid outlines take a number, so the dashed read-out parts do not advance the count.
    // Each tag is a filled box 7 units high and 2 units wider than its label.
    if (!o.dashed)
    {
      const std::string label = std::to_string(number++);
      const double w = TextWidth(cr, face, 6, label) + 2;
      cairo_rectangle(cr, o.r.l, o.r.t, w, 7);
      SetColour(cr, 0xFF1F8E, 0.9);
      cairo_fill(cr);
      DrawText(cr, face, 6, label, o.r.l + 1, o.r.t + 5.6, Align::Left, 0xFFFFFF);
    }
  }
  cairo_restore(cr);
}

} // namespace orvane::artwork
