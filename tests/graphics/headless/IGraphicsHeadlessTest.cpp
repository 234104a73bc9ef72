#include "graphics/headless/IGraphicsHeadless.h"
#include "IPlug/IGEditorDelegate.h"
#include "graphics/backend/CairoImageDecoder.h"
#include "graphics/headless/DemoScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace igraphics::test
{
namespace
{

std::vector<uint8_t> ReadAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool LoadRoboto(IGraphics& g)
{
  return g.LoadTypeface("Roboto-Regular", ORVANE_TEST_FONT);
}

TEST(IGraphicsHeadless, PlatformServicesReportThemselvesUnavailable)
{
  iplug::IGEditorDelegate delegate(0);
  IGraphicsHeadless g(delegate, 100, 50);
  EXPECT_EQ(g.OpenWindow(nullptr), nullptr);
  EXPECT_FALSE(g.WindowIsOpen());
  EXPECT_EQ(g.ShowMessageBox("text", "title", kMsgBoxOK), kMsgBoxNoResult);
  std::string text = "kept?";
  EXPECT_FALSE(g.GetTextFromClipboard(text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(g.SetTextInClipboard("x"));
  EXPECT_FALSE(g.OpenURL("https://example.invalid"));
  std::string file, path;
  EXPECT_FALSE(g.PromptForFile(file, path));
  EXPECT_EQ(g.MonitorScale(), 1.f);
  g.StoreMonitorScale(2.f);
  EXPECT_EQ(g.MonitorScale(), 2.f);
}

TEST(IGraphicsHeadless, WritesItsPixelsAsAPNG)
{
  iplug::IGEditorDelegate delegate(0);
  IGraphicsHeadless g(delegate, 30, 20);
  const std::string path = ::testing::TempDir() + "orvane-headless-write.png";
  EXPECT_FALSE(g.WritePNG(path)) << "no surface yet";
  g.OnSurfaceCreated();
  g.ShapeTransformReset(true);
  g.ClipTo(g.GetBounds());
  g.PaintRect(IRgba(255, 10, 200, 30), IBounds(0, 0, 10, 20));
  g.PaintRect(IRgba(128, 255, 255, 255), IBounds(10, 0, 20, 20));
  ASSERT_TRUE(g.WritePNG(path));
  EXPECT_FALSE(g.WritePNG("/no/such/folder/x.png"));

  const std::vector<uint8_t> png = ReadAll(path);
  std::filesystem::remove(path);
  cairo_surface_t* s = DecodeImage(png.data(), png.size());
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(cairo_image_surface_get_width(s), 30);
  for (int x : {5, 15, 25})
  {
    const uint32_t decoded = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s))[x];
    EXPECT_EQ(decoded, g.PixelBuffer().PixelAt(x, 0)) << "x " << x;
  }
  cairo_surface_destroy(s);
}

// The demo scene drawn whole at zoom 1 and 2: every layer of it shows where it belongs. The
// PNGs stay in the test's temporary folder for a look.
TEST(IGraphicsHeadless, DemoSceneDrawsEveryPart)
{
  for (int scale : {1, 2})
  {
    iplug::IGEditorDelegate delegate(0);
    IGraphicsHeadless g(delegate, DemoScene::kWidth, DemoScene::kHeight, 0, float(scale));
    ASSERT_TRUE(LoadRoboto(g));
    DemoScene scene(scale);
    scene.Attach(g);
    g.PaintAll();
    ASSERT_TRUE(g.WritePNG(::testing::TempDir() + "orvane-demo-scene@" + std::to_string(scale) + "x.png"));
    auto at = [&](float x, float y) { return g.PixelBuffer().PixelAt(int(x * scale), int(y * scale)); };
    // Backdrop: opaque and dark.
    EXPECT_EQ(at(640, 5) >> 24, 255u);
    EXPECT_LT(at(640, 5) & 0xff, 70u);
    // Knob 0's centre: the light body.
    const IBounds k = scene.KnobBounds(0);
    EXPECT_GT(at(k.MW() - 5, k.MH() - 6) & 0xff, 120u);
    // Some label ink in the first label cell (light text on the dark backdrop).
    uint32_t brightest = 0;
    for (int y = 8; y < 30; ++y)
      for (int x = 5; x < 69; ++x)
        brightest = std::max(brightest, at(float(x), float(y)) & 0xff);
    EXPECT_GT(brightest, 150u);
  }
}

// A repaint of some regions redraws inside them (to whole pixels) and nothing outside.
TEST(IGraphicsHeadless, RegionRepaintsStayInsideTheirRegions)
{
  iplug::IGEditorDelegate delegate(0);
  IGraphicsHeadless g(delegate, DemoScene::kWidth, DemoScene::kHeight, 0, 1.f);
  g.StoreMonitorScale(2.f);
  DemoScene scene(2);
  scene.Attach(g);
  g.PaintAll();
  // Paint the whole window over, as stale content.
  g.ShapeTransformReset(true);
  g.ClipTo(g.GetBounds());
  g.PaintRect(kColorRed, g.GetBounds());

  IBoundsList regions;
  regions.Add(scene.KnobBounds(0));
  regions.Add(scene.KnobBounds(25));
  g.PaintRegions(regions);
  auto isRed = [&](float x, float y) { return g.PixelBuffer().PixelAt(int(x * 2), int(y * 2)) == 0xffff0000u; };
  for (int i : {0, 25})
  {
    const IBounds k = scene.KnobBounds(i);
    EXPECT_FALSE(isRed(k.MW(), k.MH())) << "knob " << i;
    EXPECT_FALSE(isRed(k.L + 0.25f, k.T + 0.25f)) << "knob " << i;
    EXPECT_FALSE(isRed(k.R - 0.25f, k.B - 0.25f)) << "knob " << i;
    // Beyond the region and its pixel alignment: still the stale red.
    EXPECT_TRUE(isRed(k.L - 2.f, k.MH())) << "knob " << i;
    EXPECT_TRUE(isRed(k.R + 2.f, k.MH())) << "knob " << i;
  }
  EXPECT_TRUE(isRed(scene.KnobBounds(1).MW(), scene.KnobBounds(1).MH()));
}

} // namespace
} // namespace igraphics::test
