// The cost of the AAX adapter: the render procedure as a host calls it (context, bypass and
// meter bookkeeping, 32/64-bit conversion, the dry copy) against a bare RenderBlock of the
// plug-in on the same 64-bit blocks. Stereo demo at 48 kHz, "Default" preset; the argument is
// the block size.
#include "IPlug/AAX/IPlugAAX_Describe.h"
#include "effect/Orvane.h"
#include "host/HostDescription.h"
#include "host/HostInstance.h"
#include "tools/render/DemoInput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace
{
constexpr double kRate = 48000.0;

AAX_IEffectParameters* CreateOrvane()
{
  return new orvane::Orvane();
}

void ReportRealtime(benchmark::State& state, size_t frames)
{
  state.counters["realtime"] = benchmark::Counter(
      static_cast<double>(frames) / kRate * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareRenderBlock(benchmark::State& state)
{
  const int block = static_cast<int>(state.range(0));
  const auto demo = orvane::render::MakeDemoInput(kRate);
  const size_t frames = demo.FrameCount();
  orvane::Orvane plug;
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
BENCHMARK(BM_BareRenderBlock)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_AAXRenderProcedure(benchmark::State& state)
{
  const int block = static_cast<int>(state.range(0));
  auto demo = orvane::render::MakeDemoInput(kRate);
  const size_t frames = demo.FrameCount();
  orvane::aaxhost::HostCollection collection;
  iplug::DescribeAAXPlugin(&collection, orvane::MakeOrvaneConfig(), reinterpret_cast<void*>(&CreateOrvane),
                           reinterpret_cast<void*>(&CreateOrvane));
  orvane::aaxhost::HostInstance instance(&CreateOrvane, *collection.Effects().at(0).second->Components().at(1));
  std::string error;
  if (!instance.Create(kRate, error))
  {
    state.SkipWithError(error.c_str());
    return;
  }
  // The editor timer is not part of the render: stop it and drain the feedback queues here, as
  // the bare benchmark does.
  auto& plug = *dynamic_cast<orvane::Orvane*>(instance.Parameters());
  plug.DestroyTimer();
  std::vector<std::vector<float>> out(2, std::vector<float>(frames));
  for (auto _ : state)
  {
    for (size_t start = 0; start < frames; start += static_cast<size_t>(block))
    {
      float* inputs[2] = {demo.channels[0].data() + start, demo.channels[1].data() + start};
      float* outputs[2] = {out[0].data() + start, out[1].data() + start};
      instance.Render(inputs, outputs, static_cast<int>(std::min<size_t>(static_cast<size_t>(block), frames - start)));
    }
    benchmark::DoNotOptimize(out[0].data());
    plug.OnIdleTick();
  }
  ReportRealtime(state, frames);
}
BENCHMARK(BM_AAXRenderProcedure)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
} // namespace
