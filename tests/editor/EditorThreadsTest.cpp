// A host automates the frequency range on its own thread while the user opens and closes the
// editor on the UI thread. The frequency bar belongs to the editor and dies with it, so only the
// UI thread may move it; under ThreadSanitizer this shows that no other thread reaches it.

#include "editor/OrvaneEditor.h"
#include "editor/OrvaneFreqBarControl.h"
#include "effect/Orvane.h"
#include "effect/OrvaneFeedback.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orvane
{
namespace
{
TEST(EditorThreads, AutomatingTheRangeWhileTheEditorOpensAndClosesIsSafe)
{
  InstallOrvaneEditor();
  Orvane plugin;
  std::atomic<bool> stop{false};
  std::atomic<long> changes{0};

  std::thread host(
      [&]
      {
        unsigned seed = 7;
        while (!stop.load())
        {
          seed = seed * 1664525u + 1013904223u;
          const int idx = (seed >> 9) & 1 ? kLowFreq : kHighFreq;
          plugin.GetParam(idx)->AssignNormalised(static_cast<double>(seed & 0xFFFF) / 65535.0);
          plugin.OnParamChange(idx, iplug::kHost, -1);
          ++changes;
        }
      });

  int opened = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < until || opened < 3)
  {
    plugin.OpenEditorView(nullptr);
    ASSERT_NE(plugin.GetUI(), nullptr);
    plugin.ArrangeEditor(plugin.GetUI());
    ++opened;
    for (int tick = 0; tick < 5; ++tick)
      plugin.OnTimer();
    plugin.CloseEditorView();
    plugin.OnTimer(); // a tick with the editor closed touches nothing
  }
  stop = true;
  host.join();
  EXPECT_GT(changes.load(), 0);

  // With the threads done, the next tick shows the last range.
  plugin.OpenEditorView(nullptr);
  plugin.ArrangeEditor(plugin.GetUI());
  plugin.GetParam(kLowFreq)->AssignValue(200.0);
  plugin.OnParamChange(kLowFreq, iplug::kHost, -1);
  plugin.OnTimer();
  OrvaneFreqBarControl* bar = plugin.GetFreqBar();
  ASSERT_NE(bar, nullptr);
  const FreqBarPositions want =
      ComputeFreqBarPositions(200.0, plugin.GetParam(kHighFreq)->CurrentValue(), static_cast<int>(bar->GetRECT().W()));
  EXPECT_EQ(bar->LowOffset(), want.mLow);
  EXPECT_EQ(bar->HighOffset(), want.mHigh);
  plugin.CloseEditorView();
}
// A host restores state chunks (factory presets) on its own thread while the user opens, paints
// and closes the editor on the UI thread. The restored values reach the controls on the UI
// thread's next tick, never from the chunk call; under ThreadSanitizer this shows that the host
// thread touches no control.
TEST(EditorThreads, RestoringStateWhileTheEditorOpensPaintsAndClosesIsSafe)
{
  InstallOrvaneEditor();
  Orvane plugin;
  std::vector<iplug::IByteChunk> chunks;
  for (int i = 0; i < plugin.NPresets(); ++i)
    chunks.push_back(plugin.GetPreset(i)->mChunk);
  ASSERT_GE(chunks.size(), 2u);
  std::atomic<bool> stop{false};
  std::atomic<long> restores{0};

  std::thread host(
      [&]
      {
        for (size_t i = 0; !stop.load(); ++i)
        {
          plugin.LoadState(chunks[i % chunks.size()], 0);
          plugin.OnStateRestored();
          ++restores;
        }
      });

  int opened = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < until || opened < 3)
  {
    plugin.OpenEditorView(nullptr);
    igraphics::IGraphics* ui = plugin.GetUI();
    ASSERT_NE(ui, nullptr);
    plugin.ArrangeEditor(ui);
    ++opened;
    for (int tick = 0; tick < 5; ++tick)
    {
      plugin.OnTimer();
      igraphics::IBoundsList dirty;
      if (ui->CollectDirtyRegions(dirty))
        ui->PaintRegions(dirty);
    }
    plugin.CloseEditorView();
  }
  stop = true;
  host.join();
  EXPECT_GT(restores.load(), 0);

  // With the threads done, a restore shows on the next tick.
  plugin.OpenEditorView(nullptr);
  plugin.ArrangeEditor(plugin.GetUI());
  plugin.OnTimer();
  plugin.LoadState(chunks[1], 0);
  plugin.OnStateRestored();
  plugin.OnTimer();
  const double fxLevel = plugin.GetParam(kFxLevel)->NormalisedValue();
  bool seen = false;
  plugin.GetUI()->VisitControlsOfParam(kFxLevel,
                                       [&](igraphics::IControl& c)
                                       {
                                         seen = true;
                                         EXPECT_DOUBLE_EQ(c.SlotValue(), fxLevel);
                                       });
  EXPECT_TRUE(seen);
  plugin.CloseEditorView();
}
} // namespace
} // namespace orvane
