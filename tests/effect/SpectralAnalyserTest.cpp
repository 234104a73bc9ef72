#include "effect/SpectralAnalyser.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace orvane
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kHop = SpectralAnalyser::kHop;

double Semitone(double j)
{
  return 55.0 * std::pow(2.0, j / 12.0);
}

struct Tone
{
  double frequency;
  double left;             // amplitude in the left channel
  double right;            // amplitude in the right channel
  double rightPhase = 0.0; // radians added to the right channel's sine
};

struct Signal
{
  std::vector<double> left, right;
};

Signal MakeSignal(const std::vector<Tone>& tones, double sampleRate, int n)
{
  Signal s{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
  for (const Tone& t : tones)
    for (int i = 0; i < n; ++i)
    {
      const double w = 2.0 * kPi * t.frequency * i / sampleRate;
      s.left[i] += t.left * std::sin(w);
      s.right[i] += t.right * std::sin(w + t.rightPhase);
    }
  return s;
}

struct Peaks
{
  int frames = 0; // frames completed
  std::vector<double> frequencies, amplitudes;
};

// Feeds the signal in blocks and keeps the peaks of the last completed frame.
Peaks Feed(SpectralAnalyser& a, const Signal& s, int block, int wanted, double threshold)
{
  Peaks p;
  double f[96], amp[96];
  for (size_t start = 0; start < s.left.size(); start += block)
  {
    const int n = static_cast<int>(std::min<size_t>(block, s.left.size() - start));
    int count = wanted;
    const int split = a.Analyse(&s.left[start], &s.right[start], n, f, amp, count, threshold);
    if (split < n)
    {
      ++p.frames;
      p.frequencies.assign(f, f + count);
      p.amplitudes.assign(amp, amp + count);
    }
  }
  return p;
}

// Three frames: the last one is filled entirely by the signal.
Peaks Detect(const std::vector<Tone>& tones, double sampleRate, int wanted = 4, double threshold = 1e-3)
{
  SpectralAnalyser a;
  a.Reset(sampleRate);
  return Feed(a, MakeSignal(tones, sampleRate, 3 * kHop + 1), 512, wanted, threshold);
}

TEST(SpectralAnalyserTest, SilenceYieldsNoPeaks)
{
  SpectralAnalyser a;
  const Peaks p = Feed(a, Signal{std::vector<double>(3 * kHop + 1), std::vector<double>(3 * kHop + 1)}, 1024, 4, 0.0);
  EXPECT_EQ(p.frames, 3);
  EXPECT_TRUE(p.frequencies.empty());
  for (int j = 0; j < SpectralAnalyser::kNumBands; ++j)
    EXPECT_EQ(a.Band(j).mEnergy, 0.0);
}

TEST(SpectralAnalyserTest, BandsSpanSemitonesFrom55Hz)
{
  SpectralAnalyser a;
  EXPECT_DOUBLE_EQ(a.Band(0).mCentre, 55.0);
  EXPECT_DOUBLE_EQ(a.Band(36).mCentre, 440.0);
  EXPECT_NEAR(a.Band(95).mCentre, 13289.75, 0.01);
  for (int j = 1; j < SpectralAnalyser::kNumBands; ++j)
    EXPECT_DOUBLE_EQ(a.Band(j).mLowerEdge, a.Band(j - 1).mUpperEdge);
  // 440 Hz band at 44.1 kHz: edges 427.47 and 452.89 Hz, bin positions 79.41 and 84.13.
  EXPECT_EQ(a.Band(36).mLowBin, 79);
  EXPECT_EQ(a.Band(36).mHighBin, 84);
  EXPECT_NEAR(a.Band(36).mLowFraction, 0.41, 0.01);
  EXPECT_NEAR(a.Band(36).mHighFraction, 0.13, 0.01);
  EXPECT_DOUBLE_EQ(a.BinFrequency(1), 44100.0 / 8192.0);
  EXPECT_FLOAT_EQ(static_cast<float>(a.Window()[0]), 0.0f + static_cast<float>(0.42 - 0.5 + 0.08));
  EXPECT_FLOAT_EQ(static_cast<float>(a.Window()[4095]), 1.0f);
}

TEST(SpectralAnalyserTest, FramingCounts)
{
  SpectralAnalyser a;
  std::vector<double> in(10000, 0.25);
  double f[4], amp[4];
  int count = 3;
  // 4096 samples after a reset complete no frame; the next sample completes one at once.
  EXPECT_EQ(a.Analyse(in.data(), in.data(), 4096, f, amp, count, 0.0), 4096);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(a.Analyse(in.data(), in.data(), 1, f, amp, count, 0.0), 0);
  EXPECT_GE(count, 1);
  EXPECT_EQ(a.Analyse(in.data(), in.data(), 0, f, amp, count, 0.0), 0);

  // 10000 samples from a fresh reset: frames after 4096 and 8192 samples; the next one is due
  // 4096 samples after the second, i.e. after 2288 more samples.
  a.Reset(48000.0);
  count = 3;
  EXPECT_EQ(a.Analyse(in.data(), in.data(), 10000, f, amp, count, 0.0), 4096);
  count = 3;
  EXPECT_EQ(a.Analyse(in.data(), in.data(), 2288, f, amp, count, 0.0), 2288);
  EXPECT_EQ(a.Analyse(in.data(), in.data(), 5, f, amp, count, 0.0), 0);
}

// The analysis grid does not depend on the host's block size: frames complete at multiples of
// 4096 samples after the reset and see the same samples.
TEST(SpectralAnalyserTest, BlockSizeDoesNotMoveTheGrid)
{
  const Signal s = MakeSignal({{440.0, 0.5, 0.5}, {1318.5, 0.2, 0.1}}, 44100.0, 5 * kHop + 77);
  Peaks reference;
  for (int block : {1, 63, 1000, 4096, 4097})
  {
    SCOPED_TRACE(block);
    SpectralAnalyser a;
    std::vector<int> completions;
    double f[4], amp[4];
    Peaks p;
    for (size_t start = 0; start < s.left.size(); start += block)
    {
      const int n = static_cast<int>(std::min<size_t>(block, s.left.size() - start));
      int count = 2;
      const int split = a.Analyse(&s.left[start], &s.right[start], n, f, amp, count, 0.0);
      if (split < n)
      {
        completions.push_back(static_cast<int>(start) + split);
        p.frequencies.assign(f, f + count);
      }
    }
    // Blocks longer than a hop may complete two frames and report the first one's split.
    for (int c : completions)
      EXPECT_EQ(c % kHop, 0) << c;
    if (block <= kHop)
    {
      EXPECT_EQ(completions, (std::vector<int>{kHop, 2 * kHop, 3 * kHop, 4 * kHop, 5 * kHop}));
    }
    if (reference.frequencies.empty())
      reference = p;
    EXPECT_EQ(p.frequencies, reference.frequencies);
  }
}

TEST(SpectralAnalyserTest, PureToneAt440HzIsFoundWithinAFewHertz)
{
  for (double sampleRate : {44100.0, 48000.0, 96000.0})
  {
    const Peaks p = Detect({{440.0, 0.5, 0.5}}, sampleRate, 1);
    ASSERT_EQ(p.frequencies.size(), 1u) << sampleRate;
    EXPECT_NEAR(p.frequencies[0], 440.0, 3.0) << sampleRate;
  }
}

TEST(SpectralAnalyserTest, DetectsTonesAndChords)
{
  const double between = 0.5; // semitones: a tone midway between two band centres
  struct Case
  {
    const char* name;
    std::vector<Tone> tones; // strongest first; as many peaks are wanted
  };
  auto mono = [](double j, double amp) { return Tone{Semitone(j), amp, amp}; };
  auto left = [](double j, double amp) { return Tone{Semitone(j), amp, 0.0}; };
  auto right = [](double j, double amp) { return Tone{Semitone(j), 0.0, amp}; };
  const Case cases[] = {
      {"mono tone on a centre", {mono(36, 0.5)}},
      {"mono tone between centres", {mono(36 + between, 0.5)}},
      // Below about 200 Hz a semitone is narrower than the window's main lobe: the neighbouring
      // semitones carry enough power to be found as well, but rank after the tone itself.
      {"low tone", {mono(7, 0.5)}},
      {"high tone", {mono(84 + between, 0.5)}},
      {"stereo: tone in the left only", {left(50, 0.5)}},
      {"stereo: tone in the right only", {right(50 + between, 0.5)}},
      {"mono chord on centres", {mono(39, 0.5), mono(43, 0.3), mono(46, 0.15)}},
      {"mono chord between centres", {mono(27 + between, 0.6), mono(34 + between, 0.35), mono(31 + between, 0.2)}},
      {"stereo chord, channels differ", {left(51, 0.5), right(55, 0.3), left(58 + between, 0.15)}},
      {"stereo chord across the range", {right(29, 0.6), left(60, 0.4), right(72 + between, 0.2)}},
  };
  for (double sampleRate : {44100.0, 48000.0})
    for (const Case& c : cases)
    {
      SCOPED_TRACE(testing::Message() << c.name << " at " << sampleRate);
      const Peaks p = Detect(c.tones, sampleRate, static_cast<int>(c.tones.size()));
      EXPECT_EQ(p.frequencies.size(), c.tones.size());
      if (p.frequencies.size() < c.tones.size())
        continue;
      for (size_t i = 0; i < c.tones.size(); ++i)
      {
        const double expected = c.tones[i].frequency;
        EXPECT_NEAR(p.frequencies[i], expected, std::max(3.0, expected * 0.005)) << i;
        if (i > 0)
        {
          EXPECT_GE(p.amplitudes[i - 1], p.amplitudes[i]);
        }
      }
    }
}

// Left as real and right as imaginary part: the forward transform puts a right channel lagging a
// quarter cycle into the positive bins (doubling the power) and one leading into the negative.
TEST(SpectralAnalyserTest, QuadratureStereoShowsTheTransformSign)
{
  const Peaks lagging = Detect({{440.0, 0.5, 0.5, -kPi / 2}}, 44100.0, 1);
  const Peaks inPhase = Detect({{440.0, 0.5, 0.5, 0.0}}, 44100.0, 1);
  const Peaks leading = Detect({{440.0, 0.5, 0.5, kPi / 2}}, 44100.0, 1, 1e-4);
  ASSERT_EQ(lagging.amplitudes.size(), 1u);
  ASSERT_EQ(inPhase.amplitudes.size(), 1u);
  EXPECT_NEAR(lagging.frequencies[0], 440.0, 3.0);
  EXPECT_NEAR(lagging.amplitudes[0], inPhase.amplitudes[0] * std::sqrt(2.0), inPhase.amplitudes[0] * 0.01);
  EXPECT_TRUE(leading.amplitudes.empty() || leading.amplitudes[0] < inPhase.amplitudes[0] * 1e-3);
}

TEST(SpectralAnalyserTest, CountAndThresholdLimitThePeaks)
{
  const std::vector<Tone> chord = {{Semitone(40), 0.5, 0.5}, {Semitone(47), 0.1, 0.1}, {Semitone(52), 0.02, 0.02}};
  const Peaks all = Detect(chord, 44100.0, 4, 0.0);
  ASSERT_GE(all.amplitudes.size(), 3u);
  struct Case
  {
    int wanted;
    double threshold;
    size_t expected;
  };
  const Case cases[] = {
      {1, 0.0, 1},
      {2, 0.0, 2},
      {3, all.amplitudes[2], 3},                      // an amplitude equal to the threshold counts
      {3, std::nextafter(all.amplitudes[2], 1.0), 2}, // just above the third peak
      {4, std::nextafter(all.amplitudes[0], 1.0), 0},
      {0, 0.0, 0},
  };
  for (const Case& c : cases)
  {
    const Peaks p = Detect(chord, 44100.0, c.wanted, c.threshold);
    EXPECT_EQ(p.frequencies.size(), c.expected) << c.wanted << " " << c.threshold;
    for (double amp : p.amplitudes)
      EXPECT_GE(amp, c.threshold);
  }
}

// Exact piecewise-linear integral of the power between two bin positions, segment by segment.
double IntegrateLinear(const double* P, double from, double to)
{
  double sum = 0.0;
  for (int k = static_cast<int>(std::floor(from)); k < to; ++k)
  {
    const double x0 = std::max(from, double(k)), x1 = std::min(to, double(k + 1));
    auto v = [&](double x) { return P[k] + (P[k + 1] - P[k]) * (x - k); };
    sum += (x1 - x0) * (v(x0) + v(x1)) * 0.5;
  }
  return sum;
}

// The FFT and the band integration against plain references: a direct DFT of the windowed frame
// at some bins, and the piecewise-linear integral of the power over every band.
TEST(SpectralAnalyserTest, PowerAndBandsMatchPlainReferences)
{
  std::mt19937 rng(3);
  std::normal_distribution<double> noise(0.0, 0.3);
  std::vector<double> l(kHop + 1), r(kHop + 1);
  for (int i = 0; i <= kHop; ++i)
  {
    l[i] = noise(rng) + 0.4 * std::sin(i * 0.07);
    r[i] = noise(rng);
  }
  SpectralAnalyser a;
  a.Reset(48000.0);
  double f[4], amp[4];
  int count = 4;
  ASSERT_EQ(a.Analyse(l.data(), r.data(), kHop + 1, f, amp, count, 0.0), kHop);

  // The first frame after a reset: silence, then the first 4096 samples, windowed and rounded.
  const double* P = a.PowerSpectrum();
  const double peakPower = *std::max_element(P, P + SpectralAnalyser::kBins);
  for (int k : {0, 1, 2, 57, 91, 1000, 2048, 4095})
  {
    std::complex<double> X = 0.0;
    for (int n = kHop; n < SpectralAnalyser::kFrameSize; ++n)
    {
      const double w = a.Window()[n];
      const std::complex<double> x(static_cast<float>(w * l[n - kHop]), static_cast<float>(w * r[n - kHop]));
      X += x * std::polar(1.0, -2.0 * kPi * double(k) * n / SpectralAnalyser::kFrameSize);
    }
    EXPECT_NEAR(P[k], std::norm(X), 1e-5 * peakPower + 1e-4 * std::norm(X)) << k;
  }

  double total = 0.0;
  for (int j = 0; j < SpectralAnalyser::kNumBands; ++j)
  {
    const SpectralBand& b = a.Band(j);
    const double expected = IntegrateLinear(P, b.mLowBin + b.mLowFraction, b.mHighBin + b.mHighFraction);
    EXPECT_NEAR(b.mEnergy, expected, 1e-9 * expected + 1e-9) << j;
    total += b.mEnergy;
  }
  EXPECT_GT(total, 0.0);
}

// Below about 27 kHz the upper bands reach past the last bin: they are ignored, and nothing,
// not even a neighbour merge, reads past the power spectrum.
TEST(SpectralAnalyserTest, BandsPastTheSpectrumAreIgnoredAtLowSampleRates)
{
  for (double sampleRate : {8000.0, 22050.0, 27000.0})
  {
    SCOPED_TRACE(sampleRate);
    SpectralAnalyser a;
    a.Reset(sampleRate);
    int ignored = 0;
    for (int j = 0; j < SpectralAnalyser::kNumBands; ++j)
    {
      const SpectralBand& b = a.Band(j);
      EXPECT_LE(b.mHighBin, SpectralAnalyser::kBins - 1);
      if (b.mUpperEdge * 8192.0 / sampleRate >= SpectralAnalyser::kBins - 1)
        ++ignored;
    }
    EXPECT_GT(ignored, 0);
    // Noise reaching Nyquist plus a tone just below it, all bands wanted.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> noise(-0.1, 0.1);
    Signal s = MakeSignal({{sampleRate * 0.49, 0.5, 0.5}, {Semitone(20), 0.3, 0.3}}, sampleRate, 3 * kHop + 1);
    for (double& x : s.left)
      x += noise(rng);
    const Peaks p = Feed(a, s, 4096, 96, 0.0);
    EXPECT_GE(p.frequencies.size(), 1u);
    for (double freq : p.frequencies)
      EXPECT_LE(freq, sampleRate / 2);
    for (int j = 0; j < SpectralAnalyser::kNumBands; ++j)
    {
      if (a.Band(j).mHighBin >= SpectralAnalyser::kBins - 1)
      {
        EXPECT_EQ(a.Band(j).mEnergy, 0.0) << j;
      }
    }
  }
}

// A block completing two frames reports the first split and the last frame's peaks, each frame
// picked with the count wanted on entry: a silent first frame does not hide a later tone.
TEST(SpectralAnalyserTest, BlockCompletingTwoFramesReportsTheLastFrame)
{
  SpectralAnalyser a;
  Signal s = MakeSignal({{880.0, 0.5, 0.5}}, 44100.0, 10000);
  std::fill_n(s.left.begin(), 4096, 0.0);
  std::fill_n(s.right.begin(), 4096, 0.0);
  double f[4], amp[4];
  int count = 2;
  EXPECT_EQ(a.Analyse(s.left.data(), s.right.data(), 10000, f, amp, count, 1e-3), 4096);
  ASSERT_GE(count, 1); // the first frame alone was silent
  EXPECT_NEAR(f[0], 880.0, 5.0);
}

TEST(SpectralAnalyserTest, HostileInputAndRates)
{
  SpectralAnalyser a;
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e300};
  Signal s = MakeSignal({{440.0, 0.5, 0.5}}, 44100.0, 3 * kHop + 1);
  for (int i = 0; i < 4; ++i)
    s.left[5000 + i * 100] = bad[i];
  const Peaks p = Feed(a, s, 700, 4, 1e-3); // no crash, a defined peak list
  for (double f : p.frequencies)
    EXPECT_TRUE(std::isfinite(f));

  // Non-positive or non-finite rates are ignored.
  for (double rate : {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
  {
    a.Reset(rate);
    EXPECT_EQ(a.SampleRate(), 44100.0);
  }
}

TEST(SpectralAnalyserTest, AnalyseAndResetAllocateNothingAndMovesKeepWorking)
{
  const Signal s = MakeSignal({{440.0, 0.5, 0.5}, {660.0, 0.2, 0.3}}, 44100.0, 3 * kHop + 1);
  SpectralAnalyser a;
  Peaks p;
  {
    orvane::test::AllocationCounter counter;
    a.Reset(48000.0);
    a.Reset(44100.0);
    double f[4], amp[4];
    for (int block : {1, 512, 4096, 9000})
    {
      int count = 4;
      a.Analyse(s.left.data(), s.right.data(), std::min<int>(block, s.left.size()), f, amp, count, 1e-3);
    }
    EXPECT_EQ(counter.Count(), 0u);
  }
  SpectralAnalyser moved = std::move(a);
  moved.Reset(44100.0);
  p = Feed(moved, s, 512, 2, 1e-3);
  ASSERT_EQ(p.frequencies.size(), 2u);
  EXPECT_NEAR(p.frequencies[0], 440.0, 3.0);
  EXPECT_NEAR(p.frequencies[1], 660.0, 4.0);
}
} // namespace
} // namespace orvane
