#pragma once

#include "effect/Saturation.h"

namespace orvane
{
// "all pass" resonator: a saturating integrator wrapped into a first-order all-pass whose phase
// passes a quarter cycle at its frequency (unit gain at every frequency without feedback), with
// the output fed back by k so the section rings. Range and stability: any frequency and feedback
// 0 to 1 at audio input levels, bounded also when retuned on every sample. Plain value, nothing
// allocated.
class ResonatorAllPass
{
public:
  // Ignores 0; keeps the running state.
  void SetSampleRate(double sampleRate);
  // Recomputes the gain (one exp) only when the frequency changed.
  void SetFrequency(double frequency)
  {
    if (frequency != mFrequency)
    {
      mFrequency = frequency;
      UpdateGain();
    }
  }
  // Takes the tuning of a filter at the same sample rate: the result of SetFrequency with its
  // frequency, without computing the exp a second time (the voice tunes its pair together).
  void TuneLike(const ResonatorAllPass& other)
  {
    mFrequency = other.mFrequency;
    mG = other.mG;
  }
  bool SameSampleRate(const ResonatorAllPass& other) const { return mW == other.mW; }
  // The engine's resonance coefficient, 0.75 to 1.0, used directly as the feedback k.
  void SetResonance(double k) { mK = k; }

  double Frequency() const { return mFrequency; }
  double Resonance() const { return mK; }
  double Gain() const { return mG; }

  // The running state, for a renderer that steps many filters side by side with the same
  // arithmetic as Process and hands the state back afterwards.
  struct State
  {
    double s, y;
  };
  State GetState() const { return {mS, mY}; }
  void SetState(const State& s)
  {
    mS = s.s;
    mY = s.y;
  }

  double Process(double x)
  {
    const double x0 = x == 0.0 ? 1e-10 : x; // keeps a silent input exciting the filter
    const double a = mY * mK + x0;
    const double u = (a + mY) * -1.77777778e-5;
    mS = Saturate(u) * mG + mS;
    mY = a + mS;
    return mY;
  }

private:
  void UpdateGain();

  double mFrequency = 5000.0;
  double mK = 0.0;
  double mSampleRate = 44100.0;
  double mW = 0.0; // -2 pi / sample rate, 0 until a sample rate is set
  double mG = 0.0;
  double mS = 0.0;
  double mY = 0.0;
};
} // namespace orvane
