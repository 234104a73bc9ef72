#include "effect/SpectralAnalyser.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace orvane
{
namespace
{
// One hop of input, which completes exactly one analysis frame: windowing of 4096 samples, the
// 8192-point FFT, band integration, sort and peak picking.
void BM_AnalysisFrame(benchmark::State& state)
{
  constexpr int kHop = SpectralAnalyser::kHop;
  std::mt19937 rng(1);
  std::normal_distribution<double> noise(0.0, 0.05);
  std::vector<double> inL(kHop), inR(kHop);
  for (int i = 0; i < kHop; ++i)
  {
    const double t = i / 48000.0;
    inL[i] = 0.4 * std::sin(6.283185307179586 * 440.0 * t) + 0.2 * std::sin(6.283185307179586 * 659.3 * t) + noise(rng);
    inR[i] = 0.3 * std::sin(6.283185307179586 * 523.3 * t) + noise(rng);
  }
  SpectralAnalyser analyser;
  analyser.Reset(48000.0);
  double frequencies[4], amplitudes[4];
  int count = 4;
  analyser.Analyse(inL.data(), inR.data(), kHop, frequencies, amplitudes, count, 1e-3); // fill the first hop
  int frames = 0;
  for (auto _ : state)
  {
    count = 4;
    // The frame is full; this hop completes it at once and fills the next one.
    frames += analyser.Analyse(inL.data(), inR.data(), kHop, frequencies, amplitudes, count, 1e-3) == 0;
    benchmark::DoNotOptimize(frequencies);
  }
  if (frames != state.iterations())
    state.SkipWithError("a hop did not complete exactly one frame");
}
BENCHMARK(BM_AnalysisFrame);
} // namespace
} // namespace orvane
