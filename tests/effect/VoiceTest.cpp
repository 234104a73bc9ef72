/*
 * Checks Voice::Render against ReferenceRender, a plain one-sample-at-a-time loop, for every
 * combination of filter type, half-rate and limiting, rendered over spans of odd lengths. It also
 * checks that half-rate mode advances the glide only on even samples of a span, and that an
 * inactive envelope adds nothing. A further check confirms that rendering and moving or copying
 * voices allocate no memory. MakeVoice gives each test a voice whose glide is still moving.
 */
#include "effect/Voice.h"
#include "effect/SoftClip.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace orvane
{
namespace
{
Voice MakeVoice(double sampleRate, double frequency, double octaveFactor, bool halfRate)
{
  Voice v;
  v.mFrequency = frequency;
  v.mOctaveFactor = octaveFactor;
  v.mEnvelope.SetSampleRate(sampleRate);
  v.mEnvelope.SetParams(0.0, 10.0, 0.0, 1.0, 50.0);
  v.mEnvelope.Trigger(1.0);
  v.mGlide.SetSampleRate(sampleRate);
  v.mGlide.SetRiseTime(halfRate ? 12.0 : 6.0);
  v.mGlide.SetFallTime(halfRate ? 12.0 : 6.0);
  // Starts at 90% of the target, so the glide is still changing the filter frequency throughout
  // the test.
  v.mGlide.SetCurrent(frequency * 0.9); // still gliding
  v.PrimeFilters(sampleRate, frequency * 0.9, 0.9);
  return v;
}

// The voice loop written out plainly, one sample at a time, the parity counted per span.
void ReferenceRender(Voice& v, const VoiceRenderSettings& s, const double* inL, const double* inR, double* outL,
                     double* outR, int n)
{
  for (int i = 0; i < n; ++i)
  {
    double l, r;
    // Type 0 is the all-pass path, which retunes on every sample; type 1 is the low-pass path,
    // which may retune only on even samples.
    if (s.mFilterType == 0)
    {
      const double f = v.mGlide.Process(v.mFrequency) * v.mOctaveFactor;
      v.mAllPassL.SetFrequency(f);
      v.mAllPassR.SetFrequency(f);
      const double e = v.mEnvelope.Next();
      l = v.mAllPassL.Process(inL[i]) * e;
      r = v.mAllPassR.Process(inR[i]) * e;
    }
    else
    {
      // i counts from the start of each span, so the parity restarts per span. After a 7-sample
      // span, the next span's first sample is again an update sample.
      if (!s.mHalfRate || i % 2 == 0)
      {
        const double f = v.mGlide.Process(v.mFrequency) * v.mOctaveFactor;
        v.mLowPassL.SetCutoff(f);
        v.mLowPassR.SetCutoff(f);
      }
      const double e = v.mEnvelope.Next();
      l = e * v.mLowPassL.Process(inL[i]);
      // The left channel multiplies as e * x and the right as x * e; IEEE multiplication is
      // commutative, so both give the same bits.
      r = v.mLowPassR.Process(inR[i]) * e;
    }
    // The voice output is added to what is already there, clipped first when limiting is on.
    outL[i] += s.mLimit ? SoftClip(l) : l;
    outR[i] += s.mLimit ? SoftClip(r) : r;
  }
}

TEST(VoiceTest, RenderMatchesThePlainLoopForEverySetting)
{
  constexpr int kLength = 1500;
  std::vector<double> inL(kLength), inR(kLength);
  for (int i = 0; i < kLength; ++i)
  {
    inL[i] = 0.8 * std::sin(i * 0.0627) + (i % 97 == 0 ? 0.0 : 0.1);
    inR[i] = i % 5 == 0 ? 0.0 : 0.6 * std::sin(i * 0.031);
  }
  // Spans of odd length show that the half-rate parity restarts with each span.
  const int spans[] = {0, 7, 300, 301, 1000, 1500};
  for (int type : {0, 1})
    for (bool halfRate : {false, true})
      for (bool limit : {false, true})
      {
        SCOPED_TRACE(testing::Message() << "type " << type << " halfRate " << halfRate << " limit " << limit);
        const VoiceRenderSettings settings{type, halfRate, limit};
        Voice fast = MakeVoice(44100.0, 440.0, 2.0, halfRate), plain = fast;
        // Non-zero starting values check that Render adds into the buffers rather than overwriting
        // them.
        std::vector<double> fastL(kLength, 0.25), fastR(kLength, -0.25), plainL = fastL, plainR = fastR;
        for (size_t k = 1; k < std::size(spans); ++k)
        {
          const int s = spans[k - 1], n = spans[k] - spans[k - 1];
          fast.Render(settings, &inL[s], &inR[s], &fastL[s], &fastR[s], n);
          ReferenceRender(plain, settings, &inL[s], &inR[s], &plainL[s], &plainR[s], n);
        }
        for (int i = 0; i < kLength; ++i)
        {
          ASSERT_EQ(fastL[i], plainL[i]) << i;
          ASSERT_EQ(fastR[i], plainR[i]) << i;
        }
        EXPECT_EQ(fast.mGlide.Current(), plain.mGlide.Current());
        // The loop runs only when limiting is on; it bounds each added sample, measured from the
        // starting 0.25, by the constant shown.
        for (int i = 0; limit && i < kLength; ++i)
          ASSERT_LE(std::fabs(fastL[i] - 0.25), 0.98855309465694 + 1e-12);
      }
}

TEST(VoiceTest, HalfRateAdvancesTheGlideOnEvenSamplesOnly)
{
  for (bool halfRate : {false, true})
  {
    Voice v = MakeVoice(48000.0, 1000.0, 1.0, halfRate);
    // A copy of the starting glide, advanced by hand below to give the expected final value.
    GlideFollower expected = v.mGlide;
    std::vector<double> in(9, 0.1), out(9, 0.0);
    VoiceRenderSettings settings{1, halfRate, false};
    v.Render(settings, in.data(), in.data(), out.data(), out.data(), 9);
    for (int i = 0; i < 9; ++i)
      if (!halfRate || i % 2 == 0)
        expected.Process(1000.0);
    EXPECT_EQ(v.mGlide.Current(), expected.Current()) << halfRate;
    // The low-pass cutoff must end at the glide's last value, which shows the filter was retuned
    // on the final update.
    EXPECT_EQ(v.mLowPassL.Cutoff(), expected.Current());
  }
}

TEST(VoiceTest, SilentEnvelopeAddsNothingAndRenderingAllocatesNothing)
{
  std::vector<double> in(4096, 0.5), outL(4096, 1.0), outR(4096, 1.0);
  Voice v = MakeVoice(44100.0, 220.0, 0.5, true);
  v.mEnvelope.SetSampleRate(44100.0); // inactive again
  // With the envelope inactive, the output stays exactly 1.0 even with the all-pass type and
  // limiting on.
  v.Render({0, true, true}, in.data(), in.data(), outL.data(), outR.data(), 4096);
  for (int i = 0; i < 4096; ++i)
    ASSERT_EQ(outL[i], 1.0);

  Voice slots[3] = {MakeVoice(44100.0, 220.0, 1.0, true), MakeVoice(44100.0, 330.0, 2.0, false), Voice{}};
  // Started after the voices and buffers are built, so only the renders and the move and copy
  // assignments below are counted.
  orvane::test::AllocationCounter counter;
  for (int type : {0, 1})
    for (bool halfRate : {false, true})
      for (bool limit : {false, true})
        slots[0].Render({type, halfRate, limit}, in.data(), in.data(), outL.data(), outR.data(), 4096);
  slots[2] = std::move(slots[0]); // the engine moves voices between slots
  slots[0] = slots[1];
  slots[2].Render({1, false, false}, in.data(), in.data(), outL.data(), outR.data(), 512);
  EXPECT_EQ(counter.Count(), 0u);
}
} // namespace
} // namespace orvane
