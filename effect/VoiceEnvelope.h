#pragma once

namespace orvane
{
// Delay/attack/decay/sustain/release envelope of one voice. Each phase runs a counter from 1
// down to 0 at a per-sample rate and reads its shape from three process-wide 8192-entry float
// tables (rising, falling and the inverse of rising), so a retriggered envelope can continue its
// attack from the level it has reached. Times are in milliseconds; anything below 4 ms counts as
// 4 ms. A plain value: copy or move it freely, nothing is allocated.
//
// The engine uses delay 0, decay 0, sustain 1.0 and attack/release between 10 and 500 ms:
//   env.SetSampleRate(sr); env.SetParams(0, attack, 0, 1.0, release); env.Trigger(1.0);
//   per sample: level = env.Next();   per analysis frame: env.Retrigger() or env.Release().
class VoiceEnvelope
{
public:
  static constexpr int kTableSize = 8192;

  VoiceEnvelope();

  // Clears the running state (phases, levels, flags) and re-applies the stored settings.
  void SetSampleRate(double sampleRate);
  void SetParams(double delayMs, double attackMs, double decayMs, double sustain, double releaseMs);

  // Starts the envelope with the given peak scale. A running envelope continues its attack from
  // its present level instead of jumping back to 0; a sustaining one keeps its level and ignores
  // the call (only SetSampleRate or a Release ends a sustain).
  void Trigger(double scale);
  // Trigger(1.0) unless the envelope is sounding and not releasing; true when it retriggered.
  bool Retrigger();
  // Starts the release from the present level; false when inactive or already releasing.
  bool Release();

  // Advances one sample and returns the level. An inactive envelope returns 0 and stays as it is.
  double Next();

  bool IsActive() const { return mActive; }
  bool IsSustaining() const { return mSustaining; }
  bool IsReleasing() const { return mReleasePhase > 0.0; }
  double Level() const { return mLevel; }

  // The shared shape tables, built once per process on first use (thread-safe).
  static const float* RisingTable();
  static const float* FallingTable();
  static const float* InverseTable();

private:
  void ClearPhases();
  // Table index of a phase or level in 0..1 (clamped, so a level scaled above 1 stays inside).
  static int TableIndex(double position)
  {
    const int i = static_cast<int>(position * 8191);
    return i < 0 ? 0 : (i > kTableSize - 1 ? kTableSize - 1 : i);
  }

  double mSampleRate = 44100.0;
  double mDelayMs = 0.0;
  double mAttackMs = 0.0;
  double mDecayMs = 0.0;
  double mSustain = 0.0;
  double mReleaseMs = 0.0;

  // Phase decrements per sample.
  double mDelayRate = 0.0;
  double mAttackRate = 0.0;
  double mDecayRate = 0.0;
  double mSustainRampRate = 0.0;
  double mReleaseRate = 0.0;

  // Phase counters, each running from 1 down to 0.
  double mDelayPhase = 0.0;
  double mAttackPhase = 0.0;
  double mDecayPhase = 0.0;
  double mSustainRampPhase = 0.0;
  double mReleasePhase = 0.0;

  double mLevel = 0.0;
  double mReleaseStart = 0.0;
  double mScale = 0.0;
  bool mActive = false;
  bool mSustaining = false;

  const float* mRising;
  const float* mFalling;
  const float* mInverse;
};
// Per sample, so it is inline.
inline double VoiceEnvelope::Next()
{
  if (!mActive)
    return 0.0;
  if (mSustaining)
    return mLevel;

  if (mDelayPhase > 0.0)
  {
    mLevel = 0.0;
    mDelayPhase -= mDelayRate;
  }
  else if (mAttackPhase > 0.0)
  {
    mLevel = mRising[TableIndex(mAttackPhase)] * mScale;
    mAttackPhase -= mAttackRate;
  }
  else if (mDecayPhase > 0.0)
  {
    const double f = mFalling[TableIndex(mDecayPhase)];
    mLevel = ((1.0 - f) * mSustain + f) * mScale;
    mDecayPhase -= mDecayRate;
  }
  else if (mSustainRampPhase > 0.0)
  {
    mLevel = mSustain * mScale * mRising[TableIndex(mSustainRampPhase)];
    mSustainRampPhase -= mSustainRampRate;
  }
  else if (mReleasePhase > 0.0)
  {
    mLevel = mFalling[TableIndex(mReleasePhase)] * mReleaseStart;
    mReleasePhase -= mReleaseRate;
    if (mReleasePhase <= 0.0)
    {
      mLevel = 0.0;
      mActive = mSustaining = false;
    }
  }
  else if (mSustain > 0.0)
  {
    mSustaining = true;
    mLevel = mSustain * mScale;
  }
  else
  {
    mActive = false;
    mLevel = 0.0;
  }
  return mLevel;
}
} // namespace orvane
