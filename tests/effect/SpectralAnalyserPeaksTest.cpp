#include "effect/SpectralAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace orvane
{
namespace
{
constexpr double kRate = 48000.0;
constexpr int kHop = SpectralAnalyser::kHop;

double Semitone(double j)
{
  return 55.0 * std::pow(2.0, j / 12.0);
}

std::vector<double> Tones(const std::vector<std::pair<double, double>>& tones, int n)
{
  std::vector<double> x(n, 0.0);
  for (const auto& [frequency, amplitude] : tones)
    for (int i = 0; i < n; ++i)
      x[i] += amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / kRate);
  return x;
}

struct Frame
{
  int count = 0;
  double frequencies[4] = {}, amplitudes[4] = {};
};

// Feeds x (both channels) hop by hop and returns the peaks of every completed frame.
std::vector<Frame> Frames(const std::vector<double>& x, int wanted, double threshold)
{
  SpectralAnalyser a;
  a.Reset(kRate);
  std::vector<Frame> frames;
  for (size_t start = 0; start < x.size(); start += kHop)
  {
    const int n = static_cast<int>(std::min<size_t>(kHop, x.size() - start));
    Frame f;
    f.count = wanted;
    if (a.Analyse(&x[start], &x[start], n, f.frequencies, f.amplitudes, f.count, threshold) < n)
      frames.push_back(f);
  }
  return frames;
}

// Bad samples spoil the spectrum of the two frames that hold them: a lone one that is not a
// number or too large for the single-precision frame makes every bin NaN or infinite, a burst of
// large ones overflows only some bins of the transform. Those frames report only real frequencies
// (none, or the burst's own), and the tone is found again, at its frequency, in the frames after.
TEST(SpectralAnalyserPeaks, PeaksAreFoundAgainAfterAFrameOfBadSamples)
{
  struct Case
  {
    double value;
    int length; // samples in a row
  };
  const Case cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), 1},
      {std::numeric_limits<double>::infinity(), 1},
      {1e300, 1},
      {1e37, 64},
      {5e37, 8},
  };
  for (const Case& c : cases)
  {
    std::vector<double> x = Tones({{440.0, 0.3}}, 7 * kHop + 1);
    for (int i = 0; i < c.length; ++i)
      x[3 * kHop + 1000 + i] = c.value; // in the frames completing 4 and 5 hops in
    const std::vector<Frame> frames = Frames(x, 2, 1e-4);
    ASSERT_EQ(frames.size(), 7u);
    for (int f = 0; f < 7; ++f)
    {
      const Frame& frame = frames[f];
      for (int d = 0; d < frame.count; ++d)
      {
        EXPECT_GE(frame.frequencies[d], 0.0) << c.value << " x " << c.length << " frame " << f;
        EXPECT_LE(frame.frequencies[d], kRate / 2) << c.value << " x " << c.length << " frame " << f;
      }
      if (f == 3 || f == 4)
        continue; // spoilt
      ASSERT_GE(frame.count, 1) << c.value << " x " << c.length << " frame " << f;
      EXPECT_NEAR(frame.frequencies[0], 440.0, 3.0) << c.value << " x " << c.length << " frame " << f;
    }
  }
}

// A tone between two band centres lights both bands; whichever ranks first, the other one ranks
// right after it and merges, so the tone comes back as one peak at its frequency. Three tones on
// adjacent semitones merge on both sides of the strongest into one peak between them.
TEST(SpectralAnalyserPeaks, AdjacentBandsRankedNextMergeIntoOnePeakOnEitherSide)
{
  const double j = 47.0; // 1661 Hz: a semitone is about 16 bins wide at 48 kHz
  struct Case
  {
    std::vector<std::pair<double, double>> tones;
    double low, high; // where the single peak must lie
  };
  const Case cases[] = {
      {{{Semitone(j + 0.3), 0.3}}, Semitone(j + 0.3) - 2.0, Semitone(j + 0.3) + 2.0}, // lower band first
      {{{Semitone(j + 0.7), 0.3}}, Semitone(j + 0.7) - 2.0, Semitone(j + 0.7) + 2.0}, // upper band first
      {{{Semitone(j - 1), 0.1}, {Semitone(j), 0.3}, {Semitone(j + 1), 0.2}}, Semitone(j - 0.5), Semitone(j + 0.5)},
      {{{Semitone(j - 1), 0.2}, {Semitone(j), 0.3}, {Semitone(j + 1), 0.1}}, Semitone(j - 0.5), Semitone(j + 0.5)},
  };
  for (const Case& c : cases)
  {
    const std::vector<Frame> frames = Frames(Tones(c.tones, 3 * kHop + 1), 2, 0.0);
    ASSERT_EQ(frames.size(), 3u);
    const Frame& last = frames.back(); // filled with the tones throughout
    ASSERT_GE(last.count, 1);
    EXPECT_GT(last.frequencies[0], c.low) << c.tones.size() << " tones from " << c.tones[0].first;
    EXPECT_LT(last.frequencies[0], c.high) << c.tones.size() << " tones from " << c.tones[0].first;
    // Whatever comes second is leakage far below the merged peak, not a part of it.
    if (last.count > 1)
    {
      EXPECT_LT(last.amplitudes[1], 0.01 * last.amplitudes[0])
          << c.tones.size() << " tones from " << c.tones[0].first << ": " << last.frequencies[1];
    }
  }
}
} // namespace
} // namespace orvane
