#include "effect/VoiceEnvelope.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane
{
namespace
{
constexpr int kN = VoiceEnvelope::kTableSize;

// Shape on [0, 1]: two quadratic Bezier segments from (0, 0) through (0.875, 0.75) to (1, 1).
double Shape(double x)
{
  if (x <= 0.0)
    return 0.0;
  if (x < 0.875)
  {
    const double f = (std::sqrt(0.5166015625 - 0.5625 * x) - 0.71875) / -0.5625;
    return (2.0 * (1.0 - f) * 0.125 + f * 0.75) * f;
  }
  if (x == 0.875)
    return 0.75;
  if (x < 1.0)
  {
    const double t = (x - 0.875) * 8.0;
    return ((1.0 - t) * 2.0 + t) * t + (1.0 - t) * (1.0 - t) * 0.75;
  }
  return 1.0;
}

struct Tables
{
  std::array<float, kN> rising{};
  std::array<float, kN> falling{};
  std::array<float, kN> inverse{};

  Tables()
  {
    for (int i = 0; i < kN; ++i)
    {
      rising[i] = static_cast<float>(Shape(1.0 - i / 8192.0));
      falling[i] = static_cast<float>(Shape(i / 8192.0));
    }
    // Inverse of the rising table: the phase at which the attack reaches a level. The index is
    // a single-precision product on purpose (the table holds floats).
    for (int i = 0; i < kN; ++i)
      inverse[static_cast<int>(rising[i] * 8191)] = static_cast<float>(i / 8192.0);
    inverse[0] = 1.0f;
    inverse[kN - 1] = 0.0f;
    // Levels no rising entry maps to (0 so far) lie between mapped neighbours: a single gap takes
    // the mean of both, a run of gaps where the attack is steep is filled linearly up to the next
    // mapped entry. (Taking the mean with a still-empty neighbour would halve the phase there, and
    // a retriggered attack would jump up by as much as a third of full scale.)
    for (int k = 1; k < kN - 1; ++k)
    {
      if (inverse[k] != 0.0f)
        continue;
      int next = k + 1;
      while (next < kN - 1 && inverse[next] == 0.0f)
        ++next;
      if (next == k + 1)
        inverse[k] = (inverse[k - 1] + inverse[k + 1]) * 0.5f;
      else
        inverse[k] = inverse[k - 1] + (inverse[next] - inverse[k - 1]) / static_cast<float>(next - k + 1);
    }
  }
};

const Tables& SharedTables()
{
  static const Tables sTables; // built once, thread-safe, lives until exit
  return sTables;
}
} // namespace

const float* VoiceEnvelope::RisingTable()
{
  return SharedTables().rising.data();
}
const float* VoiceEnvelope::FallingTable()
{
  return SharedTables().falling.data();
}
const float* VoiceEnvelope::InverseTable()
{
  return SharedTables().inverse.data();
}

VoiceEnvelope::VoiceEnvelope() : mRising(RisingTable()), mFalling(FallingTable()), mInverse(InverseTable()) {}

void VoiceEnvelope::ClearPhases()
{
  mDelayPhase = mAttackPhase = mDecayPhase = mSustainRampPhase = mReleasePhase = 0.0;
}

void VoiceEnvelope::SetSampleRate(double sampleRate)
{
  mSampleRate = sampleRate;
  ClearPhases();
  mLevel = mReleaseStart = mScale = 0.0;
  mActive = mSustaining = false;
  SetParams(mDelayMs, mAttackMs, mDecayMs, mSustain, mReleaseMs);
}

void VoiceEnvelope::SetParams(double delayMs, double attackMs, double decayMs, double sustain, double releaseMs)
{
  mDelayMs = delayMs;
  mAttackMs = attackMs;
  mDecayMs = decayMs;
  mSustain = sustain;
  mReleaseMs = releaseMs;

  const double ms = mSampleRate * 0.001; // samples per millisecond
  auto rate = [ms](double timeMs) { return 1.0 / (std::max(timeMs, 4.0) * ms); };
  mDelayRate = delayMs > 0.0 ? rate(delayMs) : 0.0;
  if (attackMs != 0.0 || decayMs != 0.0)
  {
    mAttackRate = rate(attackMs);
    mDecayRate = rate(decayMs);
    mSustainRampRate = 0.0;
  }
  else
  {
    mAttackRate = mDecayRate = 0.0;
    mSustainRampRate = sustain != 0.0 ? rate(4.0) : 0.0;
  }
  mReleaseRate = rate(releaseMs);
  if (mSustaining)
    mLevel = sustain;
}

void VoiceEnvelope::Trigger(double scale)
{
  mScale = scale;
  mActive = true;
  // The sustaining flag stays: a sustaining envelope holds its level until it is released.
  mDelayPhase = mDelayRate > 0.0 ? 1.0 : 0.0;
  mDecayPhase = mDecayRate > 0.0 ? 1.0 : 0.0;
  mSustainRampPhase = mSustainRampRate > 0.0 ? 1.0 : 0.0;
  mReleasePhase = 0.0;
  mReleaseStart = 0.0;
  if (mAttackRate > 0.0)
    mAttackPhase = mLevel > 0.0 ? mInverse[TableIndex(mLevel)] : 1.0;
  else
    mAttackPhase = 0.0;
}

bool VoiceEnvelope::Retrigger()
{
  if (mActive && !IsReleasing())
    return false;
  Trigger(1.0);
  return true;
}

bool VoiceEnvelope::Release()
{
  if (!mActive || IsReleasing())
    return false;
  mSustaining = false;
  ClearPhases();
  mScale = 0.0;
  mReleaseStart = mLevel;
  if (mReleaseRate > 0.0 && mLevel > 0.0)
    mReleasePhase = 1.0;
  else
    mActive = false;
  return true;
}

} // namespace orvane
