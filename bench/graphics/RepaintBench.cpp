// Repaints of a synthetic editor the size of the real one (650 x 250 units: a backdrop, 40
// knob blits, 10 labels, a few vector shapes) through the cairo backend.
#include "IPlug/IGEditorDelegate.h"
#include "graphics/IControl.h"
#include "graphics/headless/DemoScene.h"
#include "graphics/headless/IGraphicsHeadless.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using namespace igraphics;

struct Editor
{
  explicit Editor(int zoom)
      : delegate(0), graphics(delegate, DemoScene::kWidth, DemoScene::kHeight, 0, float(zoom)), scene(zoom)
  {
    fontLoaded = graphics.LoadTypeface("Roboto-Regular", ORVANE_TEST_FONT);
    scene.Attach(graphics);
    graphics.PaintAll();
  }

  iplug::IGEditorDelegate delegate;
  IGraphicsHeadless graphics;
  DemoScene scene;
  bool fontLoaded = false;
};

// The whole editor redrawn, as after opening or a zoom change.
void BM_FullRepaint(benchmark::State& state)
{
  Editor editor(int(state.range(0)));
  if (!editor.fontLoaded)
    state.SkipWithError("Roboto (fonts-roboto-unhinted) is not installed");
  IBoundsList all;
  all.Add(editor.graphics.GetBounds());
  for (auto _ : state)
  {
    editor.graphics.PaintRegions(all);
    benchmark::ClobberMemory();
  }
  const auto& buffer = editor.graphics.PixelBuffer();
  state.counters["pixels"] = double(buffer.Width()) * buffer.Height();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullRepaint)->ArgName("zoom")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Two knobs change: their regions are collected and only they are redrawn (with the
// backdrop under them), as on an ordinary repaint tick.
void BM_TwoDirtyRegions(benchmark::State& state)
{
  Editor editor(int(state.range(0)));
  IGraphics& g = editor.graphics;
  // Controls 1 and 23 are knobs in different rows.
  IControl* a = g.ControlAt(1);
  IControl* b = g.ControlAt(23);
  for (auto _ : state)
  {
    a->MarkDirty(false);
    b->MarkDirty(false);
    IBoundsList regions;
    g.CollectDirtyRegions(regions);
    g.PaintRegions(regions);
    g.MarkAllClean();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TwoDirtyRegions)->ArgName("zoom")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
