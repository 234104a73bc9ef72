#pragma once

#include "effect/GlideFollower.h"
#include "effect/ResonatorAllPass.h"
#include "effect/ResonatorLowPass.h"
#include "effect/VoiceEnvelope.h"

namespace orvane
{
// How the engine's current settings shape the voice loop.
struct VoiceRenderSettings
{
  int mFilterType = 0;   // 0 "all pass", 1 "low pass"
  bool mHalfRate = true; // "CPU killer" off: low-pass voices retune on every second sample only
  bool mLimit = false;   // "limit": each voice's output goes through SoftClip
};

// One voice of the resonator engine: a filter pair per filter type (left, right), its envelope
// and frequency glide, and the engine's bookkeeping. A plain record that the engine keeps in a
// fixed array and moves by value; nothing in it allocates.
//
// The engine sets it up at a frame boundary with PrimeFilters() plus the envelope and glide
// setters. Render() runs it alone over a span, one sample after another; the engine renders its
// sounding voices together through VoiceBatch, which gives the same bits (Render is its reference).
struct Voice
{
  ResonatorAllPass mAllPassL;
  ResonatorAllPass mAllPassR;
  ResonatorLowPass mLowPassL;
  ResonatorLowPass mLowPassR;
  VoiceEnvelope mEnvelope;
  GlideFollower mGlide;
  double mPitch = 0.0;        // semitones above 55 Hz
  double mFrequency = 0.0;    // target frequency, Hz
  double mOctaveFactor = 1.0; // applied to the glided frequency
  bool mMatched = false;      // matched by the current analysis frame

  // Gives all four filters the sample rate (clearing the low-pass state), the frequency and the
  // resonance. The all-pass state is kept.
  void PrimeFilters(double sampleRate, double frequency, double resonance);
  // Sets the resonance of all four filters.
  void SetResonance(double resonance);

  // Runs the voice over n samples of inL/inR and adds its output to outL/outR. With the
  // half-rate flag the low-pass glide and retuning happen on the span's even samples (counted
  // from 0 at inL[0]). Audio thread.
  void Render(const VoiceRenderSettings& settings, const double* inL, const double* inR, double* outL, double* outR,
              int n);
};
} // namespace orvane
