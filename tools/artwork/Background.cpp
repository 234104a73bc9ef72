/*
 * Draws the fixed editor panel, the picture bg.png holds, onto one cairo context. DrawBackground
 * calls the layer helpers in painting order, so each layer covers the ones before it: panel, glass
 * window, keyboard, frequency track, read-out marks, section captions, and then the knob, switch,
 * LED and brand labels. Positions come from the layout constants and colours from the palette. The
 * helpers share no state beyond the context.
 */
#include "Background.h"

#include "ControlArt.h"
#include "Drawing.h"
#include "Palette.h"
#include "PanelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace orvane::artwork
{
namespace
{

constexpr Rect kGlass{108, 12, 518, 136};
constexpr double kKeyTop = 23, kBlackKeyBottom = 57, kWhiteSplit = 59, kKeyBottom = 79;
constexpr double kNoteLabelBaseline = 88.5;
constexpr double kLabelSize = 9.5;
constexpr double kCaptionSize = 7;
constexpr double kCaptionTracking = 1.3;

double HzToBarX(double hz)
{
  // Semitones above 55 Hz: 220 Hz gives 24.
  const double pitch = 12 * std::log2(hz / 55);
  // The bar spans pitches 10 to 70, so 220 Hz lands 14/60 of the way along it.
  return kFreqBar.l + (pitch - 10) / 60 * kFreqBar.W();
}

void Panel(cairo_t* cr)
{
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kEditorH);
  AddColourStop(p, 0, palette::kPanelTop);
  AddColourStop(p, 1, palette::kPanelBottom);
  cairo_rectangle(cr, 0, 0, kEditorW, kEditorH);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Edges: a light top lip and a slightly darker frame.
  cairo_rectangle(cr, 0, 0, kEditorW, 1);
  SetColour(cr, 0xFFFFFF, 0.8);
  cairo_fill(cr);
  // The half-unit offset centres the 1-unit stroke on a pixel row and column, so the frame draws
  // sharp.
  cairo_rectangle(cr, 0.5, 0.5, kEditorW - 1, kEditorH - 1);
  cairo_set_line_width(cr, 1);
  SetColour(cr, 0x000000, 0.10);
  cairo_stroke(cr);
}

void Glass(cairo_t* cr)
{
  const Rect g = kGlass;
  // Set into the panel: a shaded cut above, a light lip below.
  RoundedRect(cr, g.l - 1, g.t - 1, g.r + 1, g.b + 1.5, 9);
  cairo_pattern_t* cut = cairo_pattern_create_linear(0, g.t - 1, 0, g.b + 1.5);
  AddColourStop(cut, 0, 0x000000, 0.22);
  AddColourStop(cut, 0.9, 0x000000, 0.05);
  AddColourStop(cut, 1, 0xFFFFFF, 0.9);
  cairo_set_source(cr, cut);
  cairo_fill(cr);
  cairo_pattern_destroy(cut);

  RoundedRect(cr, g.l, g.t, g.r, g.b, 8);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, g.t, 0, g.b);
  AddColourStop(fill, 0, palette::kGlassTop);
  AddColourStop(fill, 1, palette::kGlassBottom);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);

  RoundedRect(cr, g.l + 0.5, g.t + 0.5, g.r - 0.5, g.b - 0.5, 7.5);
  cairo_set_line_width(cr, 1);
  SetColour(cr, palette::kGlassEdge, 0.9);
  cairo_stroke(cr);
  // Faint sheen along the top inner edge.
  cairo_rectangle(cr, g.l + 8, g.t + 1, g.W() - 16, 1);
  SetColour(cr, 0xFFFFFF, 0.06);
  cairo_fill(cr);
}

