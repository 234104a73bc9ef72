#include "effect/OrvaneEngine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace orvane
{
namespace
{
constexpr double kRate = 48000.0;

std::vector<double> Tone(double frequency, double amplitude, int n)
{
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i)
    x[i] = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / kRate);
  return x;
}

OrvaneEngineParams Params(int filterType)
{
  OrvaneEngineParams p;
  p.mFilterType = filterType;
  p.mFxLevel = 0.8;
  p.mResonance = 0.9;
  return p;
}

void RenderSpan(OrvaneEngine& engine, const std::vector<double>& x, int start, int n, std::vector<double>& l,
                std::vector<double>& r)
{
  bool rendered = false;
  ASSERT_TRUE(engine.Process(&x[start], &x[start], &l[start], &r[start], n, rendered));
}

// Low-pass voices ring for a while, the filter type goes to "all pass" and back: the low-pass
// filters start again from a cleared state at the voices' glided frequency, exactly like a voice
// freshly primed there, instead of carrying on from where they stopped.
TEST(OrvaneEngineParams, AFilterTypeChangeRestartsTheFiltersFromAClearedState)
{
  const std::vector<double> x = Tone(233.0, 0.4, 4000); // no analysis frame completes before 4096
  std::vector<double> l(x.size()), r(x.size());
  OrvaneEngine engine;
  engine.Reset(kRate, 1024);
  engine.ApplyParams(Params(1));
  const double first[] = {220.0, 330.0};
  engine.AssignFrequencies(first, 2);
  RenderSpan(engine, x, 0, 1000, l, r);
  const double moved[] = {226.0, 325.0}; // within half a semitone: the voices glide there
  engine.AssignFrequencies(moved, 2);
  RenderSpan(engine, x, 1000, 700, l, r);
  engine.ApplyParams(Params(0));
  RenderSpan(engine, x, 1700, 700, l, r);
  engine.ApplyParams(Params(1));
  ASSERT_EQ(engine.VoiceCount(), 2);

  // The reference: the same voices with their low-pass filters replaced by fresh ones, primed.
  std::vector<double> sumL(1000, 0.0), sumR(1000, 0.0);
  for (int v = 0; v < 2; ++v)
  {
    Voice fresh = engine.VoiceAt(v);
    ASSERT_NE(fresh.mGlide.Current(), fresh.mFrequency) << "still gliding";
    fresh.mLowPassL = ResonatorLowPass{};
    fresh.mLowPassR = ResonatorLowPass{};
    for (ResonatorLowPass* f : {&fresh.mLowPassL, &fresh.mLowPassR})
    {
      f->SetSampleRate(kRate);
      f->SetCutoff(fresh.mGlide.Current());
      f->SetResonance(engine.ResonanceCoefficient());
    }
    fresh.Render({1, engine.HalfRate(), engine.Limit()}, &x[2400], &x[2400], sumL.data(), sumR.data(), 1000);
  }
  RenderSpan(engine, x, 2400, 1000, l, r);
  const double wet = 0.8 / std::sqrt(4.0);
  for (int i = 0; i < 1000; ++i)
  {
    ASSERT_EQ(l[2400 + i], x[2400 + i] * (1.0 - 0.8) + sumL[i] * wet) << i;
    ASSERT_EQ(r[2400 + i], x[2400 + i] * (1.0 - 0.8) + sumR[i] * wet) << i;
  }
}

// The pick threshold reaches the analyser lowered by 6 dB: a tone whose peak lies 1 dB above that
// level starts a voice, one 1 dB below it does not.
TEST(OrvaneEngineParams, ATonePassesThePickThresholdOnlyAboveItLoweredBy6dB)
{
  constexpr int kFirstFrame = SpectralAnalyser::kHop + 1; // the first frame completes here
  // The amplitude the analyser finds for this tone at unit level, in the first frame.
  const std::vector<double> unit = Tone(440.0, 1.0, kFirstFrame);
  SpectralAnalyser analyser;
  analyser.Reset(kRate);
  double frequencies[4], amplitudes[4];
  int count = 1;
  ASSERT_EQ(analyser.Analyse(unit.data(), unit.data(), kFirstFrame, frequencies, amplitudes, count, 0.0),
            SpectralAnalyser::kHop);
  ASSERT_EQ(count, 1);
  const double peakPerUnit = amplitudes[0];

  struct Case
  {
    double thresholdDb;
    double levelDb; // of the tone's peak, relative to the threshold lowered by 6 dB
    int voices;
  };
  const Case cases[] = {{-30.0, 1.0, 1}, {-30.0, -1.0, 0}, {-12.0, 1.0, 1}, {-12.0, -1.0, 0}};
  for (const Case& c : cases)
  {
    const double pick = std::pow(10.0, (c.thresholdDb - 6.0) / 20.0);
    const double amplitude = pick * std::pow(10.0, c.levelDb / 20.0) / peakPerUnit;
    ASSERT_LT(amplitude, 1.0);
    const std::vector<double> x = Tone(440.0, amplitude, kFirstFrame);
    OrvaneEngine engine;
    engine.Reset(kRate, kFirstFrame);
    OrvaneEngineParams p;
    p.mThreshold = c.thresholdDb;
    engine.ApplyParams(p);
    std::vector<double> l(kFirstFrame), r(kFirstFrame);
    bool rendered = false;
    ASSERT_TRUE(engine.Process(x.data(), x.data(), l.data(), r.data(), kFirstFrame, rendered));
    EXPECT_EQ(engine.VoiceCount(), c.voices) << "threshold " << c.thresholdDb << " dB, tone " << c.levelDb << " dB";
  }
}
} // namespace
} // namespace orvane
