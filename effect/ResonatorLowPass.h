#pragma once

#include "effect/Saturation.h"

namespace orvane
{
// "low pass" resonator: a four-stage ladder low-pass with saturating stages and global feedback,
// peaking at its cutoff as the resonance rises. Range and stability: the normalised cutoff is
// capped at a quarter of the sample rate for resonance 0.25 and above; bounded for resonance 0 to
// 1 at audio input levels, also when retuned on every sample, though at resonance 1 it oscillates
// by itself in parts of the range (around 1 to 3 kHz) at amplitudes near 1000, which only the
// envelope and the output limiter tame. Plain value, nothing allocated.
class ResonatorLowPass
{
public:
  // Stores the rate, clears the filter state and recomputes the coefficients.
  void SetSampleRate(double sampleRate);
  // Both recompute the coefficients (one exp) only when the value changed; the state is kept.
  void SetCutoff(double cutoff)
  {
    if (cutoff != mCutoff)
    {
      mCutoff = cutoff;
      Update();
    }
  }
  void SetResonance(double r)
  {
    if (r != mR)
    {
      mR = r;
      Update();
    }
  }

  // Takes the coefficients of a filter with the same sample rate and resonance: the result of
  // SetCutoff with its cutoff, without computing the exp a second time. The state is kept.
  void TuneLike(const ResonatorLowPass& other)
  {
    mCutoff = other.mCutoff;
    mFcn = other.mFcn;
    mC = other.mC;
    mD = other.mD;
    mK = other.mK;
    mG = other.mG;
  }
  bool SameSettings(const ResonatorLowPass& other) const { return mSampleRate == other.mSampleRate && mR == other.mR; }

  double Cutoff() const { return mCutoff; }
  double Resonance() const { return mR; }
  double Gain() const { return mG; }
  double Feedback() const { return mK; }

  // The running state, for a renderer that steps many filters side by side with the same
  // arithmetic as Process and hands the state back afterwards.
  struct State
  {
    double s1, s2, s3, s4, s5, y, t1, t2, t3;
  };
  State GetState() const { return {mS1, mS2, mS3, mS4, mS5, mY, mT1, mT2, mT3}; }
  void SetState(const State& s)
  {
    mS1 = s.s1;
    mS2 = s.s2;
    mS3 = s.s3;
    mS4 = s.s4;
    mS5 = s.s5;
    mY = s.y;
    mT1 = s.t1;
    mT2 = s.t2;
    mT3 = s.t3;
  }

  double Process(double x)
  {
    const double x0 = x == 0.0 ? 1e-10 : x; // keeps a silent input exciting the filter
    mS1 = (Saturate((x0 - mK * mY) * 5e-5) - mT1) * mG + mS1;
    mT1 = Saturate(mS1 * 5e-5);
    mS2 = (mT1 - mT2) * mG + mS2;
    mT2 = Saturate(mS2 * 5e-5);
    mS3 = (mT2 - mT3) * mG + mS3;
    mT3 = Saturate(mS3 * 5e-5);
    mS4 = (mT3 - Saturate(mS4 * 5e-5)) * mG + mS4;
    mY = (mS4 + mS5) * 0.5;
    mS5 = mS4;
    return mY;
  }

private:
  void Update();

  double mCutoff = 1.0;
  double mR = 1.0;
  double mSampleRate = 44100.0;
  double mS1 = 0.0, mS2 = 0.0, mS3 = 0.0, mS4 = 0.0;
  double mS5 = 0.0; // previous s4
  double mY = 0.0;
  double mT1 = 0.0, mT2 = 0.0, mT3 = 0.0; // saturated stage outputs
  double mFcn = 0.0;                      // cutoff / sample rate
  double mC = 0.0;                        // 2 * mFcn
  double mD = 0.0;                        // tuning
  double mK = 0.0;                        // feedback
  double mG = 0.0;                        // stage gain
};
} // namespace orvane