// Keys stand in equal semitone columns; a white key's lower part widens into the halves of
// the black columns beside it, as on a piano.
void Keyboard(cairo_t* cr, const Typeface& face)
{
  // The strip runs from the left edge of the first key's column to the right edge of the last
  // key's column.
  const double stripL = KeyCentre(0) - kKeyPitch / 2, stripR = KeyCentre(kKeys - 1) + kKeyPitch / 2;
  // Key bed: the gaps between keys are darker than the black keys.
  RoundedRect(cr, stripL, kKeyTop - 1, stripR, kKeyBottom + 1, 2);
  SetColour(cr, palette::kKeyBed);
  cairo_fill(cr);
  for (int k = 0; k < kKeys; ++k)
  {
    const double x0 = KeyCentre(k) - kKeyPitch / 2, x1 = x0 + kKeyPitch;
    if (IsBlackKey(k))
      continue;
    double lowL = x0, lowR = x1;
    // Beside a black key, the lower part reaches to the middle of that key's column.
    if (k > 0 && IsBlackKey(k - 1))
      lowL = x0 - kKeyPitch / 2;
    if (k + 1 < kKeys && IsBlackKey(k + 1))
      lowR = x1 + kKeyPitch / 2;
    // Clamped to the strip, so the lower parts of the first and last keys do not reach past the
    // key bed.
    lowL = std::max(lowL, stripL);
    lowR = std::min(lowR, stripR);
    const double r = 1.2;
    // Each white key is a sub-path of one path, filled once with a single gradient after the loop;
    // its narrow top runs down to kWhiteSplit, then the shape widens to lowL..lowR with bottom
    // corners rounded at radius 1.2.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0 + 1, kKeyTop);
    cairo_line_to(cr, x1 - 1, kKeyTop);
    cairo_line_to(cr, x1 - 1, kWhiteSplit);
    cairo_line_to(cr, lowR - 1, kWhiteSplit);
    cairo_arc(cr, lowR - 1 - r, kKeyBottom - r, r, 0, M_PI / 2);
    cairo_arc(cr, lowL + 1 + r, kKeyBottom - r, r, M_PI / 2, M_PI);
    cairo_line_to(cr, lowL + 1, kWhiteSplit);
    cairo_line_to(cr, x0 + 1, kWhiteSplit);
    cairo_close_path(cr);
  }
  cairo_pattern_t* white = cairo_pattern_create_linear(0, kKeyTop, 0, kKeyBottom);
  AddColourStop(white, 0, palette::kWhiteKeyTop);
  AddColourStop(white, 1, palette::kWhiteKeyBottom);
  cairo_set_source(cr, white);
  cairo_fill(cr);
  cairo_pattern_destroy(white);

  // The black keys come after the white fill, so they are drawn on top of it.
  for (int k = 0; k < kKeys; ++k)
  {
    if (!IsBlackKey(k))
      continue;
    const double x0 = KeyCentre(k) - kKeyPitch / 2;
    RoundedRect(cr, x0 + 1, kKeyTop, x0 + kKeyPitch - 1, kBlackKeyBottom, 1.2);
  }
  cairo_pattern_t* black = cairo_pattern_create_linear(0, kKeyTop, 0, kBlackKeyBottom);
  AddColourStop(black, 0, palette::kBlackKeyTop);
  AddColourStop(black, 1, palette::kBlackKeyBottom);
  cairo_set_source(cr, black);
  // The path is kept, so the same outlines get the faint highlight stroke.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(black);
  cairo_set_line_width(cr, 0.5);
  SetColour(cr, 0xFFFFFF, 0.07);
  cairo_stroke(cr);

  // Octave names under every C (pitch 3 above 55 Hz is C2).
  for (int k = 0; k < kKeys; ++k)
  {
    const int pitch = KeyPitch(k);
    if (pitch % 12 != 3)
      continue;
    const double x0 = KeyCentre(k) - kKeyPitch / 2;
    // Pitch 15 gives C3: (15 + 9) / 12 + 1.
    const std::string name = "C" + std::to_string((pitch + 9) / 12 + 1);
    DrawText(cr, face, 7, name, x0 + 4.5, kNoteLabelBaseline, Align::Centre, palette::kGlassText);
  }
}

