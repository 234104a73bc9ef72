// The engine's heaviest 64-frame block, in CPU time: on a machine shared with other work the
// wall-clock time of one short block says more about the neighbours than about the block.
#include "IPlug/ScopedFlushDenormals.h"
#include "effect/OrvaneEngine.h"
#include "tools/render/DemoInput.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

namespace orvane
{
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 64;
constexpr double kBudgetSeconds = kBlock / kRate; // 1.33 ms

double ThreadSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The block in which an analysis frame completes (FFT, band integration, sorting, voice
// assignment, on top of the voices and the mix), on the demo with the default parameters (the
// "Default" preset: low pass, four resonators) and "CPU killer" as the argument. Every 4096
// frames one such block is timed by the thread's CPU clock; the other 63 blocks run untimed.
// "budget" is its mean CPU time as a fraction of the 1.33 ms the 64 frames last at 48 kHz.
void BM_FrameCompletingBlockCpu(benchmark::State& state)
{
  const render::AudioData demo = render::MakeDemoInput(kRate);
  const size_t frames = demo.FrameCount() / SpectralAnalyser::kHop * SpectralAnalyser::kHop;
  std::vector<double> inL(demo.channels[0].begin(), demo.channels[0].end());
  std::vector<double> inR(demo.channels[1].begin(), demo.channels[1].end());
  std::vector<double> outL(kBlock), outR(kBlock);
  OrvaneEngine engine;
  engine.Reset(kRate, kBlock);
  OrvaneEngineParams params;
  params.mCpuKiller = state.range(0) != 0;
  engine.ApplyParams(params);

  iplug::ScopedFlushDenormals flush;
  auto block = [&](size_t start)
  {
    bool rendered = false;
    start %= frames;
    engine.Process(&inL[start], &inR[start], outL.data(), outR.data(), kBlock, rendered);
  };
  // After the reset the first frame completes with frame 4096, then every 4096 frames.
  size_t start = 0;
  for (; start < SpectralAnalyser::kHop; start += kBlock)
    block(start);
  double sum = 0.0, voices = 0.0;
  for (auto _ : state)
  {
    const double t0 = ThreadSeconds();
    block(start);
    const double seconds = ThreadSeconds() - t0;
    state.SetIterationTime(seconds);
    sum += seconds / kBudgetSeconds;
    voices += engine.VoiceCount();
    start += kBlock;
    for (int b = 1; b < SpectralAnalyser::kHop / kBlock; ++b, start += kBlock)
      block(start);
  }
  const double iterations = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["budget"] = sum / iterations;
  state.counters["voices"] = voices / iterations;
}
BENCHMARK(BM_FrameCompletingBlockCpu)
    ->ArgName("cpukiller")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace orvane
