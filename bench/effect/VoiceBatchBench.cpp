// The voice bank at full load: six voices sounding, rendered by the engine and by VoiceBatch
// alone, on each voice path, and the bare filter arithmetic that bounds them.
#include "IPlug/ScopedFlushDenormals.h"
#include "effect/OrvaneEngine.h"
#include "effect/VoiceBatch.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace orvane
{
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kSix[6] = {196.0, 246.9, 293.7, 392.0, 493.9, 587.3}; // G major over two octaves

const char* PathName(VoicePath path)
{
  return path == VoicePath::kScalar ? "scalar" : path == VoicePath::kSse2 ? "SSE2" : "AVX2";
}

// Stereo input: the six pitches, slightly detuned between the sides, and a little noise.
void SixTones(int n, std::vector<double>& l, std::vector<double>& r)
{
  l.assign(n, 0.0);
  r.assign(n, 0.0);
  unsigned noise = 1;
  for (int i = 0; i < n; ++i)
  {
    for (double f : kSix)
    {
      l[i] += 0.08 * std::sin(2.0 * std::numbers::pi * f * i / kRate);
      r[i] += 0.08 * std::sin(2.0 * std::numbers::pi * f * 1.002 * i / kRate);
    }
    noise = noise * 1664525u + 1013904223u;
    l[i] += (static_cast<int>(noise >> 16) - 32768) * 1e-7;
    r[i] -= (static_cast<int>(noise >> 16) - 32768) * 1e-7;
  }
}

// Arguments: filter type (0 all pass, 1 low pass), CPU killer, voice path. The engine renders
// 48 kHz stereo in blocks of 512 with exactly six voices sounding: the analyser picks at most
// "resonators" (4) pitches per frame and would release the other two, so after each block in
// which a frame completed the six are matched again, as two more detections would. "realtime"
// is seconds of audio per second of CPU time; "voices" the mean number rendered per block.
void BM_SixVoices(benchmark::State& state)
{
  const auto path = static_cast<VoicePath>(state.range(2));
  OrvaneEngine engine;
  if (!engine.SetVoicePath(path))
  {
    state.SkipWithError("the CPU lacks this path");
    return;
  }
  engine.Reset(kRate, kBlock);
  OrvaneEngineParams params;
  params.mFilterType = static_cast<int>(state.range(0));
  params.mCpuKiller = state.range(1) != 0;
  params.mResonators = 4;
  params.mLimit = true;
  engine.ApplyParams(params);
  engine.AssignFrequencies(kSix, 6);

  const int frames = 16 * SpectralAnalyser::kHop; // whole analysis hops, so every pass is alike
  std::vector<double> inL, inR, outL(frames), outR(frames);
  SixTones(frames, inL, inR);
  double voiceBlocks = 0.0, blocks = 0.0;
  for (auto _ : state)
  {
    iplug::ScopedFlushDenormals flush; // as RenderBlock runs it
    for (int s = 0; s < frames; s += kBlock)
    {
      bool rendered = false;
      engine.Process(&inL[s], &inR[s], &outL[s], &outR[s], kBlock, rendered);
      if (s % SpectralAnalyser::kHop == 0) // a frame completed at this block's first sample
        engine.AssignFrequencies(kSix, 6);
      voiceBlocks += engine.VoiceCount();
      blocks += 1.0;
    }
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
  }
  state.counters["realtime"] =
      benchmark::Counter(frames / kRate * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["voices"] = voiceBlocks / std::max(blocks, 1.0);
  state.SetLabel(PathName(path));
}
BENCHMARK(BM_SixVoices)
    ->ArgNames({"lowpass", "cpukiller", "path"})
    ->ArgsProduct({{1}, {0, 1}, {0, 1, 2}})
    ->Args({0, 0, 0})
    ->Args({0, 0, 1})
    ->Args({0, 0, 2})
    ->Unit(benchmark::kMillisecond);

// Six low-pass voices (twelve filters) through VoiceBatch::Render alone, 4096 samples per
// iteration, half rate, limiter on: everything of a voice's loop except the mix. Arguments: voice
// path; gliding (1: the targets alternate between iterations, so the glides keep moving and the
// cutoffs change, with an exp, on every tuned sample; 0: settled glides, no exp).
void BM_BatchedLowPass(benchmark::State& state)
{
  const auto path = static_cast<VoicePath>(state.range(0));
  const bool gliding = state.range(1) != 0;
  VoiceBatch batch;
  if (!batch.SetPath(path))
  {
    state.SkipWithError("the CPU lacks this path");
    return;
  }
  constexpr int n = 4096;
  std::vector<double> inL, inR, outL(n), outR(n);
  SixTones(n, inL, inR);
  Voice voices[6];
  Voice* pointers[6];
  for (int v = 0; v < 6; ++v)
  {
    Voice& voice = voices[v];
    voice.mFrequency = kSix[v];
    voice.mEnvelope.SetSampleRate(kRate);
    voice.mEnvelope.SetParams(0.0, 50.0, 0.0, 1.0, 200.0);
    voice.mEnvelope.Trigger(1.0);
    voice.mGlide.SetSampleRate(kRate);
    voice.mGlide.SetRiseTime(12.0);
    voice.mGlide.SetFallTime(12.0);
    voice.mGlide.SetCurrent(kSix[v]);
    voice.PrimeFilters(kRate, kSix[v], 0.9);
    pointers[v] = &voice;
  }
  const VoiceRenderSettings settings{1, true, true};
  iplug::ScopedFlushDenormals flush;
  bool up = false;
  for (auto _ : state)
  {
    up = gliding && !up;
    for (int v = 0; v < 6; ++v)
      voices[v].mFrequency = kSix[v] * (up ? 1.03 : 1.0);
    batch.Render(settings, pointers, 6, inL.data(), inR.data(), outL.data(), outR.data(), n);
    benchmark::DoNotOptimize(outL.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n); // stereo frames of six voices
  state.SetLabel(PathName(path));
}
BENCHMARK(BM_BatchedLowPass)->ArgNames({"path", "gliding"})->ArgsProduct({{0, 1, 2}, {0, 1}});

// The bound for the loop above: the same low-pass arithmetic on twelve lanes with fixed
// coefficients, nothing else (no glide, tuning, envelope, limiter or state hand-over). The
// helpers are always inlined, into the AVX2 function too: no vector crosses a call, so GCC's note
// on the ABI of 32-byte vector arguments does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
template <class V> [[gnu::always_inline]] inline V Saturate(V u)
{
  const V p = ((u + 3.0) * u + 6.0) * u;
  return p / (p + 12.0);
}

template <class V, int kVectors> [[gnu::always_inline]] inline void BareLowPass(const double* in, double* out, int n)
{
  constexpr int kW = sizeof(V) / sizeof(double);
  V s1[kVectors] = {}, s2[kVectors] = {}, s3[kVectors] = {}, s4[kVectors] = {}, s5[kVectors] = {};
  V y[kVectors] = {}, t1[kVectors] = {}, t2[kVectors] = {}, t3[kVectors] = {}, g[kVectors], k[kVectors];
  for (int j = 0; j < kVectors; ++j)
    for (int h = 0; h < kW; ++h)
    {
      const double fcn = (220.0 + 40.0 * (j * kW + h)) / kRate, c = 2.0 * fcn, c2 = c * c;
      const double d = c * 1.873 * c2 + c2 * 0.4955 - c * 0.649 + 0.9988;
      k[j][h] = (c * 1.8409 - c2 * 3.9364 + 0.9968) * (0.9 * 4.0);
      g[j][h] = (1.0 - std::exp(d * -6.28318530717959 * fcn)) * 40000.0;
    }
  for (int i = 0; i < n; ++i)
  {
    const V x0 = V{} + (in[i] == 0.0 ? 1e-10 : in[i]);
    V sum = {};
    for (int j = 0; j < kVectors; ++j)
    {
      s1[j] = (Saturate((x0 - k[j] * y[j]) * 5e-5) - t1[j]) * g[j] + s1[j];
      t1[j] = Saturate(s1[j] * 5e-5);
      s2[j] = (t1[j] - t2[j]) * g[j] + s2[j];
      t2[j] = Saturate(s2[j] * 5e-5);
      s3[j] = (t2[j] - t3[j]) * g[j] + s3[j];
      t3[j] = Saturate(s3[j] * 5e-5);
      s4[j] = (t3[j] - Saturate(s4[j] * 5e-5)) * g[j] + s4[j];
      y[j] = (s4[j] + s5[j]) * 0.5;
      s5[j] = s4[j];
      sum += y[j];
    }
    double total = 0.0;
    for (int h = 0; h < kW; ++h)
      total += sum[h];
    out[i] = total;
  }
}

using Sse2Lanes = double __attribute__((vector_size(16)));
using Avx2Lanes = double __attribute__((vector_size(32)));

void BareLowPassSse2(const double* in, double* out, int n)
{
  BareLowPass<Sse2Lanes, 6>(in, out, n);
}

__attribute__((target("avx2"))) void BareLowPassAvx2(const double* in, double* out, int n)
{
  BareLowPass<Avx2Lanes, 3>(in, out, n);
}

// Argument: 1 SSE2, 2 AVX2 (the numbering of VoicePath).
void BM_BareLowPass(benchmark::State& state)
{
  const auto path = static_cast<VoicePath>(state.range(0));
  if (!VoiceBatch::Supports(path))
  {
    state.SkipWithError("the CPU lacks this path");
    return;
  }
  constexpr int n = 4096;
  std::vector<double> inL, inR, out(n);
  SixTones(n, inL, inR);
  iplug::ScopedFlushDenormals flush;
  for (auto _ : state)
  {
    if (path == VoicePath::kAvx2)
      BareLowPassAvx2(inL.data(), out.data(), n);
    else
      BareLowPassSse2(inL.data(), out.data(), n);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetLabel(PathName(path));
}
BENCHMARK(BM_BareLowPass)->ArgName("path")->DenseRange(1, 2);
} // namespace
} // namespace orvane