void FrequencyTrack(cairo_t* cr, const Typeface& face)
{
  const Rect t = kFreqBar;
  RoundedRect(cr, t.l, t.t, t.r, t.b, 4);
  SetColour(cr, palette::kTrack);
  cairo_fill(cr);
  RoundedRect(cr, t.l + 0.5, t.t + 0.5, t.r - 0.5, t.b - 0.5, 3.5);
  cairo_set_line_width(cr, 1);
  SetColour(cr, 0xFFFFFF, 0.07);
  cairo_stroke(cr);
  struct Mark
  {
    double hz;
    const char* text;
  };
  for (const Mark m : {Mark{200, "200"}, Mark{500, "500"}, Mark{1000, "1k"}, Mark{2000, "2k"}})
  {
    // Rounded to a whole unit, so the 1-unit ticks fall on pixel columns.
    const double x = std::round(HzToBarX(m.hz));
    // Each mark gets one tick at the bottom edge and one at the top edge of the track.
    cairo_rectangle(cr, x, t.b - 4, 1, 3);
    cairo_rectangle(cr, x, t.t + 1, 1, 3);
    SetColour(cr, 0xFFFFFF, 0.16);
    cairo_fill(cr);
    DrawText(cr, face, 6.5, m.text, x + 0.5, t.t + 13.6, Align::Centre, 0x4E5A66);
  }
  DrawText(cr, face, 6.5, "Hz", t.r - 7, t.t + 13.6, Align::Right, 0x4E5A66);
}

void ReadOutMarks(cairo_t* cr, const Typeface& face)
{
  const double top = 174 - kReadOutAbove;
  const double baseline = top + 10.4; // as the digits are drawn
  for (const Knob& k : kKnobs)
  {
    if (!k.hasReadOut)
      continue;
    SetColour(cr, palette::kReadOut);
    if (k.absoluteReadOut)
    {
      cairo_rectangle(cr, k.x + 21, top + 5.4, 4.6, 1.2); // minus sign before the two digits
      cairo_fill(cr);
      DrawText(cr, face, 8, "dB", k.x + kAbsoluteDigitX[1] + kDigitW + 2.5, baseline, Align::Left, palette::kGlassText);
    }
    else
    {
      cairo_new_sub_path(cr);
      cairo_arc(cr, k.x + 19, baseline - 0.95, 1.0, 0, 2 * M_PI); // decimal point after the first digit
      cairo_fill(cr);
    }
  }
}

// Small spaced capitals with a hairline to both sides, over a group of controls.
void SectionCaption(cairo_t* cr, const Typeface& face, const std::string& text, double l, double r, double baseline)
{
  // Measured at the same size and tracking the text is drawn with, so the gaps to the rules come
  // out even.
  const double w = TextWidth(cr, face, kCaptionSize, text, kCaptionTracking);
  const double cx = (l + r) / 2;
  DrawText(cr, face, kCaptionSize, text, cx, baseline, Align::Centre, palette::kCaption, 1.0, kCaptionTracking);
  const double y = baseline - 3;
  // Each rule stops 5 units short of the text: with l 14, r 87 and text 30 wide, the centre is
  // 50.5 and the rules run from 14 to 30.5 and from 70.5 to 87.
  cairo_rectangle(cr, l, y, cx - w / 2 - 5 - l, 1);
  cairo_rectangle(cr, cx + w / 2 + 5, y, r - (cx + w / 2 + 5), 1);
  SetColour(cr, palette::kRule);
  cairo_fill(cr);
}

void KnobLabels(cairo_t* cr, const Typeface& face)
{
  for (const Knob& k : kKnobs)
  {
    DrawText(cr, face, kLabelSize, k.name, k.x + kKnobCx, k.y + kKnobLabelBaseline, Align::Centre, palette::kLabel);
    if (k.hasReadOut)
      continue;
    // The frequency knobs have no read-out: their range is written at the ends of the arc.
    DrawText(cr, face, 6.5, "95", k.x + 11, k.y + 58, Align::Centre, palette::kStateText);
    DrawText(cr, face, 6.5, "3.2k", k.x + 50, k.y + 58, Align::Centre, palette::kStateText);
  }
}

