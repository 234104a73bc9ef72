#include "effect/Saturation.h"
#include "effect/Voice.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace orvane
{
namespace
{
constexpr int kBlock = 4096;
constexpr int kChannels = 12; // six voices, two sides each

std::vector<double> Input(double phaseStep)
{
  std::vector<double> x(kBlock);
  for (int i = 0; i < kBlock; ++i)
    x[i] = 0.5 * std::sin(i * phaseStep) + 0.1 * std::sin(i * phaseStep * 3.7);
  return x;
}

// One sounding voice over a block, as the engine renders it. The target alternates between two
// pitches so the glide (and with it the per-sample retuning) keeps moving, as it does in use.
// Arguments: filter type (0 all pass, 1 low pass), CPU killer (0 off = half rate, 1 on).
void BM_VoiceBlock(benchmark::State& state)
{
  const int type = static_cast<int>(state.range(0));
  const bool cpuKiller = state.range(1) != 0;
  const double sampleRate = 48000.0;
  const std::vector<double> inL = Input(0.0577), inR = Input(0.0611);
  std::vector<double> outL(kBlock), outR(kBlock);

  Voice v;
  v.mFrequency = 440.0;
  v.mEnvelope.SetSampleRate(sampleRate);
  v.mEnvelope.SetParams(0.0, 50.0, 0.0, 1.0, 200.0);
  v.mEnvelope.Trigger(1.0);
  v.mGlide.SetSampleRate(sampleRate);
  v.mGlide.SetRiseTime(cpuKiller ? 6.0 : 12.0);
  v.mGlide.SetFallTime(cpuKiller ? 6.0 : 12.0);
  v.mGlide.SetCurrent(440.0);
  v.PrimeFilters(sampleRate, 440.0, 0.9);
  const VoiceRenderSettings settings{type, !cpuKiller, false};

  bool up = false;
  for (auto _ : state)
  {
    v.mFrequency = (up = !up) ? 466.16 : 440.0;
    v.Render(settings, inL.data(), inR.data(), outL.data(), outR.data(), kBlock);
    benchmark::DoNotOptimize(outL.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBlock * 2); // channel-samples
}
BENCHMARK(BM_VoiceBlock)->ArgNames({"type", "cpuKiller"})->ArgsProduct({{0, 1}, {0, 1}});

// The limit for the voice loop: only the filter arithmetic, 12 independent channels side by side
// in one tight loop, fixed tuning, no envelope, glide or retuning.
void BM_BareAllPass12(benchmark::State& state)
{
  const std::vector<double> in = Input(0.0577);
  std::vector<double> out(kBlock);
  std::array<double, kChannels> s{}, y{}, g{};
  const double k = 0.9;
  for (int c = 0; c < kChannels; ++c)
    g[c] = (1.0 - std::exp(-6.283185307179586 / 48000.0 * (220.0 + 40.0 * c))) * 112500.0;
  for (auto _ : state)
  {
    for (int i = 0; i < kBlock; ++i)
    {
      const double x0 = in[i] == 0.0 ? 1e-10 : in[i];
      double sum = 0.0;
      for (int c = 0; c < kChannels; ++c)
      {
        const double a = y[c] * k + x0;
        const double u = (a + y[c]) * -1.77777778e-5;
        s[c] = Saturate(u) * g[c] + s[c];
        y[c] = a + s[c];
        sum += y[c];
      }
      out[i] = sum;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBlock * kChannels);
}
BENCHMARK(BM_BareAllPass12);

void BM_BareLowPass12(benchmark::State& state)
{
  const std::vector<double> in = Input(0.0577);
  std::vector<double> out(kBlock);
  std::array<double, kChannels> s1{}, s2{}, s3{}, s4{}, s5{}, y{}, t1{}, t2{}, t3{}, g{}, kf{};
  for (int c = 0; c < kChannels; ++c)
  {
    const double fcn = (220.0 + 40.0 * c) / 48000.0, cc = 2.0 * fcn, c2 = cc * cc;
    const double d = cc * 1.873 * c2 + c2 * 0.4955 - cc * 0.649 + 0.9988;
    kf[c] = (cc * 1.8409 - c2 * 3.9364 + 0.9968) * (0.9 * 4.0);
    g[c] = (1.0 - std::exp(d * -6.28318530717959 * fcn)) * 40000.0;
  }
  for (auto _ : state)
  {
    for (int i = 0; i < kBlock; ++i)
    {
      const double x0 = in[i] == 0.0 ? 1e-10 : in[i];
      double sum = 0.0;
      for (int c = 0; c < kChannels; ++c)
      {
        s1[c] = (Saturate((x0 - kf[c] * y[c]) * 5e-5) - t1[c]) * g[c] + s1[c];
        t1[c] = Saturate(s1[c] * 5e-5);
        s2[c] = (t1[c] - t2[c]) * g[c] + s2[c];
        t2[c] = Saturate(s2[c] * 5e-5);
        s3[c] = (t2[c] - t3[c]) * g[c] + s3[c];
        t3[c] = Saturate(s3[c] * 5e-5);
        s4[c] = (t3[c] - Saturate(s4[c] * 5e-5)) * g[c] + s4[c];
        y[c] = (s4[c] + s5[c]) * 0.5;
        s5[c] = s4[c];
        sum += y[c];
      }
      out[i] = sum;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBlock * kChannels);
}
BENCHMARK(BM_BareLowPass12);
} // namespace
} // namespace orvane
