#pragma once

namespace orvane
{
// One sounding voice as the editor's keyboard sees it (24 bytes).
struct NoteCont
{
  double mPitch = 0.0;     // fractional semitones above 55 Hz
  double mFrequency = 0.0; // the voice's target frequency, Hz
  double mLevel = 0.0;     // the voice envelope's current output level, 0..1
};

static_assert(sizeof(NoteCont) == 24);
} // namespace orvane
