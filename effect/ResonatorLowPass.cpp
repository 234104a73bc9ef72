/*
 * Recomputes the ladder's coefficients from cutoff, resonance and rate; setting the rate also
 * zeroes all filter state.
 */
#include "effect/ResonatorLowPass.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
void ResonatorLowPass::SetSampleRate(double sampleRate)
{
  mSampleRate = sampleRate;
  mS1 = mS2 = mS3 = mS4 = mS5 = mY = 0.0;
  mT1 = mT2 = mT3 = 0.0;
  Update();
}

void ResonatorLowPass::Update()
{
  mFcn = mCutoff / mSampleRate;
  // Resonance 0.1 caps the normalised cutoff at 0.4; resonance 0.25 and above caps it at 0.25.
  if (mR != 0.0)
    mFcn = std::min(mFcn, mR < 0.25 ? 0.5 - mR * 4.0 * 0.25 : 0.25);
  mC = 2.0 * mFcn;
  const double c2 = mC * mC;
  mD = mC * 1.873 * c2 + c2 * 0.4955 - mC * 0.649 + 0.9988;
  mK = (mC * 1.8409 - c2 * 3.9364 + 0.9968) * (mR * 4.0);
  mG = (1.0 - std::exp(mD * -6.28318530717959 * mFcn)) * 40000.0;
}
} // namespace orvane
