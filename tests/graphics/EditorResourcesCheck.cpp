// The editor's own bitmaps and font, embedded the way the plug-in's resource section holds them,
// looked up and loaded through a context.
#include "EditorResources.h"
#include "RecordingGraphics.h"

#include <gtest/gtest.h>

namespace orvane::test
{
namespace
{

// Each test installs the embedded resource set as the default store in SetUp and removes it in
// TearDown. Any context built in between therefore resolves file names against those resources,
// and later tests do not inherit the store.
class EditorResourcesTest : public ::testing::Test
{
protected:
  void SetUp() override { IResourceStore::SetDefault(&EditorResources()); }
  void TearDown() override { IResourceStore::SetDefault(nullptr); }
  // One delegate is shared by every RecordingGraphics the test builds.
  iplug::IGEditorDelegate mDelegate{0};
};

TEST_F(EditorResourcesTest, EveryBitmapResolvesAtBothScalesWithItsSize)
{
  struct Case
  {
    const char* file;
    const char* resource;
    int w, h, frames;
  };
  // Each case pairs the file name given to the loader with the upper-case resource name the
  // context must decode. It also gives the bitmap's size in points at scale 1 and its frame count.
  const Case cases[] = {
      {"bg.png", "BG", 650, 250, 1},
      {"led-red.png", "LED-RED", 22, 48, 2},
      {"led-grn.png", "LED-GRN", 22, 48, 2},
      {"knobstack.png", "KNOBSTACK", 61, 10200, 136},
      {"numbers.png", "NUMBERS", 8, 120, 10},
      {"button.png", "BUTTON", 32, 90, 2},
      {"no-of-res-buttons.png", "NO-OF-RES-BUTTONS", 96, 180, 4},
      {"freq-bar.png", "FREQ-BAR", 148, 22, 1},
      {"glow.png", "GLOW", 30, 70, 1},
  };
  // A fresh context is built per scale, so each scale's lookups start from an empty decode log.
  for (const int scale : {1, 2})
  {
    RecordingGraphics g(mDelegate, 650, 250);
    for (const auto& c : cases)
    {
      const IFramedBitmap bitmap = g.LoadFramedBitmap(c.file, c.frames, false, scale);
      ASSERT_TRUE(bitmap.IsValid()) << c.file;
      const std::string expected = std::string("\"") + c.resource + (scale == 2 ? "@2X" : "") + ".PNG\"";
      EXPECT_EQ(g.mDecodedNames.back(), expected);
      // The decoded bitmap is measured in pixels and the framed bitmap in points. At scale 2, BG
      // is 1300x500 pixels while W() and H() stay 650 and 250.
      EXPECT_EQ(bitmap.GetAPIBitmap()->Width(), c.w * scale) << c.file;
      EXPECT_EQ(bitmap.GetAPIBitmap()->Height(), c.h * scale) << c.file;
      EXPECT_EQ(bitmap.W(), c.w) << c.file;
      EXPECT_EQ(bitmap.H(), c.h) << c.file;
    }
  }
}

// No triple-size file is embedded, so at scale 3 only the @2X file is decoded and then redrawn.
// The result is 61 * 3 = 183 pixels wide, and each frame is 10200 / 136 = 75 points high.
TEST_F(EditorResourcesTest, KnobStackAtScaleThreeIsRedrawnFromTheDoubleSizeFile)
{
  RecordingGraphics g(mDelegate, 650, 250);
  const IFramedBitmap knob = g.LoadFramedBitmap("knobstack.png", 136, false, 3);
  ASSERT_TRUE(knob.IsValid());
  EXPECT_EQ(g.mDecodedNames, std::vector<std::string>{"\"KNOBSTACK@2X.PNG\""});
  EXPECT_EQ(knob.GetAPIBitmap()->Width(), 183);
  EXPECT_EQ(knob.W(), 61);
  EXPECT_EQ(knob.FrameHeight(), 75);
}

TEST_F(EditorResourcesTest, TheFontLoadsByFileName)
{
  RecordingGraphics g(mDelegate, 650, 250);
  // The font is looked up by resource name and file name, and the last log entry shows the family
  // "Roboto" handed to the backend.
  EXPECT_TRUE(g.LoadTypeface("Roboto-Regular", "Roboto-Regular.ttf"));
  EXPECT_EQ(g.mLog.back(), "LoadAPIFont Roboto-Regular Roboto");
  EXPECT_TRUE(g.AddBackdrop("bg.png"));
}

} // namespace
} // namespace orvane::test
