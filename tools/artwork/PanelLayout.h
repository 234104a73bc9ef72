#pragma once

#include <cstdint>

// Where the editor puts its controls (editor units at zoom 1, rectangles L, T, R, B) and the
// frame sizes of its bitmaps. The artwork is drawn to fit these exactly: labels sit in the
// transparent parts of the controls, and the opaque LED frames repeat the panel under them.
namespace orvane::artwork
{

struct Rect
{
  double l, t, r, b;
  double W() const { return r - l; }
  double H() const { return b - t; }
};

inline constexpr double kEditorW = 650;
inline constexpr double kEditorH = 250;

// Frame sizes of the bitmaps.
inline constexpr double kKnobW = 61, kKnobH = 75;
inline constexpr int kKnobFrames = 136;
inline constexpr double kDigitW = 8, kDigitH = 12;
inline constexpr double kButtonW = 32, kButtonH = 45;
inline constexpr double kResNumW = 96, kResNumH = 45;
inline constexpr double kLedW = 22, kLedH = 24;
inline constexpr double kBarW = 148, kBarH = 22;
inline constexpr double kBarCap = 5; // columns of each end cap the bar control copies
inline constexpr double kGlowW = 30, kGlowH = 70;

inline constexpr Rect kLedRed{110, 211, 132, 235};
inline constexpr Rect kLedGreen{181, 211, 203, 235};

// Knob centre inside its frame; the label sits under it in the frame's transparent foot.
inline constexpr double kKnobCx = 30.5, kKnobCy = 31;
inline constexpr double kKnobLabelBaseline = 70;

struct Knob
{
  const char* name;
  double x, y;
  bool hasReadOut;
  bool absoluteReadOut; // two digits with a minus sign (threshold) instead of 0.000
};

// Drawing order of the editor: five resonator knobs, then the two frequency knobs.
inline constexpr Knob kKnobs[] = {
    {"fx level", 284, 174, true, false}, {"resonance", 206, 174, true, false}, {"threshold", 126, 174, true, true},
    {"attack", 363, 174, true, false},   {"release", 442, 174, true, false},   {"high freq", 20, 36, false, false},
    {"low freq", 20, 119, false, false},
};

// Digit read-out above a resonator knob: top at knob y - 58, cells at these offsets from knob x.
inline constexpr double kReadOutAbove = 58;
inline constexpr double kNormalisedDigitX[] = {7, 23, 34, 45};
inline constexpr double kAbsoluteDigitX[] = {27, 38};

struct Switch
{
  const char* name;
  double x, y;
  const char* onText;  // upper position, frame 2
  const char* offText; // lower position, frame 1
  bool nameBelow;
};

inline constexpr Switch kSwitches[] = {
    {"filter type", 588, 190, "low pass", "all pass", true},
    {"CPU killer", 19, 194, "on", "off", false},
    {"limit", 551, 190, "on", "off", true},
};

inline constexpr Rect kResNum{537, 140, 633, 185};
inline constexpr Rect kFreqBar{124, 92, 505, 114};
inline constexpr Rect kKeyboard{118, 21, 508, 91};
inline constexpr Rect kVersionLabel{532, 93, 582, 106};
inline constexpr int kCornerHandle = 20;

// Keyboard strip: key k (0..60) is pitch k + 10 semitones above 55 Hz (pitch 0 = A), and its
// glow is drawn from x = 119 + 6k with the glow's width, so the key is centred on 134 + 6k.
inline constexpr int kKeys = 61;
inline constexpr double kKeyPitch = 6;
inline constexpr double kGlowLeft = 119;
inline constexpr double KeyCentre(int k)
{
  return kGlowLeft + kGlowW / 2 + kKeyPitch * k;
}
inline constexpr int KeyPitch(int k)
{
  return k + 10;
}
inline constexpr bool IsBlackKey(int k)
{
  const int n = KeyPitch(k) % 12; // 0 A, 1 A#, 2 B, 3 C, 4 C#, 5 D, 6 D#, 7 E, 8 F, 9 F#, 10 G, 11 G#
  return n == 1 || n == 4 || n == 6 || n == 9 || n == 11;
}

} // namespace orvane::artwork
