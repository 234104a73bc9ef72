// The plug-in's real editor in a real host window under wine64: what the window shows equals
// the headless picture of the same editor, a real drag on a knob changes its parameter and
// only its part of the window, and opening and closing it leaves nothing behind. The pictures
// and the font are in this program's resources, as they are in the plug-in's.
#include "TestEditor.h"
#include "WinTestHost.h"

#include "editor/OrvaneEditor.h"
#include "effect/Orvane.h"
#include "graphics/IKnobControlBase.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "graphics/windows/IGraphicsWin.h"
#include "graphics/windows/Win32ResourceStore.h"

#include "ResidentMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace igraphics::test
{
namespace
{

void ModuleAnchor() {}

void* ThisModule()
{
  return Win32ResourceStore::ModuleOfAddress(reinterpret_cast<const void*>(&ModuleAnchor));
}

IGraphics* MakeWindowsEditor(orvane::Orvane& plugin)
{
  auto* g = new IGraphicsWin(plugin, orvane::kEditorWidth, orvane::kEditorHeight, orvane::kEditorFps, 1.f);
  g->SetModuleHandle(ThisModule());
  return g;
}

class EditorTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { orvane::InstallOrvaneEditorWith(&MakeWindowsEditor); }

  HWND Open()
  {
    mHost = std::make_unique<HostWindow>(1400, 600, false, 0, 0);
    auto* view = static_cast<HWND>(mPlugin.OpenEditorView(mHost->Parent()));
    if (view)
      PumpFor(300); // the first frames
    return view;
  }
  void TearDown() override
  {
    mPlugin.CloseEditorView();
    mHost.reset();
  }
  IGraphicsWin* UI() const { return static_cast<IGraphicsWin*>(mPlugin.GetUI()); }

  orvane::Orvane mPlugin;
  std::unique_ptr<HostWindow> mHost;
};

Pixels Headless(float screenScale)
{
  static Win32ResourceStore sStore(ThisModule());
  orvane::Orvane plugin;
  IGraphicsHeadless g(plugin, orvane::kEditorWidth, orvane::kEditorHeight, orvane::kEditorFps, 1.f);
  g.SetResourceStore(&sStore);
  g.StoreMonitorScale(screenScale);
  orvane::LayoutOrvaneEditor(plugin, g);
  // What opening the editor does: every control shows its parameter's value.
  for (int i = 0; i < plugin.NParams(); ++i)
  {
    const double value = plugin.GetParam(i)->NormalisedValue();
    g.VisitControlsOfParam(i,
                           [&](IControl& c)
                           {
                             for (int slot = 0; slot < c.SlotCount(); ++slot)
                               if (c.ParamOfSlot(slot) == i)
                                 c.ApplyHostValue(value, slot);
                           });
  }
  g.PaintAll();
  return PixelsOf(g.PixelBuffer());
}

// ORVANE_EXPECT_DPI names the DPI Wine was set to for this run (96 unless set).
TEST_F(EditorTest, WindowShowsTheHeadlessSnapshotPixelForPixel)
{
  const char* env = std::getenv("ORVANE_EXPECT_DPI");
  const float scale = IGraphicsWin::ScaleForDpi(env ? static_cast<UINT>(std::atoi(env)) : 96);
  HWND w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(UI()->ScreenScale(), scale);
  const Pixels shown = ReadWindowPixels(w);
  const Pixels expected = Headless(scale);
  ASSERT_EQ(shown.w, expected.w);
  ASSERT_EQ(shown.h, expected.h);
  int differences = 0;
  for (std::size_t i = 0; i < shown.px.size(); ++i)
    differences += shown.px[i] != expected.px[i];
  EXPECT_EQ(differences, 0);
}

TEST_F(EditorTest, ARealDragOnAKnobChangesItsParameterAndOnlyItsPartOfTheWindow)
{
  HWND w = Open();
  ASSERT_NE(w, nullptr);
  IControl* knob = nullptr;
  UI()->VisitListedControls(
      [&](IControl& c)
      {
        if (!knob && dynamic_cast<IKnobControlBase*>(&c) && c.ParamOfSlot(0) >= 0)
          knob = &c;
      });
  ASSERT_NE(knob, nullptr) << "the editor has a knob";
  const int param = knob->ParamOfSlot(0);
  const double before = mPlugin.GetParam(param)->CurrentValue();
  const Pixels shownBefore = ReadWindowPixels(w);

  // The knob's region: every control showing that parameter, padded and rounded out to pixels.
  const float p = UI()->PixelScale();
  IBounds region;
  UI()->VisitControlsOfParam(param,
                             [&](IControl& c) { region = region.Empty() ? c.GetRECT() : region.Union(c.GetRECT()); });
  region = region.GetPadded(IGraphics::kPaintPadding);
  const RECT pixels{static_cast<LONG>(std::floor(region.L * p)), static_cast<LONG>(std::floor(region.T * p)),
                    static_cast<LONG>(std::ceil(region.R * p)), static_cast<LONG>(std::ceil(region.B * p))};

  const IBounds& r = knob->GetRECT();
  POINT press{static_cast<LONG>(r.MW() * p), static_cast<LONG>(r.MH() * p)};
  ClientToScreen(w, &press);
  MouseInput(MOUSEEVENTF_MOVE, press);
  PumpFor(60);
  MouseInput(MOUSEEVENTF_LEFTDOWN);
  PumpFor(60);
  for (int i = 1; i <= 5; ++i)
  {
    MouseInput(MOUSEEVENTF_MOVE, {press.x, press.y - 8 * i});
    PumpFor(40);
  }
  MouseInput(MOUSEEVENTF_LEFTUP);
  PumpFor(300);

  EXPECT_NE(mPlugin.GetParam(param)->CurrentValue(), before) << "the drag turned the knob";
  const Pixels shownAfter = ReadWindowPixels(w);
  int inside = 0, outside = 0;
  for (int y = 0; y < shownAfter.h; ++y)
    for (int x = 0; x < shownAfter.w; ++x)
      if (shownAfter.At(x, y) != shownBefore.At(x, y))
      {
        const bool in = x >= pixels.left && x < pixels.right && y >= pixels.top && y < pixels.bottom;
        (in ? inside : outside) += 1;
      }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

// Resident memory, too: each opening once kept about 300 KiB (a fresh private registration of
// the editor's font, which Wine never removes), some 29 MiB over these cycles.
TEST_F(EditorTest, HundredOpenCloseCyclesLeaveNothingBehind)
{
  constexpr long long kResidentSlackBytes = 1 << 20;
  HostWindow host(1400, 600, false, 0, 0);
  auto cycle = [&]
  {
    ASSERT_NE(mPlugin.OpenEditorView(host.Parent()), nullptr);
    PumpFor(20);
    mPlugin.CloseEditorView();
    PumpFor(5);
  };
  cycle(); // loads what stays loaded
  const ProcessCounts before = CountsNow();
  const long long residentBefore = orvane::test::ResidentBytes();
  for (int i = 0; i < 100; ++i)
    cycle();
  PumpFor(100);
  const ProcessCounts after = CountsNow();
  const long long grown = orvane::test::ResidentBytes() - residentBefore;
  WNDCLASSW wc;
  EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), IGraphicsWin::kWindowClassName, &wc));
  EXPECT_EQ(after.threads, before.threads);
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_EQ(after.gdiObjects, before.gdiObjects);
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_LT(grown, kResidentSlackBytes) << "resident memory grew by " << grown / 1024 << " KiB";
}

} // namespace
} // namespace igraphics::test
