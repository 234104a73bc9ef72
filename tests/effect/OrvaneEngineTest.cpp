#include "effect/OrvaneEngine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace orvane
{
namespace
{
constexpr double kRate = 48000.0;

std::vector<double> Tone(std::initializer_list<double> frequencies, int n, double amplitude = 0.2)
{
  std::vector<double> x(n, 0.0);
  for (int i = 0; i < n; ++i)
    for (double f : frequencies)
      x[i] += amplitude * std::sin(2.0 * std::numbers::pi * f * i / kRate);
  return x;
}

OrvaneEngineParams Params(double fx = 0.75, int resonators = 4, int filterType = 1, bool limit = true)
{
  OrvaneEngineParams p;
  p.mFxLevel = fx;
  p.mResonators = resonators;
  p.mFilterType = filterType;
  p.mLimit = limit;
  return p;
}

OrvaneEngine MakeEngine(const OrvaneEngineParams& params, int blockSize = 1024)
{
  OrvaneEngine engine;
  engine.Reset(kRate, blockSize);
  engine.ApplyParams(params);
  return engine;
}

// Renders x (mono into both inputs unless xr is given) in blocks of `block` and returns
// the left and right outputs.
std::pair<std::vector<double>, std::vector<double>> Render(OrvaneEngine& engine, const std::vector<double>& x,
                                                           int block, const std::vector<double>* xr = nullptr)
{
  std::vector<double> l(x.size()), r(x.size());
  for (size_t s = 0; s < x.size(); s += block)
  {
    const int n = static_cast<int>(std::min<size_t>(block, x.size() - s));
    bool rendered = false;
    EXPECT_TRUE(
        engine.Process(x.data() + s, xr ? xr->data() + s : x.data() + s, l.data() + s, r.data() + s, n, rendered));
  }
  return {l, r};
}

// Runs the voices for 1000 samples of a tone (no analysis frame completes in that time
// after a reset), so that their envelopes have a level to release from.
void RunVoices(OrvaneEngine& engine)
{
  static const std::vector<double> x = Tone({300.0}, 1000);
  std::vector<double> l(1000), r(1000);
  bool rendered = false;
  EXPECT_TRUE(engine.Process(x.data(), x.data(), l.data(), r.data(), 1000, rendered));
}

double Pitch(double f)
{
  return 12.0 * std::log(f / 55.0) / std::log(2.0);
}

TEST(OrvaneEngine, DerivesItsSettingsFromTheParameters)
{
  struct Case
  {
    double low, high, expectedLow, expectedHigh;
  };
  const Case cases[] = {
      {200, 1000, 200, 1000},
      {500, 400, 500, 501},             // crossed: high moves above low
      {1000, 1000, 1000, 1001},         // equal below the top
      {3227.9, 3227.9, 3226.9, 3227.9}, // equal at the top: low moves below
  };
  for (const Case& c : cases)
  {
    OrvaneEngineParams p;
    p.mLowFreq = c.low;
    p.mHighFreq = c.high;
    OrvaneEngine engine = MakeEngine(p);
    EXPECT_DOUBLE_EQ(engine.LowFrequency(), c.expectedLow) << c.low << " " << c.high;
    EXPECT_DOUBLE_EQ(engine.HighFrequency(), c.expectedHigh) << c.low << " " << c.high;
  }

  OrvaneEngineParams p;
  p.mResonators = 9;
  p.mFilterType = -2;
  p.mResonance = 0.25;
  p.mThreshold = -60;
  p.mAttack = 0;
  p.mRelease = 1;
  p.mCpuKiller = true;
  p.mLimit = false;
  OrvaneEngine engine = MakeEngine(p);
  EXPECT_EQ(engine.ResonatorCount(), 4);
  EXPECT_EQ(engine.FilterType(), 0);
  EXPECT_DOUBLE_EQ(engine.ResonanceCoefficient(), 0.875);
  EXPECT_NEAR(engine.ThresholdGain(), std::pow(10.0, -66.0 / 20.0), 1e-12);
  EXPECT_DOUBLE_EQ(engine.AttackMs(), 10.0);
  EXPECT_DOUBLE_EQ(engine.ReleaseMs(), 500.0);
  EXPECT_FALSE(engine.HalfRate());
  EXPECT_FALSE(engine.Limit());

  // Values that are not numbers fall back to the defaults instead of poisoning the mix.
  OrvaneEngineParams bad;
  bad.mFxLevel = std::numeric_limits<double>::quiet_NaN();
  bad.mLowFreq = std::numeric_limits<double>::infinity();
  OrvaneEngine safe = MakeEngine(bad);
  EXPECT_EQ(safe.FxLevel(), 0.75);
  EXPECT_EQ(safe.LowFrequency(), 95.2);
}

TEST(OrvaneEngine, MixesWetAndDryWithTheResonatorCount)
{
  struct Case
  {
    double fx;
    int resonators;
  };
  const Case cases[] = {{0.0, 4}, {1.0, 1}, {1.0, 2}, {1.0, 4}, {0.5, 3}};
  const std::vector<double> x = Tone({220.0}, 512, 0.3);
  for (const Case& c : cases)
  {
    OrvaneEngine engine = MakeEngine(Params(c.fx, c.resonators, 0, false));
    const double detected[] = {220.0, 330.0};
    engine.AssignFrequencies(detected, 2);
    ASSERT_EQ(engine.VoiceCount(), 2);

    // Reference: the same voices rendered on their own, scaled as the mix scales them.
    std::vector<double> sumL(512, 0.0), sumR(512, 0.0);
    for (int v = 0; v < 2; ++v)
    {
      Voice copy = engine.VoiceAt(v);
      copy.Render({0, true, false}, x.data(), x.data(), sumL.data(), sumR.data(), 512);
    }
    auto [l, r] = Render(engine, x, 512);
    for (int i = 0; i < 512; ++i)
    {
      const double expected = x[i] * (1.0 - c.fx) + sumL[i] * (c.fx / std::sqrt(double(c.resonators)));
      ASSERT_EQ(l[i], expected) << "fx " << c.fx << " R " << c.resonators << " sample " << i;
      ASSERT_EQ(r[i], expected);
    }
    if (c.fx == 0.0)
    {
      EXPECT_EQ(l, x); // fx level 0 is the input itself
    }
  }
}

TEST(OrvaneEngine, MonoInputFeedsBothSidesAndAMissingOutputIsDropped)
{
  const std::vector<double> x = Tone({220.0, 330.0}, 12000);
  OrvaneEngine stereo = MakeEngine(Params());
  auto [l, r] = Render(stereo, x, 512);
  EXPECT_EQ(l, r);
  EXPECT_GT(stereo.VoiceCount(), 0);

  OrvaneEngine mono = MakeEngine(Params());
  std::vector<double> out(x.size());
  for (size_t s = 0; s < x.size(); s += 512)
  {
    bool rendered = false;
    const int n = static_cast<int>(std::min<size_t>(512, x.size() - s));
    ASSERT_TRUE(mono.Process(x.data() + s, nullptr, out.data() + s, nullptr, n, rendered));
  }
  EXPECT_EQ(out, l);

  // No input 0: the left side hears silence, the right side input 1.
  OrvaneEngine right = MakeEngine(Params(0.0));
  std::vector<double> ol(512), orr(512);
  bool rendered = false;
  ASSERT_TRUE(right.Process(nullptr, x.data(), ol.data(), orr.data(), 512, rendered));
  EXPECT_EQ(ol, std::vector<double>(512, 0.0));
  EXPECT_EQ(orr, std::vector<double>(x.begin(), x.begin() + 512));
}

TEST(OrvaneEngine, ABlockLongerThanTheBuffersIsSilent)
{
  OrvaneEngine engine = MakeEngine(Params(), 256);
  std::vector<double> in(257, 0.5), l(257, 1.0), r(257, 1.0);
  bool rendered = true;
  EXPECT_FALSE(engine.Process(in.data(), in.data(), l.data(), r.data(), 257, rendered));
  EXPECT_FALSE(rendered);
  EXPECT_EQ(l, std::vector<double>(257, 0.0));
  EXPECT_EQ(r, std::vector<double>(257, 0.0));
}

TEST(OrvaneEngine, FindsTheTonesOfItsInputAfterOneAnalysisHop)
{
  OrvaneEngine engine = MakeEngine(Params(0.75, 2, 1));
  // C#5 louder than A3.
  std::vector<double> x = Tone({220.0}, 4096 + 512, 0.1);
  const std::vector<double> loud = Tone({554.37}, 4096 + 512, 0.3);
  for (size_t i = 0; i < x.size(); ++i)
    x[i] += loud[i];
  std::vector<double> l(512), r(512);
  bool rendered = false;
  for (int s = 0; s < 4096; s += 512)
  {
    ASSERT_TRUE(engine.Process(x.data() + s, x.data() + s, l.data(), r.data(), 512, rendered));
    EXPECT_EQ(engine.VoiceCount(), 0) << "no frame has completed before sample 4096";
    EXPECT_FALSE(rendered);
  }
  ASSERT_TRUE(engine.Process(x.data() + 4096, x.data() + 4096, l.data(), r.data(), 512, rendered));
  EXPECT_TRUE(rendered);
  ASSERT_EQ(engine.VoiceCount(), 2);
  // The stronger pitch is assigned first, and octave factors go by start order.
  EXPECT_NEAR(engine.VoiceAt(0).mFrequency, 554.37, 5.0);
  EXPECT_EQ(engine.VoiceAt(0).mOctaveFactor, 1.0);
  EXPECT_NEAR(engine.VoiceAt(1).mFrequency, 220.0, 3.0);
  EXPECT_EQ(engine.VoiceAt(1).mOctaveFactor, 2.0);
}

TEST(OrvaneEngine, DetectionsOutsideTheRangeNeitherCreateNorRetune)
{
  OrvaneEngineParams p = Params();
  p.mLowFreq = 200;
  p.mHighFreq = 1000;
  OrvaneEngine engine = MakeEngine(p);
  const double outside[] = {199.9, 1000.1, 0.0, 5000.0};
  engine.AssignFrequencies(outside, 4);
  EXPECT_EQ(engine.VoiceCount(), 0);

  const double edges[] = {200.0, 1000.0};
  engine.AssignFrequencies(edges, 2);
  ASSERT_EQ(engine.VoiceCount(), 2);
  RunVoices(engine);
  // Just outside, and within half a semitone of the voices: they are not retuned.
  const double near[] = {199.0, 1001.0};
  engine.AssignFrequencies(near, 2);
  ASSERT_EQ(engine.VoiceCount(), 2);
  EXPECT_EQ(engine.VoiceAt(0).mFrequency, 200.0);
  EXPECT_EQ(engine.VoiceAt(1).mFrequency, 1000.0);
  EXPECT_FALSE(engine.VoiceAt(0).mMatched);
}

TEST(OrvaneEngine, NeverHoldsMoreThanResonatorsPlusTwoVoices)
{
  for (int resonators = 1; resonators <= 4; ++resonators)
  {
    OrvaneEngine engine = MakeEngine(Params(0.75, resonators));
    EXPECT_EQ(engine.VoiceLimit(), resonators + 2);
    // Every frame brings new, unrelated pitches; the released voices stay until their
    // release ends, so the bank fills up.
    const double frames[][4] = {{110, 300, 700, 1500}, {130, 350, 800, 1700}, {150, 400, 900, 1900}};
    for (const auto& detected : frames)
    {
      engine.AssignFrequencies(detected, resonators);
      RunVoices(engine);
      EXPECT_LE(engine.VoiceCount(), resonators + 2) << resonators;
    }
    EXPECT_EQ(engine.VoiceCount(), resonators + 2) << resonators;
  }
}

TEST(OrvaneEngine, TwoDetectionsNearOneVoice)
{
  OrvaneEngine engine = MakeEngine(Params());
  const double first[] = {220.0};
  engine.AssignFrequencies(first, 1);
  ASSERT_EQ(engine.VoiceCount(), 1);

  // Both lie within half a semitone of the voice: the first retunes it, the second finds
  // it matched and gets a voice of its own, started second (octave factor 2).
  const double near[] = {221.0, 222.0};
  engine.AssignFrequencies(near, 2);
  ASSERT_EQ(engine.VoiceCount(), 2);
  EXPECT_EQ(engine.VoiceAt(0).mFrequency, 221.0);
  EXPECT_DOUBLE_EQ(engine.VoiceAt(0).mPitch, Pitch(221.0));
  EXPECT_EQ(engine.VoiceAt(0).mOctaveFactor, 1.0);
  EXPECT_EQ(engine.VoiceAt(1).mFrequency, 222.0);
  EXPECT_EQ(engine.VoiceAt(1).mOctaveFactor, 2.0);
  EXPECT_TRUE(engine.VoiceAt(1).mMatched);
}

TEST(OrvaneEngine, InsertsBeforeTheFirstUnmatchedVoiceAboveAndNumbersOctavesByStartOrder)
{
  OrvaneEngine engine = MakeEngine(Params());
  const double first[] = {440.0};
  engine.AssignFrequencies(first, 1);
  RunVoices(engine);
  // 220 lies below the unmatched 440 and goes in front of it.
  const double second[] = {220.0};
  engine.AssignFrequencies(second, 1);
  RunVoices(engine);
  // 440 is matched first; matched voices are passed over, so 110 and 880 go after them.
  const double third[] = {220.0, 440.0, 110.0, 880.0};
  engine.AssignFrequencies(third, 4);
  ASSERT_EQ(engine.VoiceCount(), 4);
  const double expectedFrequency[] = {220.0, 440.0, 110.0, 880.0};
  const double expectedFactor[] = {2.0, 1.0, 0.5, 4.0};
  for (int v = 0; v < 4; ++v)
  {
    EXPECT_EQ(engine.VoiceAt(v).mFrequency, expectedFrequency[v]) << v;
    EXPECT_EQ(engine.VoiceAt(v).mOctaveFactor, expectedFactor[v]) << v;
    EXPECT_TRUE(engine.VoiceAt(v).mMatched) << v;
  }
}

TEST(OrvaneEngine, ReleasesUnmatchedVoicesAndRemovesThemOnceSilent)
{
  OrvaneEngineParams p = Params();
  p.mAttack = 0.0;  // 10 ms
  p.mRelease = 0.0; // 10 ms = 480 samples
  OrvaneEngine engine = MakeEngine(p, 1024);
  const double three[] = {220.0, 330.0, 440.0};
  engine.AssignFrequencies(three, 3);
  const std::vector<double> x = Tone({220.0}, 1024);
  std::vector<double> l(1024), r(1024);
  bool rendered = false;
  ASSERT_TRUE(engine.Process(x.data(), x.data(), l.data(), r.data(), 1000, rendered)); // no frame completes

  const double keep[] = {220.0, 440.0};
  engine.AssignFrequencies(keep, 2); // 330 starts its release, and stays while it sounds
  ASSERT_EQ(engine.VoiceCount(), 3);
  EXPECT_TRUE(engine.VoiceAt(1).mEnvelope.IsReleasing());
  ASSERT_TRUE(engine.Process(x.data(), x.data(), l.data(), r.data(), 1000, rendered));
  EXPECT_FALSE(engine.VoiceAt(1).mEnvelope.IsActive());

  engine.AssignFrequencies(keep, 2); // now it goes, and 440 moves down
  ASSERT_EQ(engine.VoiceCount(), 2);
  EXPECT_EQ(engine.VoiceAt(0).mFrequency, 220.0);
  EXPECT_EQ(engine.VoiceAt(1).mFrequency, 440.0);
  EXPECT_EQ(engine.VoiceAt(2).mFrequency, 0.0); // the vacated slot is fresh
  EXPECT_EQ(engine.VoiceAt(2).mOctaveFactor, 1.0);

  // Both release together and finish; one frame then removes both, the second one after it
  // moved down into the slot just vacated.
  engine.AssignFrequencies(nullptr, 0);
  ASSERT_EQ(engine.VoiceCount(), 2);
  ASSERT_TRUE(engine.Process(x.data(), x.data(), l.data(), r.data(), 1000, rendered));
  engine.AssignFrequencies(nullptr, 0);
  EXPECT_EQ(engine.VoiceCount(), 0);
}

TEST(OrvaneEngine, NonFiniteInputCountsAsSilenceAndTheEffectRecovers)
{
  const int n = 20000;
  const std::vector<double> clean = Tone({220.0, 330.0}, n);
  std::vector<double> poisoned = clean, zeroed = clean;
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  for (int k = 0; k < 3; ++k)
    for (int i = 6000 + 100 * k; i < 6000 + 100 * k + 10; ++i)
    {
      poisoned[i] = bad[k];
      zeroed[i] = 0.0;
    }
  for (int filterType : {0, 1})
  {
    OrvaneEngine a = MakeEngine(Params(0.75, 4, filterType));
    OrvaneEngine b = MakeEngine(Params(0.75, 4, filterType));
    auto [al, ar] = Render(a, poisoned, 512);
    auto [bl, br] = Render(b, zeroed, 512);
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(std::isfinite(al[i]) && std::isfinite(ar[i])) << i;
    EXPECT_EQ(al, bl);
    EXPECT_EQ(ar, br);
    EXPECT_GT(a.VoiceCount(), 0);
    double tail = 0;
    for (int i = n - 1000; i < n; ++i)
      tail = std::max(tail, std::abs(al[i]));
    EXPECT_GT(tail, 0.01) << "still sounding after the bad samples";
  }
}

TEST(OrvaneEngine, OutputDoesNotDependOnTheBlockSize)
{
  // With the all-pass voices (and the low-pass ones with "CPU killer" on) every sample is
  // computed the same way wherever the blocks split, including blocks that hold two
  // analysis frames.
  const int n = 30000;
  std::vector<double> xl = Tone({196.0, 293.7}, n), xr = Tone({246.9, 392.0}, n);
  for (int filterType : {0, 1})
  {
    OrvaneEngineParams p = Params(0.9, 3, filterType);
    p.mCpuKiller = true;
    OrvaneEngine whole = MakeEngine(p, n);
    auto reference = Render(whole, xl, n, &xr);
    for (int block : {1, 64, 4096, 4097, 10000})
    {
      OrvaneEngine engine = MakeEngine(p, std::max(block, 1));
      EXPECT_EQ(Render(engine, xl, block, &xr), reference) << "filter type " << filterType << " block " << block;
    }
  }
}

TEST(OrvaneEngine, ALongBlockRendersAsIfTheHostHadCutItAtItsAnalysisFrames)
{
  // Low-pass voices at half rate retune on the even samples of each rendered span, so where
  // a span starts matters. A block is split only where an analysis frame completes (every
  // 4096 samples from the reset); the reference engine gets the same input in blocks cut
  // exactly there. A vibrato keeps the voices being retuned, so their glides move.
  const int n = 24000;
  std::vector<double> x(n);
  double phaseA = 0.0, phaseB = 0.0;
  for (int i = 0; i < n; ++i)
  {
    const double vibrato = 1.0 + 0.01 * std::sin(2.0 * std::numbers::pi * 3.0 * i / kRate);
    phaseA += 2.0 * std::numbers::pi * 220.0 * vibrato / kRate;
    phaseB += 2.0 * std::numbers::pi * 330.0 * vibrato / kRate;
    x[i] = 0.3 * std::sin(phaseA) + 0.2 * std::sin(phaseB);
  }
  const std::vector<std::vector<int>> cases = {
      {5097, 5000},       // one frame, 1001 samples before the next 4096 boundary of the block
      {5097, 9000},       // two frames in one block
      {4097, 8191, 4097}, // frames near both ends of a long block
  };
  for (const std::vector<int>& blocks : cases)
  {
    OrvaneEngine engine = MakeEngine(Params(1.0, 2, 1, false), 9000);
    OrvaneEngine reference = MakeEngine(Params(1.0, 2, 1, false), 9000);
    std::vector<double> out(n), expected(n), discard(n);
    bool rendered = false;
    int start = 0;
    for (int length : blocks)
    {
      ASSERT_TRUE(
          engine.Process(x.data() + start, x.data() + start, out.data() + start, discard.data(), length, rendered));
      for (int s = start; s < start + length;)
      {
        const int frame = (s / SpectralAnalyser::kHop + 1) * SpectralAnalyser::kHop;
        const int e = std::min(frame, start + length);
        ASSERT_TRUE(
            reference.Process(x.data() + s, x.data() + s, expected.data() + s, discard.data(), e - s, rendered));
        s = e;
      }
      start += length;
    }
    ASSERT_GT(engine.VoiceCount(), 0);
    for (int i = 0; i < start; ++i)
      ASSERT_EQ(out[i], expected[i]) << "blocks " << blocks[0] << "," << blocks[1] << " sample " << i;
  }
}

TEST(OrvaneEngine, AFilterTypeChangeReprimesTheVoices)
{
  OrvaneEngine engine = MakeEngine(Params(0.75, 4, 0));
  const double f[] = {300.0};
  engine.AssignFrequencies(f, 1);
  const std::vector<double> x = Tone({300.0}, 512);
  auto out = Render(engine, x, 512);
  OrvaneEngineParams p = Params(0.75, 4, 1);
  p.mResonance = 1.0;
  engine.ApplyParams(p);
  const Voice& v = engine.VoiceAt(0);
  EXPECT_EQ(v.mLowPassL.Cutoff(), v.mGlide.Current());
  EXPECT_EQ(v.mLowPassR.Resonance(), 1.0);
  EXPECT_EQ(v.mAllPassL.Resonance(), 1.0);
}
} // namespace
} // namespace orvane
