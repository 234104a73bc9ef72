#include "effect/GlideFollower.h"
#include "effect/ResonatorAllPass.h"
#include "effect/ResonatorLowPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace orvane
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

ResonatorAllPass MakeAllPass(double sampleRate, double frequency, double k)
{
  ResonatorAllPass f;
  f.SetSampleRate(sampleRate);
  f.SetFrequency(frequency);
  f.SetResonance(k);
  return f;
}

ResonatorLowPass MakeLowPass(double sampleRate, double cutoff, double r)
{
  ResonatorLowPass f;
  f.SetSampleRate(sampleRate);
  f.SetCutoff(cutoff);
  f.SetResonance(r);
  return f;
}

// Steady-state response to a sine of the given frequency: gain and phase (radians, positive =
// output leads), measured by correlation over the second half of one second.
template <class Filter> void Response(Filter f, double sampleRate, double frequency, double& gain, double& phase)
{
  const int n = static_cast<int>(sampleRate);
  double c = 0.0, s = 0.0, power = 0.0;
  int counted = 0;
  for (int i = 0; i < n; ++i)
  {
    const double w = 2.0 * kPi * frequency * i / sampleRate;
    const double y = f.Process(0.01 * std::sin(w));
    if (i >= n / 2)
    {
      c += y * std::cos(w);
      s += y * std::sin(w);
      power += y * y;
      ++counted;
    }
  }
  gain = std::sqrt(2.0 * power / counted) / 0.01;
  phase = std::atan2(c, s);
}

TEST(ResonatorTest, ExactZeroInputCountsAsTinyExcitation)
{
  ResonatorAllPass a0 = MakeAllPass(44100.0, 440.0, 0.9), a1 = a0;
  ResonatorLowPass l0 = MakeLowPass(44100.0, 440.0, 0.9), l1 = l0;
  for (int i = 0; i < 64; ++i)
  {
    ASSERT_EQ(a0.Process(0.0), a1.Process(1e-10));
    ASSERT_EQ(l0.Process(0.0), l1.Process(1e-10));
  }
  EXPECT_NE(a0.Process(0.0), 0.0);
  EXPECT_NE(l0.Process(0.0), 0.0);
  // -0.0 is an exact zero too.
  ResonatorAllPass a2 = MakeAllPass(44100.0, 440.0, 0.9);
  EXPECT_EQ(a2.Process(-0.0), MakeAllPass(44100.0, 440.0, 0.9).Process(1e-10));
}

// Without feedback the all-pass section passes every frequency at unit gain and shifts its tuned
// frequency by a quarter cycle (first-order all-pass with its 90-degree point there).
TEST(ResonatorTest, AllPassWithoutFeedbackIsAQuarterCycleAllPassAtItsFrequency)
{
  for (double sampleRate : {44100.0, 48000.0})
    for (double tuned : {110.0, 440.0, 1000.0})
    {
      SCOPED_TRACE(testing::Message() << tuned << " Hz at " << sampleRate);
      double gain = 0.0, phase = 0.0;
      for (double ratio : {0.25, 1.0, 4.0})
      {
        Response(MakeAllPass(sampleRate, tuned, 0.0), sampleRate, tuned * ratio, gain, phase);
        EXPECT_NEAR(gain, 1.0, 0.01) << ratio;
      }
      Response(MakeAllPass(sampleRate, tuned, 0.0), sampleRate, tuned, gain, phase);
      EXPECT_NEAR(phase, kPi / 2, 0.05);
    }
}

// Near full resonance the ladder's response peaks at its cutoff (at 1.0 it oscillates by itself
// in the middle of the range, so the peak is measured just below).
TEST(ResonatorTest, LowPassPeaksAtItsCutoff)
{
  for (double sampleRate : {44100.0, 48000.0})
    for (double tuned : {110.0, 440.0, 1000.0, 3000.0})
    {
      SCOPED_TRACE(testing::Message() << tuned << " Hz at " << sampleRate);
      double atTuned = 0.0, gain = 0.0, phase = 0.0;
      Response(MakeLowPass(sampleRate, tuned, 0.98), sampleRate, tuned, atTuned, phase);
      EXPECT_GT(atTuned, 10.0);
      struct Off
      {
        double ratio;
        double fraction; // of the gain at the cutoff, at most
      };
      for (const Off& off : {Off{0.5, 0.1}, Off{0.94, 0.5}, Off{1.06, 0.5}, Off{2.0, 0.1}})
      {
        Response(MakeLowPass(sampleRate, tuned, 0.98), sampleRate, tuned * off.ratio, gain, phase);
        EXPECT_LT(gain, atTuned * off.fraction) << off.ratio;
      }
      // Without resonance it is a plain low-pass.
      double low = 0.0, high = 0.0;
      Response(MakeLowPass(sampleRate, tuned, 0.0), sampleRate, tuned / 8, low, phase);
      Response(MakeLowPass(sampleRate, tuned, 0.0), sampleRate, tuned * 8, high, phase);
      EXPECT_GT(low, 0.5);
      EXPECT_LT(high, 0.05);
    }
}

