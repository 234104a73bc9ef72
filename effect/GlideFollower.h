#pragma once

namespace orvane
{
// One-pole follower that smooths a voice's frequency: it moves towards |x| with separate rise
// and fall time constants (ms; 0 means an immediate jump). Plain value, nothing allocated.
class GlideFollower
{
public:
  // Stores the rate, sets the current value to 0 and recomputes both coefficients.
  void SetSampleRate(double sampleRate);
  void SetRiseTime(double ms);
  void SetFallTime(double ms);

  // The engine starts a new voice on its detected frequency without gliding.
  void SetCurrent(double value) { mCurrent = value; }
  double Current() const { return mCurrent; }

  double Process(double x)
  {
    x = x < 0.0 ? -x : x;
    const double coefficient = x > mCurrent ? mRiseCoefficient : mFallCoefficient;
    mCurrent = (mCurrent - x) * coefficient + x;
    return mCurrent;
  }

private:
  double Coefficient(double ms) const;

  double mSampleRate = 44100.0;
  double mCurrent = 0.0;
  double mRiseMs = 0.0;
  double mFallMs = 0.0;
  double mRiseCoefficient = 0.0;
  double mFallCoefficient = 0.0;
};
} // namespace orvane
