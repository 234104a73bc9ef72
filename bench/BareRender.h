#pragma once
// What the adapter benchmarks measure against: the plug-in's RenderBlock called directly on
// 64-bit blocks of the stereo demo at 48 kHz, "Default" preset; the argument is the block size.
// The "realtime" counter is seconds of audio per second of run time.
#include "effect/Orvane.h"
#include "tools/render/DemoInput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace orvane::bench
{
constexpr double kRate = 48000.0;

inline void ReportRealtime(benchmark::State& state, size_t frames)
{
  state.counters["realtime"] = benchmark::Counter(
      static_cast<double>(frames) / kRate * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

inline void BareRenderBlock(benchmark::State& state)
{
  const int block = static_cast<int>(state.range(0));
  const auto demo = render::MakeDemoInput(kRate);
  const size_t frames = demo.FrameCount();
  Orvane plug;
  plug.SetSampleRate(kRate);
  plug.ResizeBlockBuffers(block);
  plug.OnProcessReset();
  std::vector<std::vector<double>> in(2, std::vector<double>(frames)), out(2, std::vector<double>(frames));
  for (int ch = 0; ch < 2; ++ch)
    std::copy(demo.channels[ch].begin(), demo.channels[ch].end(), in[ch].begin());
  for (auto _ : state)
  {
    for (size_t start = 0; start < frames; start += static_cast<size_t>(block))
    {
      double* inputs[2] = {in[0].data() + start, in[1].data() + start};
      double* outputs[2] = {out[0].data() + start, out[1].data() + start};
      plug.RenderBlock(inputs, outputs, static_cast<int>(std::min<size_t>(static_cast<size_t>(block), frames - start)));
    }
    benchmark::DoNotOptimize(out[0].data());
    plug.OnIdleTick();
  }
  ReportRealtime(state, frames);
}
} // namespace orvane::bench