void SwitchLabels(cairo_t* cr, const Typeface& face)
{
  for (const Switch& s : kSwitches)
  {
    const double cx = s.x + kButtonW / 2;
    // The on text sits near the button's top edge and the off text near its bottom edge.
    DrawText(cr, face, 7.5, s.onText, cx, s.y + 7, Align::Centre, palette::kStateText);
    DrawText(cr, face, 7.5, s.offText, cx, s.y + kButtonH - 2.2, Align::Centre, palette::kStateText);
    // The name goes either centred under the button or to its right, centred on the button's
    // height.
    if (s.nameBelow)
      DrawText(cr, face, kLabelSize, s.name, cx, s.y + kButtonH + 9, Align::Centre, palette::kLabel);
    else
      DrawText(cr, face, kLabelSize, s.name, s.x + kButtonW + 5, s.y + kButtonH / 2 + 3.4, Align::Left,
               palette::kLabel);
  }
}

// Red lights while no resonator sounds, green while one does.
void Leds(cairo_t* cr, const Typeface& face)
{
  DrawLedHousing(cr, kLedRed.l + kLedW / 2, kLedRed.t + kLedH / 2, kRedLed);
  DrawLedHousing(cr, kLedGreen.l + kLedW / 2, kLedGreen.t + kLedH / 2, kGreenLed);
  // This is the baseline a knob label has when its knob sits at y 174, so the LED words line up
  // with those labels.
  const double baseline = 174 + kKnobLabelBaseline;
  DrawText(cr, face, 7.5, "idle", kLedRed.l + kLedW / 2, baseline, Align::Centre, palette::kStateText);
  DrawText(cr, face, 7.5, "active", kLedGreen.l + kLedW / 2, baseline, Align::Centre, palette::kStateText);
}

void Brand(cairo_t* cr, const Typeface& face)
{
  // One left edge for the brand block and the version label the editor writes below it.
  const double x = kVersionLabel.l;
  DrawText(cr, face, 27, "Orvane", x - 1.2, 45, Align::Left, 0x262A30, 1.0, 0.3);
  DrawText(cr, face, 6.5, "QUENMARK AUDIO", x + 0.3, 58, Align::Left, palette::kCaption, 1.0, 1.6);
  cairo_rectangle(cr, x, 67, 14, 1.5);
  SetColour(cr, palette::kAccent);
  cairo_fill(cr);
  DrawText(cr, face, 8, "pitch-following resonator", x, 81, Align::Left, 0x5E6268);

  // A recessed tag for the version label at (532, 93, 582, 106).
  const Rect v = kVersionLabel;
  const Rect tag{v.l - 4, v.t - 1, v.r + 4, v.b + 1};
  // Three offset fills make the recess: the white one reaches a unit lower and leaves a light lip
  // below, the darker one covers the tag, and the lighter one, started a unit down, leaves a dark
  // line along the top.
  RoundedRect(cr, tag.l, tag.t, tag.r, tag.b + 1, 3);
  SetColour(cr, 0xFFFFFF, 0.65);
  cairo_fill(cr);
  RoundedRect(cr, tag.l, tag.t, tag.r, tag.b, 3);
  SetColour(cr, 0xD3D1CB);
  cairo_fill(cr);
  RoundedRect(cr, tag.l, tag.t + 1, tag.r, tag.b, 3);
  SetColour(cr, 0xE0DED9);
  cairo_fill(cr);
}

} // namespace

void DrawBackground(cairo_t* cr, const Typeface& face)
{
  // Save and restore hand the context back with the caller's source, line width and other graphics
  // state.
  cairo_save(cr);
  Panel(cr);
  Glass(cr);
  Keyboard(cr, face);
  FrequencyTrack(cr, face);
  ReadOutMarks(cr, face);

  SectionCaption(cr, face, "RANGE", 14, 87, 26);
  SectionCaption(cr, face, "DETECTOR", 110, 203, 157);
  SectionCaption(cr, face, "RESONATOR", 212, 339, 157);
  SectionCaption(cr, face, "ENVELOPE", 369, 497, 157);
  DrawText(cr, face, kLabelSize, "resonators", (kResNum.l + kResNum.r) / 2, kResNum.t - 4, Align::Centre,
           palette::kLabel);

  KnobLabels(cr, face);
  SwitchLabels(cr, face);
  Leds(cr, face);
  Brand(cr, face);
  cairo_restore(cr);
}

} // namespace orvane::artwork
