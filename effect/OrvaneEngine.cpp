/*
 * Runs the resonator effect one block at a time. Process cleans the inputs into work buffers and
 * feeds the analyser at most one hop at a time. At each completed analysis frame it renders the
 * voices up to that sample, then hands the detected pitches to AssignFrequencies.
 * AssignFrequencies matches each pitch to a voice, or inserts or releases voices, moving whole
 * Voice records through InsertVoice and RemoveVoice. RenderSpan passes the sounding voices to the
 * batch renderer and mixes them with the dry signal. Reset must come before Process, since it
 * sizes the buffers.
 */
#include "effect/OrvaneEngine.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
// Octave factor of a new voice by the number of voices sounding before it.
constexpr double kOctaveFactors[OrvaneEngine::kMaxVoices] = {1.0, 2.0, 0.5, 4.0, 1.0, 2.0, 0.5, 4.0};
// ln(10)/20: dB to natural-log amplitude.
constexpr double kDbToLog = 0.1151292546497;
// The analyser completes at most one frame per 4096 samples it is fed, so feeding it no
// more than that at once applies every frame's pitches at that frame's own split point.
constexpr int kAnalysisChunk = SpectralAnalyser::kHop;

// Returns v unless it is NaN or infinite, in which case it returns fallback.
double Finite(double v, double fallback)
{
  return std::isfinite(v) ? v : fallback;
}

// Semitones above 55 Hz: 110 Hz gives 12 and 440 Hz gives 36; exactly 0 Hz gives 0 rather than
// negative infinity.
double PitchOf(double frequency)
{
  return frequency == 0.0 ? 0.0 : 12.0 * std::log(frequency / 55.0) / std::log(2.0);
}

// Copies n samples and turns each NaN or infinity into 0; a null source gives n zeros.
void Fill(double* dst, const double* src, int n)
{
  if (!src)
  {
    std::fill(dst, dst + n, 0.0);
    return;
  }
  for (int i = 0; i < n; ++i)
    dst[i] = std::isfinite(src[i]) ? src[i] : 0.0;
}
} // namespace

OrvaneEngine::OrvaneEngine() = default;

int OrvaneEngine::VoiceLimit() const
{
  // For example, 4 resonators give min(6, 8) = 6 voices and 1 resonator gives 3.
  return std::min(mResonatorCount + 2, kMaxVoices);
}

void OrvaneEngine::Reset(double sampleRate, int blockSize)
{
  // A non-finite or non-positive rate keeps the previous one, which is 44100 at construction.
  if (std::isfinite(sampleRate) && sampleRate > 0.0)
    mSampleRate = sampleRate;
  // A zero or negative blockSize still gives one-sample buffers.
  const size_t length = static_cast<size_t>(std::max(blockSize, 1));
  for (auto* buffer : {&mInL, &mInR, &mOutL, &mOutR})
    buffer->assign(length, 0.0);
  // Voices are dropped by count only, so their slots keep the filter state that a later
  // InsertVoice inherits.
  mVoiceCount = 0;
  mAnalyser.Reset(mSampleRate);
}

void OrvaneEngine::Restart()
{
  mVoiceCount = 0;
  // Unlike Reset, this clears every slot.
  mVoices.fill(Voice{});
  mAnalyser.Reset(mSampleRate);
}