TEST(ResonatorTest, LowPassCutoffIsCappedAndSampleRateClearsState)
{
  // At resonance 0.25 and above the cutoff stops at a quarter of the sample rate.
  ResonatorLowPass capped = MakeLowPass(48000.0, 12000.0, 0.9), beyond = MakeLowPass(48000.0, 20000.0, 0.9);
  for (int i = 0; i < 256; ++i)
  {
    const double x = std::sin(i * 0.3);
    ASSERT_EQ(capped.Process(x), beyond.Process(x));
  }
  ResonatorLowPass fresh = MakeLowPass(48000.0, 12000.0, 0.9);
  capped.SetSampleRate(48000.0);
  EXPECT_EQ(capped.Process(0.5), fresh.Process(0.5));

  // The all-pass keeps its state across a sample-rate change, and ignores a rate of 0.
  ResonatorAllPass a = MakeAllPass(44100.0, 440.0, 0.9);
  a.Process(1.0);
  a.SetSampleRate(0.0);
  a.SetSampleRate(44100.0);
  EXPECT_NE(a.Process(0.0), MakeAllPass(44100.0, 440.0, 0.9).Process(0.0));
}

// The voice loop retunes its filters on every sample while the glide follower moves; with the
// engine's resonance range and full-scale noise the filters must stay finite and bounded.
TEST(ResonatorTest, StayBoundedUnderPerSampleRetuning)
{
  struct Case
  {
    bool lowPass;
    double resonance;
    double bound;
  };
  const Case cases[] = {{false, 0.75, 50.0}, {false, 0.9, 100.0}, {false, 1.0, 1000.0},
                        {true, 0.75, 50.0},  {true, 0.9, 100.0},  {true, 1.0, 1e4}};
  for (const Case& c : cases)
    for (double sampleRate : {44100.0, 96000.0})
    {
      SCOPED_TRACE(testing::Message() << (c.lowPass ? "low pass " : "all pass ") << c.resonance << " at "
                                      << sampleRate);
      std::mt19937 rng(7);
      std::uniform_real_distribution<double> noise(-1.0, 1.0);
      std::uniform_real_distribution<double> pitch(0.0, 96.0);
      GlideFollower glide;
      glide.SetRiseTime(6.0);
      glide.SetFallTime(6.0);
      glide.SetSampleRate(sampleRate);
      ResonatorAllPass ap = MakeAllPass(sampleRate, 440.0, c.resonance);
      ResonatorLowPass lp = MakeLowPass(sampleRate, 440.0, c.resonance);
      double target = 440.0, peak = 0.0;
      for (int i = 0; i < 4 * static_cast<int>(sampleRate); ++i)
      {
        if (i % 2000 == 0)
          target = 55.0 * std::pow(2.0, pitch(rng) / 12.0) * 2.0; // octave factor up to 2
        const double f = glide.Process(target);
        double y;
        if (c.lowPass)
        {
          lp.SetCutoff(f);
          y = lp.Process(noise(rng));
        }
        else
        {
          ap.SetFrequency(f);
          y = ap.Process(noise(rng));
        }
        ASSERT_TRUE(std::isfinite(y)) << i;
        peak = std::max(peak, std::fabs(y));
      }
      EXPECT_LT(peak, c.bound);
    }
}

TEST(GlideFollowerTest, FollowsWithItsTimeConstants)
{
  GlideFollower g;
  g.SetRiseTime(10.0);
  g.SetFallTime(2.0);
  g.SetSampleRate(48000.0);
  double y = 0.0;
  for (int i = 0; i < 480; ++i) // one rise time constant
    y = g.Process(-1000.0);     // magnitude is followed
  EXPECT_NEAR(y, 1000.0 * (1.0 - std::exp(-1.0)), 1.0);
  g.SetCurrent(1000.0);
  for (int i = 0; i < 96; ++i) // one fall time constant
    y = g.Process(0.0);
  EXPECT_NEAR(y, 1000.0 * std::exp(-1.0), 1.0);
  g.SetRiseTime(0.0); // zero time jumps
  EXPECT_EQ(g.Process(500.0), 500.0);
  g.SetSampleRate(44100.0);
  EXPECT_EQ(g.Current(), 0.0);
}
} // namespace
} // namespace orvane
