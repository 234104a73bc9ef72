// The whole effect as a host runs it: Orvane through the processing frame with 32-bit host
// buffers, 48 kHz stereo, on the renderer's built-in demo.
#include "effect/Orvane.h"
#include "tools/host/OfflineHost.h"
#include "tools/render/DemoInput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace orvane
{
namespace
{
constexpr double kRate = 48000.0;

struct Session
{
  Session(int presetIndex, bool cpuKiller, int blockSize)
      : host(kRate, 2, blockSize), plug(&host.Plugin()), demo(render::MakeDemoInput(kRate))
  {
    host.LoadPreset(presetIndex);
    host.SetParam(kCpuKiller, cpuKiller ? 1.0 : 0.0);
    outL.resize(demo.FrameCount());
    outR.resize(demo.FrameCount());
  }

  // Renders frames [start, start + n) of the demo (n within the block size).
  void Block(size_t start, int n)
  {
    const float* in[2] = {demo.channels[0].data() + start, demo.channels[1].data() + start};
    float* out[2] = {outL.data() + start, outR.data() + start};
    host.ProcessBlock(in, out, n);
  }

  OfflineHost host;
  Orvane* plug;
  render::AudioData demo;
  std::vector<float> outL, outR;
};

int PresetIndex(const Orvane& plug, const char* name)
{
  for (int i = 0; i < plug.NPresets(); ++i)
    if (std::string(plug.GetPresetName(i)) == name)
      return i;
  return 0;
}

// Arguments: filter type of the preset (0: "Piano in the Cave", all pass; 1: "Default", low
// pass), CPU killer (0 off, 1 on). "realtime" is seconds of audio rendered per second.
void BM_EffectOnDemo(benchmark::State& state)
{
  const char* preset = state.range(0) == 0 ? "Piano in the Cave" : "Default";
  Orvane probe;
  Session s(PresetIndex(probe, preset), state.range(1) != 0, 512);
  const size_t frames = s.demo.FrameCount();
  for (auto _ : state)
  {
    for (size_t start = 0; start < frames; start += 512)
      s.Block(start, static_cast<int>(std::min<size_t>(512, frames - start)));
    benchmark::DoNotOptimize(s.outL.data());
    // Keep the queues from filling; an editor would drain them every 20 ms.
    s.plug->OnIdleTick();
  }
  state.counters["realtime"] =
      benchmark::Counter(static_cast<double>(frames) / kRate * state.iterations(), benchmark::Counter::kIsRate);
  state.SetLabel(preset);
}
BENCHMARK(BM_EffectOnDemo)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"lowpass", "cpukiller"})
    ->Unit(benchmark::kMillisecond);

// The heaviest 64-frame block: the one in which an analysis frame completes (FFT, band
// integration, sorting, voice assignment) on top of the voices. Timed alone, once per 4096
// frames of the demo; "budget" is its time as a fraction of the 1.33 ms that 64 frames last
// at 48 kHz (mean over iterations).
void BM_FrameCompletingBlock(benchmark::State& state)
{
  const char* preset = state.range(0) == 0 ? "Piano in the Cave" : "Default";
  Orvane probe;
  Session s(PresetIndex(probe, preset), state.range(1) != 0, 64);
  const size_t frames = s.demo.FrameCount() / 4096 * 4096;
  constexpr double kBudgetSeconds = 64.0 / kRate;
  // After a reset the first frame completes with frame 4096, and then every 4096 frames: the
  // block starting there is the one timed.
  size_t start = 0;
  for (; start < 4096; start += 64)
    s.Block(start, 64);
  double sum = 0.0;
  for (auto _ : state)
  {
    const auto t0 = std::chrono::steady_clock::now();
    s.Block(start % frames, 64);
    const auto t1 = std::chrono::steady_clock::now();
    start += 64;
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(seconds);
    sum += seconds / kBudgetSeconds;
    for (int b = 0; b < 63; ++b, start += 64)
      s.Block(start % frames, 64);
    s.plug->OnIdleTick();
  }
  state.counters["budget"] = sum / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["voices"] = s.plug->Engine().VoiceCount();
  state.SetLabel(preset);
}
BENCHMARK(BM_FrameCompletingBlock)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"lowpass", "cpukiller"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace orvane