void OrvaneEngine::ApplyParams(const OrvaneEngineParams& params)
{
  const OrvaneEngineParams defaults;
  const int previousFilterType = mFilterType;

  mResonatorCount = std::clamp(params.mResonators, 1, 4);
  mFilterType = std::clamp(params.mFilterType, 0, 1);
  mFxLevel = Finite(params.mFxLevel, defaults.mFxLevel);
  // A resonance r maps to 0.75 + 0.25·√r: 0.75 gives about 0.967, 1 gives 1.0, and a negative r
  // gives 0.75.
  mResonance = 0.75 + 0.25 * std::sqrt(std::max(Finite(params.mResonance, defaults.mResonance), 0.0));
  // The dB value is offset by 6 dB and turned into a linear gain: -30 dB gives exp(-36 · 0.1151) ≈
  // 0.0158.
  mThresholdGain = std::exp((Finite(params.mThreshold, defaults.mThreshold) - 6.0) * kDbToLog);
  // The 0..1 range maps to 10..500 ms: the default attack of 0.125 gives 71.25 ms and the default
  // release of 0.375 gives 193.75 ms.
  mAttackMs = Finite(params.mAttack, defaults.mAttack) * 490.0 + 10.0;
  mReleaseMs = Finite(params.mRelease, defaults.mRelease) * 490.0 + 10.0;
  mLowFreq = Finite(params.mLowFreq, defaults.mLowFreq);
  mHighFreq = Finite(params.mHighFreq, defaults.mHighFreq);
  // An empty or inverted band is widened to 1 Hz by raising the high edge, unless that edge
  // already sits at or above kMaxFrequency.
  if (mLowFreq >= mHighFreq)
  {
    if (mHighFreq < kMaxFrequency)
      mHighFreq = mLowFreq + 1.0;
    else
      mLowFreq = mHighFreq - 1.0;
  }
  mHalfRate = !params.mCpuKiller;
  mLimit = params.mLimit;

  // Only active slots are updated here; a voice inserted later reads these settings in
  // InsertVoice.
  for (int v = 0; v < mVoiceCount; ++v)
  {
    Voice& voice = mVoices[v];
    voice.mEnvelope.SetParams(0.0, mAttackMs, 0.0, 1.0, mReleaseMs);
    voice.mGlide.SetRiseTime(GlideMs());
    voice.mGlide.SetFallTime(GlideMs());
    voice.SetResonance(mResonance);
  }
  // Filters are re-primed at the glide's current frequency only when the type changes.
  if (mFilterType != previousFilterType)
    for (int v = 0; v < mVoiceCount; ++v)
      mVoices[v].PrimeFilters(mSampleRate, mVoices[v].mGlide.Current(), mResonance);
}

bool OrvaneEngine::Process(const double* in0, const double* in1, double* out0, double* out1, int nFrames,
                           bool& anyVoiceRendered)
{
  anyVoiceRendered = false;
  if (nFrames <= 0)
    return true;
  // Before Reset the buffer length is 0, so every non-empty block fails here.
  if (nFrames > BufferLength())
  {
    for (double* out : {out0, out1})
      if (out)
        std::fill(out, out + nFrames, 0.0);
    return false;
  }

  if (in0)
  {
    Fill(mInL.data(), in0, nFrames);
    if (in1)
      Fill(mInR.data(), in1, nFrames);
    else
      std::copy(mInL.begin(), mInL.begin() + nFrames, mInR.begin());
  }
  else
  {
    Fill(mInL.data(), nullptr, nFrames);
    // With no in0, the left side is silent and in1 is not copied into it.
    Fill(mInR.data(), in1, nFrames);
  }
  std::fill(mOutL.begin(), mOutL.begin() + nFrames, 0.0);
  std::fill(mOutR.begin(), mOutR.begin() + nFrames, 0.0);

  // The voices render in spans cut only where an analysis frame completed (the low-pass voices
  // count their half-rate samples from the start of each span), not at the analyser's chunks.
  double frequencies[4];
  double amplitudes[4];
  int spanStart = 0;
  // Example: 10000 frames feed the analyser 4096, 4096 and 1808 samples. If a frame completes 1000
  // samples into the second chunk, [0, 5096) renders with the old pitches, the voices are
  // reassigned, and the rest renders from 5096.
  for (int start = 0; start < nFrames;)
  {
    const int n = std::min(kAnalysisChunk, nFrames - start);
    // This goes in as the resonator count (at most 4, the size of the arrays) and is then passed
    // on as the number of detected pitches.
    int count = mResonatorCount;
    const int split =
        mAnalyser.Analyse(mInL.data() + start, mInR.data() + start, n, frequencies, amplitudes, count, mThresholdGain);
    // A split equal to n means no frame completed in this chunk.
    if (split < n)
    {
      const int frameAt = start + split;
      if (frameAt > spanStart)
        anyVoiceRendered |= RenderSpan(spanStart, frameAt - spanStart);
      AssignFrequencies(frequencies, count);
      spanStart = frameAt;
    }
    start += n;
  }
  // The tail is never empty, because a split always lies strictly inside its chunk.
  anyVoiceRendered |= RenderSpan(spanStart, nFrames - spanStart);

  if (out0)
    std::copy(mOutL.begin(), mOutL.begin() + nFrames, out0);
  if (out1)
    std::copy(mOutR.begin(), mOutR.begin() + nFrames, out1);
  return true;
}

