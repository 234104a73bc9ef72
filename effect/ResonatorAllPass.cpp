/*
 * Stores the sample rate, ignoring 0, and derives the integrator gain as (1 − e^(−2πf/fs)) ·
 * 112500.
 */
#include "effect/ResonatorAllPass.h"

#include <cmath>

namespace orvane
{
void ResonatorAllPass::SetSampleRate(double sampleRate)
{
  if (sampleRate == 0.0)
    return;
  mSampleRate = sampleRate;
  mW = -6.283185307179586 / sampleRate;
  UpdateGain();
}

void ResonatorAllPass::UpdateGain()
{
  mG = (1.0 - std::exp(mW * mFrequency)) * 112500.0;
}
} // namespace orvane
