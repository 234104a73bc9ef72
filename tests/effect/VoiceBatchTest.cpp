/*
 * Checks that VoiceBatch, which renders a set of Voice objects together on a chosen SIMD path,
 * produces the same output bits and leaves the same voice state as calling Voice::Render on each
 * voice in turn. It also checks that a whole OrvaneEngine renders the same bits on the scalar,
 * SSE2 and (where present) AVX2 paths. MakeVoice builds each voice in a different state and
 * MakeInput builds a testing signal. Both copies of each voice are rendered over the same sequence
 * of spans and then compared with SameBits. Further tests confirm that the input drives the
 * limiter through all its regions, and that choosing a path and rendering allocate no memory.
 */
#include "effect/VoiceBatch.h"
#include "effect/OrvaneEngine.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

namespace orvane
{
namespace
{
// The SIMD paths this CPU runs (AVX2 is left out, and says so, on CPUs without it).
std::vector<VoicePath> SimdPaths()
{
  // SSE2 is listed without a check; only AVX2 is probed with Supports.
  std::vector<VoicePath> paths = {VoicePath::kSse2};
  if (VoiceBatch::Supports(VoicePath::kAvx2))
    paths.push_back(VoicePath::kAvx2);
  else
    std::printf("note: this CPU lacks AVX2; only the SSE2 path is checked\n");
  return paths;
}

const char* Name(VoicePath path)
{
  // Any value other than the two SIMD paths prints as "scalar", kScalar included.
  return path == VoicePath::kSse2 ? "SSE2" : path == VoicePath::kAvx2 ? "AVX2" : "scalar";
}

bool SameBits(double a, double b)
{
  // Compares raw bytes rather than using ==, so 0.0 and -0.0 count as different and two NaNs with
  // equal bits count as the same.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Voice v of a bank in every kind of state at once: its own pitch, octave factor and resonance,
// the glide still moving up or down, the envelope attacking, sustaining, releasing or running out
// within the span, and filters that have been ringing for a while.
Voice MakeVoice(int v, double sampleRate, const VoiceRenderSettings& settings)
{
  // Ten entries each, so v must stay below 10; kMostVoices has to respect that bound.
  static const double kFrequencies[] = {220.0, 329.6, 110.0, 880.0, 196.0, 523.3, 146.8, 1661.2, 92.5, 415.3};
  static const double kFactors[] = {1.0, 2.0, 0.5, 4.0, 1.0, 2.0, 0.5, 4.0, 1.0, 2.0};
  // In half-rate mode the glide advances only on even samples, so its time is doubled to keep the
  // glide sounding about as long.
  const double glideMs = settings.mHalfRate ? 12.0 : 6.0;
  Voice voice;
  voice.mFrequency = kFrequencies[v];
  voice.mOctaveFactor = kFactors[v];
  voice.mEnvelope.SetSampleRate(sampleRate);
  // Arguments are delay, attack, decay, sustain and release. The attack grows by 20 ms per voice,
  // from 10 ms for voice 0 to 190 ms for voice 9, so voices sit at different points of their
  // attack. Voice 3's 10 ms release lets it run out during the spans.
  voice.mEnvelope.SetParams(0.0, 10.0 + 20.0 * v, 0.0, 1.0, v == 3 ? 10.0 : 40.0);
  voice.mEnvelope.Trigger(1.0);
  voice.mGlide.SetSampleRate(sampleRate);
  voice.mGlide.SetRiseTime(glideMs);
  voice.mGlide.SetFallTime(glideMs);
  // Odd voices start 5% above their target and glide down; even voices start 7% below and glide
  // up. For example, voice 0 starts at 204.6 Hz and glides up to 220 Hz.
  const double start = voice.mFrequency * (v % 2 ? 1.05 : 0.93);
  voice.mGlide.SetCurrent(start);
  // The third argument differs per voice, from 0.75 for voice 0 to 1.02 for voice 9.
  voice.PrimeFilters(sampleRate, start, 0.75 + 0.03 * v);

  // Ring the filters and move the envelope on; some voices then release.
  std::vector<double> warm(400 + 37 * v), sinkL(warm.size()), sinkR(warm.size());
  for (size_t i = 0; i < warm.size(); ++i)
    warm[i] = 0.6 * std::sin(0.05 * (v + 1) * i);
  // The same buffer feeds both channels during warm-up; the stereo difference comes only from
  // MakeInput.
  voice.Render(settings, warm.data(), warm.data(), sinkL.data(), sinkR.data(), static_cast<int>(warm.size()));
  // Voices 2 and 3 enter their release before the compared spans begin.
  if (v == 2 || v == 3)
    voice.mEnvelope.Release();
  return voice;
}

// Input with exact zeros, full-scale peaks and a stereo difference, so that the filters see
// the 1e-10 substitute and the outputs reach every part of the limiter curve.
void MakeInput(int n, std::vector<double>& inL, std::vector<double>& inR)
{
  inL.assign(n, 0.0);
  inR.assign(n, 0.0);
  for (int i = 0; i < n; ++i)
  {
    // The left channel is exactly zero for the first 5 of every 89 samples.
    inL[i] = i % 89 < 5 ? 0.0 : 0.9 * std::sin(i * 0.0731) + 0.3 * std::sin(i * 0.011);
    // The right channel is zero on every 7th sample. Its amplitude alternates between 0.4 and 4.0
    // every 600 samples; samples 600 to 1199 and 1800 to 2399 get 4.0.
    inR[i] = i % 7 == 0 ? 0.0 : (i / 600 % 2 ? 4.0 : 0.4) * std::sin(i * 0.0517);
  }
}

// Uses EXPECT rather than ASSERT, so every differing field of a voice is reported, not just the
// first.
void ExpectSameVoice(const Voice& a, const Voice& b, const char* where)
{
  const ResonatorLowPass::State la = a.mLowPassL.GetState(), lb = b.mLowPassL.GetState();
  const ResonatorLowPass::State ra = a.mLowPassR.GetState(), rb = b.mLowPassR.GetState();
  EXPECT_EQ(std::memcmp(&la, &lb, sizeof la), 0) << where;
  EXPECT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0) << where;
  const ResonatorAllPass::State pa = a.mAllPassL.GetState(), pb = b.mAllPassL.GetState();
  const ResonatorAllPass::State qa = a.mAllPassR.GetState(), qb = b.mAllPassR.GetState();
  EXPECT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0) << where;
  EXPECT_EQ(std::memcmp(&qa, &qb, sizeof qa), 0) << where;
  EXPECT_TRUE(SameBits(a.mGlide.Current(), b.mGlide.Current())) << where;
  EXPECT_TRUE(SameBits(a.mLowPassL.Cutoff(), b.mLowPassL.Cutoff())) << where;
  EXPECT_TRUE(SameBits(a.mLowPassR.Gain(), b.mLowPassR.Gain())) << where;
  EXPECT_TRUE(SameBits(a.mAllPassR.Gain(), b.mAllPassR.Gain())) << where;
  EXPECT_TRUE(SameBits(a.mEnvelope.Level(), b.mEnvelope.Level())) << where;
  EXPECT_EQ(a.mEnvelope.IsActive(), b.mEnvelope.IsActive()) << where;
}

TEST(VoiceBatch, EveryPathGivesTheBitsOfTheScalarVoiceLoop)
{
  constexpr int kLength = 2500;
  std::vector<double> inL, inR;
  MakeInput(kLength, inL, inR);
  // Spans of odd lengths: the half-rate parity restarts with each span. Past the six voices the
  // engine uses, the batch also takes its eight slots and more (in two rounds).
  constexpr int kMostVoices = VoiceBatch::kMaxVoices + 2;
  // Consecutive boundaries give span lengths of 1, 7, 63, 229, 1001 and 1199, all odd, so each
  // span starts on a different half-rate parity than a continuous run would.
  const int spans[] = {0, 1, 8, 71, 300, 1301, 2500};

  // Covers every combination of path, sample rate, filter type, half-rate, limiting and every
  // voice count from 0 to kMostVoices.
  for (VoicePath path : SimdPaths())
    for (double rate : {44100.0, 48000.0, 96000.0})
      for (int type : {0, 1})
        for (bool halfRate : {true, false})
          for (bool limit : {false, true})
            for (int count = 0; count <= kMostVoices; ++count)
            {
              const VoiceRenderSettings settings{type, halfRate, limit};
              char where[96];
              std::snprintf(where, sizeof where, "%s %g Hz type %d halfRate %d limit %d voices %d", Name(path), rate,
                            type, halfRate, limit, count);
              // Sized for the largest count; only the first count entries are filled and passed
              // on.
              Voice batched[kMostVoices], reference[kMostVoices];
              Voice* pointers[kMostVoices];
              for (int v = 0; v < count; ++v)
              {
                // Both copies come from one MakeVoice call, so they start out identical.
                batched[v] = reference[v] = MakeVoice(v, rate, settings);
                pointers[v] = &batched[v];
              }
              VoiceBatch batch;
              ASSERT_TRUE(batch.SetPath(path));

              // Rendering adds into the outputs, so they start non-zero. Starting the right
              // channel at -0.0 catches a path that skips an addition: -0.0 + 0.0 gives +0.0,
              // which SameBits tells apart from -0.0.
              std::vector<double> outL(kLength, 0.125), outR(kLength, -0.0), refL = outL, refR = outR;
              for (size_t k = 1; k < std::size(spans); ++k)
              {
                const int s = spans[k - 1], n = spans[k] - spans[k - 1];
                // The reference adds the voices one at a time in index order, and that order fixes
                // the rounding the batch must reproduce.
                batch.Render(settings, pointers, count, &inL[s], &inR[s], &outL[s], &outR[s], n);
                for (int v = 0; v < count; ++v)
                  reference[v].Render(settings, &inL[s], &inR[s], &refL[s], &refR[s], n);
              }
              // ASSERT stops at the first differing sample rather than reporting thousands of
              // them.
              for (int i = 0; i < kLength; ++i)
              {
                ASSERT_TRUE(SameBits(outL[i], refL[i])) << where << " left " << i << ": " << outL[i] << " " << refL[i];
                ASSERT_TRUE(SameBits(outR[i], refR[i])) << where << " right " << i << ": " << outR[i] << " " << refR[i];
              }
              for (int v = 0; v < count; ++v)
                ExpectSameVoice(batched[v], reference[v], where);
            }
}

TEST(VoiceBatch, TheInputReachesEveryPartOfTheLimiter)
{
  // Guards the test above: its voices drive the limiter through its linear part, its curve and
  // its ceiling on both sides.
  std::vector<double> inL, inR;
  MakeInput(2500, inL, inR);
  int linear = 0, curve = 0, ceiling = 0, negative = 0;
  for (int v = 0; v < 12; ++v)
  {
    // v / 6 gives filter type 0 for v in 0..5 and type 1 for v in 6..11, so each of voices 0 to 5
    // runs under both types. Limiting is off, so the raw voice output is measured.
    const VoiceRenderSettings settings{v / 6, true, false};
    Voice voice = MakeVoice(v % 6, 48000.0, settings);
    std::vector<double> l(2500, 0.0), r(2500, 0.0);
    voice.Render(settings, inL.data(), inR.data(), l.data(), r.data(), 2500);
    for (const std::vector<double>* side : {&l, &r})
      for (double x : *side)
      {
        const double a = std::fabs(x);
        // The thresholds 0.5 and 2.0 split each sample's magnitude into the bands the test treats
        // as the linear part, the curve and the ceiling; each bool adds 0 or 1.
        linear += a <= 0.5;
        curve += a > 0.5 && a < 2.0;
        ceiling += a >= 2.0;
        negative += x < -0.5;
      }
  }
  EXPECT_GT(linear, 100);
  EXPECT_GT(curve, 100);
  EXPECT_GT(ceiling, 100);
  EXPECT_GT(negative, 100);
}

TEST(VoiceBatch, RefusesAPathTheCpuLacksAndAllocatesNothing)
{
  VoiceBatch batch;
  // A fresh batch starts on the Fastest() path.
  EXPECT_EQ(batch.Path(), VoiceBatch::Fastest());
  // SetPath must fail for AVX2 exactly when the CPU lacks it.
  EXPECT_EQ(batch.SetPath(VoicePath::kAvx2), VoiceBatch::Supports(VoicePath::kAvx2));
  EXPECT_TRUE(batch.SetPath(VoicePath::kScalar));
  EXPECT_TRUE(batch.SetPath(VoicePath::kSse2));

  std::vector<double> in(4096, 0.5), outL(4096), outR(4096);
  Voice voices[6];
  Voice* pointers[6];
  for (int v = 0; v < 6; ++v)
  {
    voices[v] = MakeVoice(v, 48000.0, {1, true, true});
    pointers[v] = &voices[v];
  }
  // Built before the counter because SimdPaths itself allocates a vector.
  const std::vector<VoicePath> paths = SimdPaths();
  // Created once the voices and buffers exist, so the counted stretch holds only SetPath and
  // Render.
  test::AllocationCounter counter;
  for (VoicePath path : paths)
  {
    ASSERT_TRUE(batch.SetPath(path));
    for (int type : {0, 1})
      batch.Render({type, type == 1, true}, pointers, 6, in.data(), in.data(), outL.data(), outR.data(), 4096);
  }
  EXPECT_EQ(counter.Count(), 0u);
}

// The whole engine on every path, over a stretch in which voices start, glide, release and end,
// with parameter changes (filter type, CPU killer, limit, resonators) between blocks.
TEST(VoiceBatch, TheEngineRendersTheSameBitsOnEveryPath)
{
  for (double rate : {44100.0, 48000.0, 96000.0})
  {
    // Two seconds of audio at each rate.
    const int n = static_cast<int>(rate * 2.0);
    std::vector<double> xl(n), xr(n);
    for (int i = 0; i < n; ++i)
    {
      const double t = i / rate;
      const double vibrato = 1.0 + 0.01 * std::sin(2.0 * std::numbers::pi * 5.0 * t);
      // The chord root changes every 0.4 s, cycling through three roots.
      const int chord = static_cast<int>(t / 0.4) % 3;
      const double root = chord == 0 ? 220.0 : chord == 1 ? 261.6 : 196.0;
      xl[i] = 0.3 * std::sin(2.0 * std::numbers::pi * root * vibrato * t) +
              0.2 * std::sin(2.0 * std::numbers::pi * root * 1.5 * t);
      // Three samples of a 0.9 click every 1000 samples add sharp transients to the right channel.
      xr[i] = 0.3 * std::sin(2.0 * std::numbers::pi * root * 1.26 * t) + (i % 1000 < 3 ? 0.9 : 0.0);
    }

    std::vector<VoicePath> paths = SimdPaths();
    // The scalar path is put first, so outputs[0] is what every SIMD path is compared against.
    paths.insert(paths.begin(), VoicePath::kScalar);
    std::vector<std::vector<double>> outputs;
    for (VoicePath path : paths)
    {
      OrvaneEngine engine;
      engine.Reset(rate, 777);
      ASSERT_TRUE(engine.SetVoicePath(path));
      std::vector<double> out(2 * n);
      int block = 0, mostVoices = 0;
      for (int s = 0; s < n; ++block)
      {
        OrvaneEngineParams p;
        // The parameters flip on different block periods, so many combinations occur. The filter
        // type changes every 40 blocks, the CPU killer every 25, the limit every 15 and the
        // resonance every 30. The resonator count is 1 for blocks 10 to 19 of every 30 and 4
        // otherwise.
        p.mFilterType = block / 40 % 2 == 0 ? 1 : 0;
        p.mCpuKiller = block / 25 % 2 == 1;
        p.mLimit = block / 15 % 2 == 0;
        p.mResonators = block / 10 % 3 == 1 ? 1 : 4;
        p.mResonance = block / 30 % 2 ? 1.0 : 0.5;
        p.mThreshold = -50.0;
        engine.ApplyParams(p);
        // Block lengths run from 1 to 777, for example 1, 272, 543 and 37 for blocks 0 to 3, and
        // are cut to the samples that remain.
        const int length = std::min(1 + (block * 271) % 777, n - s);
        bool rendered = false;
        // Left output goes to out[0, n) and right output to out[n, 2n).
        ASSERT_TRUE(engine.Process(&xl[s], &xr[s], &out[s], &out[n + s], length, rendered));
        s += length;
        mostVoices = std::max(mostVoices, engine.VoiceCount());
      }
      // The voice count must reach 6 at some point, so the batch is used with its full engine
      // load.
      EXPECT_EQ(mostVoices, 6) << rate << " " << Name(path);
      outputs.push_back(out);
    }
    for (size_t p = 1; p < paths.size(); ++p)
      for (int i = 0; i < 2 * n; ++i)
        ASSERT_TRUE(SameBits(outputs[p][i], outputs[0][i]))
            << Name(paths[p]) << " " << rate << " Hz sample " << i << ": " << outputs[p][i] << " " << outputs[0][i];
  }
}
} // namespace
} // namespace orvane