bool OrvaneEngine::RenderSpan(int start, int n)
{
  const VoiceRenderSettings settings{mFilterType, mHalfRate, mLimit};
  const double* inL = mInL.data() + start;
  const double* inR = mInR.data() + start;
  double* outL = mOutL.data() + start;
  double* outR = mOutR.data() + start;

  Voice* sounding[kMaxVoices];
  int count = 0;
  // Released voices still render while their envelope is active; voices are removed only in
  // AssignFrequencies.
  for (int v = 0; v < mVoiceCount; ++v)
    if (mVoices[v].mEnvelope.IsActive())
      sounding[count++] = &mVoices[v];
  mBatch.Render(settings, sounding, count, inL, inR, outL, outR, n);
  const bool rendered = count > 0;

  const double dry = 1.0 - mFxLevel;
  // Example: fx 0.75 with 4 resonators gives a wet gain of 0.375 and a dry gain of 0.25.
  const double wet = mFxLevel / std::sqrt(static_cast<double>(mResonatorCount));
  for (int i = 0; i < n; ++i)
  {
    outL[i] = inL[i] * dry + outL[i] * wet;
    outR[i] = inR[i] * dry + outR[i] * wet;
  }
  return rendered;
}

void OrvaneEngine::AssignFrequencies(const double* frequencies, int count)
{
  // The flags stop two detected pitches in one frame from claiming the same voice.
  for (int v = 0; v < mVoiceCount; ++v)
    mVoices[v].mMatched = false;
  const int limit = VoiceLimit();

  for (int d = 0; d < count; ++d)
  {
    const double f = frequencies[d];
    // The test is written negated so that a NaN frequency also fails it.
    if (!(f >= mLowFreq && f <= mHighFreq))
      continue;
    const double p = PitchOf(f);

    int insertAt = mVoiceCount;
    bool matched = false;
    for (int v = 0; v < mVoiceCount; ++v)
    {
      Voice& voice = mVoices[v];
      if (voice.mMatched)
        continue;
      // Example: for p = 24, a voice at 24.6 makes the new pitch go in front of it; a voice at
      // 24.4 matches; a voice at 23.4 is passed over.
      if (p + 0.5 < voice.mPitch)
      {
        insertAt = v;
        break;
      }
      if (p - 0.5 <= voice.mPitch)
      {
        voice.mPitch = p;
        voice.mFrequency = f;
        voice.mMatched = true;
        voice.mEnvelope.Retrigger();
        matched = true;
        break;
      }
    }
    // Once the limit is reached, an unmatched pitch is dropped.
    if (!matched && mVoiceCount < limit)
      InsertVoice(insertAt, p, f);
  }

  // Unmatched voices are released at every frame and removed only once their envelope reports
  // inactive.
  for (int v = 0; v < mVoiceCount;)
  {
    Voice& voice = mVoices[v];
    if (!voice.mMatched)
    {
      voice.mEnvelope.Release();
      if (!voice.mEnvelope.IsActive())
      {
        RemoveVoice(v);
        continue; // the voice that moved down into this slot is next
      }
    }
    ++v;
  }
}

void OrvaneEngine::InsertVoice(int slot, double pitch, double frequency)
{
  const int before = mVoiceCount;
  // The limit check keeps mVoiceCount below kMaxVoices, so mVoices[mVoiceCount] is in range.
  for (int k = mVoiceCount; k > slot; --k)
    mVoices[k] = mVoices[k - 1];
  ++mVoiceCount;

  // The slot keeps the rest of its contents: an all-pass filter carries on from the state
  // of the voice that was there.
  Voice& voice = mVoices[slot];
  voice.mPitch = pitch;
  voice.mFrequency = frequency;
  // The factor depends on how many voices came before: a voice inserted with two already present
  // gets 0.5.
  voice.mOctaveFactor = kOctaveFactors[before];
  voice.mMatched = true;
  voice.mEnvelope.SetSampleRate(mSampleRate);
  voice.mEnvelope.SetParams(0.0, mAttackMs, 0.0, 1.0, mReleaseMs);
  voice.mEnvelope.Trigger(1.0);
  voice.mGlide.SetSampleRate(mSampleRate);
  voice.mGlide.SetRiseTime(GlideMs());
  voice.mGlide.SetFallTime(GlideMs());
  voice.mGlide.SetCurrent(frequency);
  voice.PrimeFilters(mSampleRate, frequency, mResonance);
}

void OrvaneEngine::RemoveVoice(int slot)
{
  for (int k = slot; k + 1 < mVoiceCount; ++k)
    mVoices[k] = mVoices[k + 1];
  --mVoiceCount;
  // The vacated last slot is cleared, so a voice inserted there later starts from cleared filters.
  mVoices[mVoiceCount] = Voice{};
}
} // namespace orvane
