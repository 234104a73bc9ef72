/*
 * Renders one resonator voice sample by sample and adds it to the output buffers, the scalar
 * reference that VoiceBatch's lanes must match bit for bit. Render picks one of six template
 * instances from the settings, so the limit and half-rate choices cost no branch inside the sample
 * loop. Each sample glides the frequency, retunes the left and right filters, advances the
 * envelope, filters both channels, scales them by the envelope and optionally soft-clips them.
 * PrimeFilters and SetResonance only configure the four filters.
 */
#include "effect/Voice.h"

#include "effect/SoftClip.h"

#include <initializer_list>

namespace orvane
{
namespace
{
// Both sides of a voice are tuned alike; when their settings match, the right filter copies the
// left one's coefficients instead of computing the same exp again (bit-identical either way).
template <bool kLimit>
void RenderAllPass(Voice& v, const double* inL, const double* inR, double* outL, double* outR, int n)
{
  // Decided once per span; when true, each sample computes the tuning only for the left filter.
  const bool shareTuning = v.mAllPassR.SameSampleRate(v.mAllPassL);
  for (int i = 0; i < n; ++i)
  {
    const double f = v.mGlide.Process(v.mFrequency) * v.mOctaveFactor;
    v.mAllPassL.SetFrequency(f);
    if (shareTuning)
      v.mAllPassR.TuneLike(v.mAllPassL);
    else
      v.mAllPassR.SetFrequency(f);
    const double e = v.mEnvelope.Next();
    const double l = v.mAllPassL.Process(inL[i]) * e;
    const double r = v.mAllPassR.Process(inR[i]) * e;
    if constexpr (kLimit)
    {
      // Outputs are added, so the buffers keep the sum of the voices rendered before this one.
      outL[i] += SoftClip(l);
      outR[i] += SoftClip(r);
    }
    else
    {
      outL[i] += l;
      outR[i] += r;
    }
  }
}

template <bool kLimit, bool kHalfRate>
void RenderLowPass(Voice& v, const double* inL, const double* inR, double* outL, double* outR, int n)
{
  const bool shareTuning = v.mLowPassR.SameSettings(v.mLowPassL);
  for (int i = 0; i < n; ++i)
  {
    // With kHalfRate the glide and retuning run on even i only (n = 5 tunes at 0, 2 and 4); odd
    // samples keep the previous cutoff, and the glide advances half as often.
    if (!kHalfRate || (i & 1) == 0)
    {
      const double f = v.mGlide.Process(v.mFrequency) * v.mOctaveFactor;
      v.mLowPassL.SetCutoff(f);
      if (shareTuning)
        v.mLowPassR.TuneLike(v.mLowPassL);
      else
        v.mLowPassR.SetCutoff(f);
    }
    // The envelope still advances on every sample, tuned or not.
    const double e = v.mEnvelope.Next();
    const double l = v.mLowPassL.Process(inL[i]);
    const double r = v.mLowPassR.Process(inR[i]);
    if constexpr (kLimit)
    {
      // The operand order differs from the left side, but IEEE multiplication is commutative, so
      // both give the same bits as the batched y * e.
      outL[i] += SoftClip(e * l);
      outR[i] += SoftClip(r * e);
    }
    else
    {
      outL[i] += e * l;
      outR[i] += r * e;
    }
  }
}
} // namespace

void Voice::PrimeFilters(double sampleRate, double frequency, double resonance)
{
  for (ResonatorAllPass* f : {&mAllPassL, &mAllPassR})
  {
    f->SetSampleRate(sampleRate);
    f->SetFrequency(frequency);
    f->SetResonance(resonance);
  }
  for (ResonatorLowPass* f : {&mLowPassL, &mLowPassR})
  {
    f->SetSampleRate(sampleRate);
    f->SetCutoff(frequency);
    f->SetResonance(resonance);
  }
}

void Voice::SetResonance(double resonance)
{
  mAllPassL.SetResonance(resonance);
  mAllPassR.SetResonance(resonance);
  mLowPassL.SetResonance(resonance);
  mLowPassR.SetResonance(resonance);
}

void Voice::Render(const VoiceRenderSettings& settings, const double* inL, const double* inR, double* outL,
                   double* outR, int n)
{
  // Any nonzero filter type renders the low-pass pair.
  if (settings.mFilterType == 0)
  {
    if (settings.mLimit)
      RenderAllPass<true>(*this, inL, inR, outL, outR, n);
    else
      RenderAllPass<false>(*this, inL, inR, outL, outR, n);
    return;
  }
  if (settings.mLimit)
  {
    if (settings.mHalfRate)
      RenderLowPass<true, true>(*this, inL, inR, outL, outR, n);
    else
      RenderLowPass<true, false>(*this, inL, inR, outL, outR, n);
  }
  else if (settings.mHalfRate)
    RenderLowPass<false, true>(*this, inL, inR, outL, outR, n);
  else
    RenderLowPass<false, false>(*this, inL, inR, outL, outR, n);
}
} // namespace orvane
