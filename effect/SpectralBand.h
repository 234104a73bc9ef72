#pragma once

namespace orvane
{
// One semitone-wide band of the analyser, index j = semitones above 55 Hz. Bin positions are
// edge * 8192 / sampleRate, split into integer bin and fraction.
struct SpectralBand
{
  double mCentre = 0.0;    // 55 * 2^(j/12) Hz
  double mEnergy = 0.0;    // integrated power of the last frame
  int mIndex = 0;          // j
  int mLowBin = 0;         // integer part of the lower edge's bin position
  int mHighBin = 0;        // integer part of the upper edge's bin position
  double mLowerEdge = 0.0; // 55 * 2^((j - 0.5)/12) Hz
  double mUpperEdge = 0.0; // 55 * 2^((j + 0.5)/12) Hz
  double mLowFraction = 0.0;
  double mHighFraction = 0.0;
};
} // namespace orvane
