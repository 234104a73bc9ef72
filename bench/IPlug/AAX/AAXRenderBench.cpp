// The cost of the AAX adapter: the render procedure as a host calls it (context, bypass and
// meter bookkeeping, 32/64-bit conversion, the dry copy) against a bare RenderBlock of the
// plug-in on the same 64-bit blocks. Stereo demo at 48 kHz, "Default" preset; the argument is
// the block size.
#include "IPlug/AAX/IPlugAAX_Describe.h"
#include "bench/BareRender.h"
#include "effect/Orvane.h"
#include "host/HostDescription.h"
#include "host/HostInstance.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace
{

AAX_IEffectParameters* CreateOrvane()
{
  return new orvane::Orvane();
}

void BM_BareRenderBlock(benchmark::State& state)
{
  orvane::bench::BareRenderBlock(state);
}
BENCHMARK(BM_BareRenderBlock)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_AAXRenderProcedure(benchmark::State& state)
{
  const int block = static_cast<int>(state.range(0));
  auto demo = orvane::render::MakeDemoInput(orvane::bench::kRate);
  const size_t frames = demo.FrameCount();
  orvane::aaxhost::HostCollection collection;
  iplug::DescribeAAXPlugin(&collection, orvane::MakeOrvaneConfig(), reinterpret_cast<void*>(&CreateOrvane),
                           reinterpret_cast<void*>(&CreateOrvane));
  orvane::aaxhost::HostInstance instance(&CreateOrvane, *collection.Effects().at(0).second->Components().at(1));
  std::string error;
  if (!instance.Create(orvane::bench::kRate, error))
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
  orvane::bench::ReportRealtime(state, frames);
}
BENCHMARK(BM_AAXRenderProcedure)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
} // namespace
