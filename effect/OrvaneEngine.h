#pragma once

#include "effect/SpectralAnalyser.h"
#include "effect/Voice.h"
#include "effect/VoiceBatch.h"

#include <array>
#include <vector>

namespace orvane
{
// The parameter values the engine works from, in the parameters' own units.
struct OrvaneEngineParams
{
  double mFxLevel = 0.75;
  int mResonators = 4;
  int mFilterType = 1; // 0 "all pass", 1 "low pass"
  double mResonance = 0.75;
  double mThreshold = -30.0; // dB
  double mAttack = 0.125;    // 0..1, mapped to 10..500 ms
  double mRelease = 0.375;   // 0..1, mapped to 10..500 ms
  double mLowFreq = 95.2;    // Hz
  double mHighFreq = 3227.9; // Hz
  bool mCpuKiller = false;
  bool mLimit = true;
};

// The resonator engine: the analyser finds the strongest pitches of the input at every
// analysis frame (every 4096 samples), a bank of up to 8 voices rings at them, and the
// voices' sum is mixed with the dry input.
//
// Voices live in one fixed array; the active ones occupy slots 0..VoiceCount()-1. A new
// voice goes in front of the first voice not yet matched in its frame that lies more than
// half a semitone above it (else at the end), and voices move as whole records. Nothing
// here allocates except Reset.
//
// Threads: everything runs on the audio thread (Reset between blocks).
class OrvaneEngine
{
public:
  static constexpr int kMaxVoices = VoiceBatch::kMaxVoices;
  static constexpr double kMinFrequency = 95.2;
  static constexpr double kMaxFrequency = 3227.9;

  OrvaneEngine();

  // Allocates. Sizes the work buffers for blocks of up to max(blockSize, 1) samples, drops
  // every voice without release and resets the analyser to the sample rate. The caller
  // then applies the parameters.
  void Reset(double sampleRate, int blockSize);
  // [audio] Allocates nothing. Returns to what a new engine holds at the current rate, buffers
  // and settings: no voice, every voice slot's filters cleared (a new voice takes over the
  // state its slot holds), the analyser at its first frame.
  void Restart();

  // Recomputes the settings and passes envelope, glide and resonance on to the active
  // voices; a change of filter type re-primes their filters. Non-finite values count as
  // the parameter defaults.
  void ApplyParams(const OrvaneEngineParams& params);

  // Renders one block. Unconnected channels are null: a missing input 1 repeats input 0
  // (mono feeds both sides), a missing input 0 reads as silence, a missing output is
  // computed and dropped. Non-finite input samples are taken as 0 so that they cannot
  // poison the resonators. A block longer than the work buffers writes zeros to the
  // connected outputs and returns false; otherwise returns true and sets anyVoiceRendered.
  // A block longer than 4096 samples may complete two analysis frames: each frame's pitches
  // are assigned at that frame's own split point, just as if the host had cut the block there.
  bool Process(const double* in0, const double* in1, double* out0, double* out1, int nFrames, bool& anyVoiceRendered);

  int BufferLength() const { return static_cast<int>(mInL.size()); }
  int VoiceCount() const { return mVoiceCount; }
  const Voice& VoiceAt(int slot) const { return mVoices[slot]; }
  double SampleRate() const { return mSampleRate; }

  // Derived settings.
  int ResonatorCount() const { return mResonatorCount; }
  int FilterType() const { return mFilterType; }
  double FxLevel() const { return mFxLevel; }
  double ResonanceCoefficient() const { return mResonance; }
  double ThresholdGain() const { return mThresholdGain; }
  double AttackMs() const { return mAttackMs; }
  double ReleaseMs() const { return mReleaseMs; }
  double LowFrequency() const { return mLowFreq; }
  double HighFrequency() const { return mHighFreq; }
  bool HalfRate() const { return mHalfRate; }
  bool Limit() const { return mLimit; }
  // Voice limit: resonators + 2, at most 8.
  int VoiceLimit() const;

  // How the voices are rendered: by default the fastest SIMD path of the CPU; the others give the
  // same output (for tests and benchmarks). False when the CPU lacks the path.
  bool SetVoicePath(VoicePath path) { return mBatch.SetPath(path); }
  VoicePath GetVoicePath() const { return mBatch.Path(); }

  // Assigns a list of detected frequencies (strongest first) to the voices as one analysis
  // frame does: match within half a semitone, insert new voices, release and remove the
  // others. Exposed for tests; Process calls it at every completed frame.
  void AssignFrequencies(const double* frequencies, int count);

private:
  // Renders the active voices over [start, start + n) of the work buffers and mixes.
  bool RenderSpan(int start, int n);
  double GlideMs() const { return mHalfRate ? 12.0 : 6.0; }
  void InsertVoice(int slot, double pitch, double frequency);
  void RemoveVoice(int slot);

  double mSampleRate = 44100.0;

  // Settings derived from the parameters.
  int mResonatorCount = 4;
  int mFilterType = 1;
  double mFxLevel = 0.75;
  double mResonance = 0.75;
  double mThresholdGain = 0.0;
  double mAttackMs = 0.0;
  double mReleaseMs = 0.0;
  double mLowFreq = kMinFrequency;
  double mHighFreq = kMaxFrequency;
  bool mHalfRate = false;
  bool mLimit = true;

  std::vector<double> mInL, mInR, mOutL, mOutR;
  SpectralAnalyser mAnalyser;
  std::array<Voice, kMaxVoices> mVoices{};
  int mVoiceCount = 0;
  VoiceBatch mBatch; // renders the sounding voices of a span together
};
} // namespace orvane
