/*
 * Turns rise and fall times into one-pole coefficients. A time of 0 gives coefficient 0, which
 * makes Process jump straight to the target.
 */
#include "effect/GlideFollower.h"

#include <cmath>

namespace orvane
{
double GlideFollower::Coefficient(double ms) const
{
  // For 10 ms at 44100 Hz, this gives exp(-1/441) ≈ 0.9977 per sample.
  return ms != 0.0 ? std::exp(-1.0 / (ms * 0.001 * mSampleRate)) : 0.0;
}

void GlideFollower::SetSampleRate(double sampleRate)
{
  mSampleRate = sampleRate;
  mCurrent = 0.0;
  mRiseCoefficient = Coefficient(mRiseMs);
  mFallCoefficient = Coefficient(mFallMs);
}

void GlideFollower::SetRiseTime(double ms)
{
  if (ms != 0.0)
    mRiseMs = ms;
  mRiseCoefficient = Coefficient(ms);
}

void GlideFollower::SetFallTime(double ms)
{
  if (ms != 0.0)
    mFallMs = ms;
  mFallCoefficient = Coefficient(ms);
}
} // namespace orvane
