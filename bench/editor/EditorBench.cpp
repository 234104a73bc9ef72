// The real editor of a real instance on the window-less platform: a full repaint (as after
// opening or a zoom change) and one editor tick while the lamps and the keyboard change (the
// feedback delivered, the dirty regions collected and redrawn).
#include "EditorSession.h"
#include "bench/editor/EditorFeedback.h"
#include "effect/Orvane.h"
#include "graphics/headless/IGraphicsHeadless.h"

#include <benchmark/benchmark.h>

namespace
{
using orvane::editor::EditorSession;

void BM_EditorFullRepaint(benchmark::State& state)
{
  EditorSession session;
  if (!session.Open(static_cast<float>(state.range(0))))
  {
    state.SkipWithError("the editor could not be made");
    return;
  }
  igraphics::IGraphicsHeadless& g = *session.Graphics();
  igraphics::IBoundsList all;
  all.Add(g.GetBounds());
  for (auto _ : state)
  {
    g.MarkAllDirty();
    g.PaintRegions(all);
    benchmark::ClobberMemory();
  }
  g.MarkAllClean();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditorFullRepaint)->ArgName("zoom")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Each tick a block's worth of feedback arrives: the lamps swap and four notes move.
void BM_EditorTick(benchmark::State& state)
{
  EditorSession session;
  if (!session.Open(static_cast<float>(state.range(0))))
  {
    state.SkipWithError("the editor could not be made");
    return;
  }
  orvane::Orvane& plugin = session.Plugin();
  orvane::bench::TickFeedback feedback;
  int i = 0;
  for (auto _ : state)
  {
    feedback.Push(plugin, i);
    session.Tick();
    ++i;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditorTick)->ArgName("zoom")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
} // namespace
