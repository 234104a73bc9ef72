/*
 * Tests how graphics resources are named, found, loaded and shared between editors. SharedCache is
 * tested on its own for keys, lookups and retain counting. ScaledResourceName and ScaleSearchOrder
 * are tested for the names and scale orders a lookup tries, and both the fixture store and
 * MapStore are tested for case-insensitive lookups, file paths and scaled fallback. BitmapLoadTest
 * loads bitmaps and typefaces through RecordingGraphics with the fixture store as default. It
 * checks which file was decoded, the pixel size reached, redraws at scales that have no file, and
 * that cached bitmaps outlive one context while the last one to close empties the cache.
 */
#include "GraphicsTestResources.h"
#include "RecordingGraphics.h"
#include "TestFontBytes.h"
#include "graphics/EmbeddedResourceStore.h"
#include "graphics/IVectorStyle.h"
#include "graphics/SharedCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace orvane::test
{
namespace
{

TEST(SharedCacheTest, KeysAreFnv1aOfNameAndScale)
{
  EXPECT_EQ(SharedCache<int>::Hash("bg.png", 2.0), 0xd4ef103a4c85d8eeull); // of "bg.png-2.0x"
  // The same name at another scale gives another key, so each scale is cached separately.
  EXPECT_EQ(SharedCache<int>::Hash("bg.png", 1.0), 0x6a41e454d8026611ull);
  EXPECT_EQ(SharedCache<int>::Hash("", 1.0), 0xcac6a695f1c40a3full);
}

TEST(SharedCacheTest, FindsByExactScaleAndNameAndEmptiesOnLastRelease)
{
  SharedCache<int> cache;
  // Two retains stand for two open contexts; entries survive until both have released.
  cache.Retain();
  cache.Retain();
  int* two = cache.Add(std::make_unique<int>(2), "knob.png", 2.0);
  cache.Add(std::make_unique<int>(1), "knob.png", 1.0);
  cache.Add(std::make_unique<int>(3), "knob.png", 2.0); // appended, not replacing
  // With two entries under one key, Find returns the earlier one.
  EXPECT_EQ(cache.Find("knob.png", 2.0), two);
  EXPECT_EQ(*cache.Find("knob.png", 1.0), 1);
  // Scales must match exactly, and names are compared case-sensitively.
  EXPECT_EQ(cache.Find("knob.png", 2.05), nullptr);
  EXPECT_EQ(cache.Find("KNOB.png", 2.0), nullptr);
  // Remove takes out only the entry holding that pointer, which uncovers the later entry under the
  // same key. A second Remove of the same pointer reports false.
  EXPECT_TRUE(cache.Remove(two));
  EXPECT_EQ(*cache.Find("knob.png", 2.0), 3);
  EXPECT_FALSE(cache.Remove(two));

  cache.Release();
  // The first release leaves the entries because one holder remains.
  EXPECT_EQ(cache.Size(), 2u);
  cache.Release();
  EXPECT_EQ(cache.Size(), 0u);
  cache.Release(); // no underflow
  EXPECT_EQ(cache.RetainCount(), 0);
}

TEST(ResourceNamesTest, ScaledNamesAndSearchOrders)
{
  // "@2x" goes before the last extension of the final path component. Dots in a directory, after
  // either kind of slash, are not extensions, and "a.b.png" splits only at its last dot. Scale 1
  // leaves names unchanged.
  const std::pair<const char*, const char*> names[] = {
      {"knobstack.png", "knobstack@2x.png"}, {"plain", "plain@2x"},     {"dir.v1/plain", "dir.v1/plain@2x"},
      {"dir.v1\\plain", "dir.v1\\plain@2x"}, {"a.b.png", "a.b@2x.png"},
  };
  for (const auto& [name, scaled] : names)
  {
    EXPECT_EQ(ScaledResourceName(name, 2), scaled);
    EXPECT_EQ(ScaledResourceName(name, 1), name);
  }
  // The order is the target first, then the rest of 3, 2, 1 from high to low. A target of 0 yields
  // no scales.
  EXPECT_EQ(ScaleSearchOrder(1), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(ScaleSearchOrder(2), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(ScaleSearchOrder(3), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(ScaleSearchOrder(4), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_TRUE(ScaleSearchOrder(0).empty());
}

// A store over a map, for names the fixture files cannot have.
class MapStore : public IResourceStore
{
public:
  // Keys are (type, name) in the fixture's stored form: upper case, with the name in quotes.
  std::map<std::pair<std::string, std::string>, std::vector<std::uint8_t>> mItems;
  // The counter is mutable because ReadStored is const. Every read counts, including misses.
  mutable int mReads = 0;
  void VisitNames(std::string_view type, const std::function<bool(const std::string&)>& f) const override
  {
    // Names of the requested type are visited in key order until the callback returns false.
    for (const auto& [key, bytes] : mItems)
      if (key.first == type && !f(key.second))
        return;
  }
  std::span<const std::uint8_t> ReadStored(std::string_view name, std::string_view type) const override
  {
    ++mReads;
    const auto it = mItems.find({std::string(type), std::string(name)});
    // The span views the map's vector, so it is valid only while that entry stays in mItems.
    return it == mItems.end() ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(it->second);
  }
};

TEST(ResourceStoreTest, NamesMatchInAnyCase)
{
  const IResourceStore& store = GraphicsTestResources();
  struct Case
  {
    const char* name;
    const char* type;
    EResourceLocation location;
    const char* found;
  };
  // Name and type match in any case, and the found name comes back in its stored quoted upper-case
  // form. A wrong type, a missing extension or an empty name are all not found.
  const Case cases[] = {
      {"knob.png", "png", kStoredResource, "\"KNOB.PNG\""},
      {"Bg.PNG", "PNG", kStoredResource, "\"BG.PNG\""},
      {"BG@2x.png", "Png", kStoredResource, "\"BG@2X.PNG\""},
      {"test-regular.TTF", "ttf", kStoredResource, "\"TEST-REGULAR.TTF\""},
      {"knob.png", "ttf", kNotFound, ""}, // wrong type
      {"knob", "png", kNotFound, ""},
      {"", "png", kNotFound, ""},
  };
  for (const auto& c : cases)
  {
    std::string found;
    EXPECT_EQ(store.FindResourceByFileName(c.name, c.type, found), c.location) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
  }
  // A resource of under 8 bytes counts as missing.
  std::string tiny;
  ASSERT_EQ(store.FindResourceByFileName("tiny.png", "png", tiny), kStoredResource);
  EXPECT_TRUE(store.ReadModuleResource(tiny, "png").empty());
  EXPECT_TRUE(store.ReadResourceOrFile("tiny.png", "png").empty());
  // Embedded bytes come back whole.
  EXPECT_EQ(store.ReadResourceOrFile("KNOB.PNG", "PNG").size(), store.ReadModuleResource("\"knob.png\"", "png").size());
  EXPECT_GT(store.ReadResourceOrFile("knob.png", "png").size(), 24u);
}

TEST(ResourceStoreTest, AnExistingFilePathIsFoundAsAPath)
{
  const auto path = std::filesystem::temp_directory_path() / "orvane-gfx-resource-test.bin";
  {
    std::ofstream out(path, std::ios::binary);
    out << "0123456789";
  }
  const IResourceStore& store = GraphicsTestResources();
  std::string found;
  // A real file path is found as kAbsolutePath, with the path itself as the found name. After
  // removal, the same lookup is not found, so the disk is checked on each call.
  EXPECT_EQ(store.FindResourceByFileName(path.string(), "bin", found), kAbsolutePath);
  EXPECT_EQ(found, path.string());
  EXPECT_EQ(store.ReadResourceOrFile(path.string(), "bin").size(), 10u);
  std::filesystem::remove(path);
  EXPECT_EQ(store.FindResourceByFileName(path.string(), "bin", found), kNotFound);
}

TEST(ResourceStoreTest, ScaledSearchFallsBackInOrder)
{
  MapStore store;
  const std::vector<std::uint8_t> bytes(16, 1);
  store.mItems[{"PNG", "\"ONLY2X@2X.PNG\""}] = bytes;
  store.mItems[{"PNG", "\"BOTH.PNG\""}] = bytes;
  store.mItems[{"PNG", "\"BOTH@3X.PNG\""}] = bytes;
  store.mItems[{"", "\"PLAIN@2X\""}] = bytes;
  struct Case
  {
    const char* name;
    const char* type;
    int target;
    const char* found;
    int source;
  };
  // Each lookup follows ScaleSearchOrder. only2x at target 1 tries 1, 3, 2 and stops at 2. both at
  // target 2 tries 2 and then 3, which exists, so the @3x file wins over the plain one. An empty
  // type matches a name without extension. A miss leaves found empty and source at 0.
  const Case cases[] = {
      {"only2x.png", "png", 1, "\"ONLY2X@2X.PNG\"", 2},
      {"only2x.png", "png", 3, "\"ONLY2X@2X.PNG\"", 2},
      {"both.png", "png", 1, "\"BOTH.PNG\"", 1},
      {"both.png", "png", 2, "\"BOTH@3X.PNG\"", 3},
      {"plain", "", 2, "\"PLAIN@2X\"", 2},
      {"missing.png", "png", 2, "", 0},
  };
  for (const auto& c : cases)
  {
    std::string found;
    int source = 0;
    const EResourceLocation loc = store.FindScaledImage(c.name, c.type, found, c.target, source);
    EXPECT_EQ(loc, *c.found ? kStoredResource : kNotFound) << c.name << " @" << c.target;
    EXPECT_EQ(found, c.found) << c.name << " @" << c.target;
    EXPECT_EQ(source, c.source) << c.name << " @" << c.target;
  }
}

class BitmapLoadTest : public ::testing::Test
{
protected:
  // Each test starts with the fixture store as default. TearDown clears it and checks that no
  // cache entries remain once every context of the test is gone.
  void SetUp() override { IResourceStore::SetDefault(&GraphicsTestResources()); }
  void TearDown() override
  {
    IResourceStore::SetDefault(nullptr);
    EXPECT_EQ(IGraphics::BitmapCache().Size(), 0u) << "the last context empties the cache";
  }
  iplug::IGEditorDelegate mDelegate{0};
};

TEST_F(BitmapLoadTest, PicksTheVariantForTheScale)
{
  struct Case
  {
    float screenScale;
    float drawScale;
    int targetScale;
    const char* decoded;
    int pixelWidth;
  };
  // A target scale of 0 lets the context choose from its screen and draw scales, and a nonzero
  // target forces that scale. knob.png is 10 by 40 at 1x with 4 frames, so each frame is 10 high.
  // The @2x file is 20 pixels wide, and its redraw at 3 is 30 wide.
  const Case cases[] = {
      {1.f, 1.f, 0, "\"KNOB.PNG\"", 10},
      {2.f, 1.f, 0, "\"KNOB@2X.PNG\"", 20},
      {1.f, 1.5f, 0, "\"KNOB@2X.PNG\"", 20},
      {1.f, 1.f, 2, "\"KNOB@2X.PNG\"", 20},
      // No "@3x": the "@2x" file is redrawn at 3.
      {1.f, 1.f, 3, "\"KNOB@2X.PNG\"", 30},
  };
  for (const auto& c : cases)
  {
    RecordingGraphics g(mDelegate, 100, 50, c.drawScale);
    g.StoreMonitorScale(c.screenScale);
    const IFramedBitmap bitmap = g.LoadFramedBitmap("knob.png", 4, false, c.targetScale);
    ASSERT_TRUE(bitmap.IsValid());
    EXPECT_EQ(g.mDecodedNames, std::vector<std::string>{c.decoded});
    EXPECT_EQ(bitmap.GetAPIBitmap()->Width(), c.pixelWidth);
    // Sizes in editor units do not depend on the scale.
    EXPECT_EQ(bitmap.W(), 10);
    EXPECT_EQ(bitmap.H(), 40);
    EXPECT_EQ(bitmap.FrameHeight(), 10);
    EXPECT_EQ(bitmap.ResourceName(), "knob.png");
  }
}

TEST_F(BitmapLoadTest, ARedrawnCopyIsCachedUnderItsScaleWithoutTheSource)
{
  RecordingGraphics g(mDelegate);
  // A translation is set before loading, so the test can check that the redraw restores the
  // backend transform.
  g.ShapeTransformTranslate(5, 7); // as if loaded while a control paints
  const IFramedBitmap three = g.LoadFramedBitmap("knob.png", 1, false, 3);
  ASSERT_TRUE(three.IsValid());
  EXPECT_EQ(three.Scale(), 3.f);
  EXPECT_EQ(IGraphics::BitmapCache().Find("knob.png", 3.0), three.GetAPIBitmap());
  // Only the redrawn copy is cached; the @2x source used for the redraw is not kept.
  EXPECT_EQ(IGraphics::BitmapCache().Find("knob.png", 2.0), nullptr);
  EXPECT_EQ(IGraphics::BitmapCache().Size(), 1u);
  // The redraw went through a layer: the bitmap drawn at the origin at its own size.
  EXPECT_NE(std::find(g.mLog.begin(), g.mLog.end(), "Blit  0,0,10,40 src 0,0 w1"), g.mLog.end());
  EXPECT_EQ(g.mLastTransform, IMatrix::Translation(5, 7)) << "the backend is back on the context's transform";

  g.mDecodes = 0;
  // A second load at 3 comes from the cache, so nothing is decoded.
  EXPECT_EQ(g.LoadFramedBitmap("knob.png", 1, false, 3).GetAPIBitmap(), three.GetAPIBitmap());
  EXPECT_EQ(g.mDecodes, 0);
  EXPECT_EQ(g.ZoomFactor(), 1.f) << "scales are restored after a redraw";
  EXPECT_EQ(g.ScreenScale(), 1.f);
}

TEST_F(BitmapLoadTest, WithoutLayersTheSourceScaleServes)
{
  RecordingGraphics g(mDelegate);
  g.mLayersAvailable = false;
  // With no layer to redraw into, the @2x source is returned as it is, and its size in editor
  // units is still 10.
  const IFramedBitmap bitmap = g.LoadFramedBitmap("knob.png", 1, false, 3);
  ASSERT_TRUE(bitmap.IsValid());
  EXPECT_EQ(bitmap.Scale(), 2.f);
  EXPECT_EQ(bitmap.W(), 10);
}

TEST_F(BitmapLoadTest, ASecondContextReusesEveryDecodedBitmap)
{
  const char* names[] = {"knob.png", "bg.png", "only2x.png"};
  auto first = std::make_unique<RecordingGraphics>(mDelegate);
  for (const char* name : names)
    ASSERT_TRUE(first->LoadFramedBitmap(name).IsValid()) << name;
  // One decode per name. The second context finds all three in the shared cache.
  EXPECT_EQ(first->mDecodes, 3);

  RecordingGraphics second(mDelegate);
  for (const char* name : names)
    EXPECT_TRUE(second.LoadFramedBitmap(name).IsValid()) << name;
  EXPECT_EQ(second.mDecodes, 0);

  // Closing the first keeps the cache for the second.
  first.reset();
  EXPECT_EQ(IGraphics::BitmapCache().Size(), 3u);
  EXPECT_TRUE(second.LoadFramedBitmap("bg.png").IsValid());
  EXPECT_EQ(second.mDecodes, 0);
}

TEST_F(BitmapLoadTest, FailuresGiveAnEmptyRecord)
{
  RecordingGraphics g(mDelegate);
  // The names cover a missing file, an extension the backend rejects, a resource under 8 bytes, an
  // empty name and a name without extension. No failure adds a cache entry.
  const char* names[] = {"missing.png", "knob.gif", "tiny.png", "", "knob"};
  for (const char* name : names)
  {
    const IFramedBitmap bitmap = g.LoadFramedBitmap(name);
    EXPECT_FALSE(bitmap.IsValid()) << name;
    EXPECT_EQ(bitmap.W(), 0) << name;
  }
  EXPECT_FALSE(g.LoadFramedBitmap(nullptr).IsValid());
  EXPECT_EQ(IGraphics::BitmapCache().Size(), 0u);
}

TEST_F(BitmapLoadTest, BitmapsFromMemoryAreTakenAsScaleOne)
{
  RecordingGraphics g(mDelegate);
  const auto bytes = GraphicsTestResources().ReadResourceOrFile("bg.png", "png");
  const IFramedBitmap one = g.LoadFramedBitmap("mem.png", bytes.data(), static_cast<int>(bytes.size()), 1, false, 1);
  ASSERT_TRUE(one.IsValid());
  // bg.png is 65 pixels wide, and bytes from memory are taken as 1x, so the width is 65 units.
  EXPECT_EQ(one.W(), 65);
  // At 2 the cached scale-1 copy is redrawn; nothing is decoded again.
  const IFramedBitmap two = g.LoadFramedBitmap("mem.png", bytes.data(), static_cast<int>(bytes.size()), 1, false, 2);
  ASSERT_TRUE(two.IsValid());
  EXPECT_EQ(two.Scale(), 2.f);
  EXPECT_EQ(g.mDecodes, 1);
  // Four bytes of data cannot make a valid bitmap.
  EXPECT_FALSE(g.LoadFramedBitmap("bad.png", "nope", 4).IsValid());
}

TEST_F(BitmapLoadTest, AddBackdropPutsTheBitmapFirst)
{
  // The context is sized 65 by 25 so the backdrop exactly covers it.
  RecordingGraphics g(mDelegate, 65, 25);
  g.AddControl(new LoggingControl({0, 0, 5, 5}, "a"));
  IControl* backdrop = g.AddBackdrop("bg.png");
  ASSERT_NE(backdrop, nullptr);
  // The backdrop is inserted at index 0 even though a control was added first, so it is drawn
  // beneath everything. A missing file adds nothing.
  EXPECT_EQ(g.ControlAt(0), backdrop);
  EXPECT_EQ(backdrop->GetRECT(), IBounds(0, 0, 65, 25));
  EXPECT_EQ(g.AddBackdrop("missing.png"), nullptr);
  EXPECT_EQ(g.NControls(), 2);

  IBoundsList all;
  all.Add(g.GetBounds());
  g.ClearLog();
  // Painting the whole area blits bg.png over the full context.
  g.PaintRegions(all);
  EXPECT_NE(std::find(g.mLog.begin(), g.mLog.end(), "Blit bg.png 0,0,65,25 src 0,0 w1"), g.mLog.end());
}

TEST_F(BitmapLoadTest, TypefacesComeFromTheStore)
{
  RecordingGraphics g(mDelegate);
  EXPECT_TRUE(g.LoadTypeface("Test-Regular", "Test-Regular.ttf"));
  EXPECT_EQ(g.mLog.back(), "LoadAPIFont Test-Regular Orvane Test");
  EXPECT_FALSE(g.LoadTypeface("Missing", "missing.ttf"));
  EXPECT_FALSE(g.LoadTypeface("Installed", "Arial", kStyleNormal)) << "no installed fonts by default";
}

// A font is read once per process: later editors (also after every editor closed) make it
// from the kept bytes, so a font whose file has gone since still loads under its known id.
TEST_F(BitmapLoadTest, ATypefaceIsReadOnceAndStaysLoadableUnderItsId)
{
  MapStore store;
  store.mItems[{"TTF", "\"KEPT-REGULAR.TTF\""}] = BuildSfnt(TestFontLayout{});
  {
    RecordingGraphics first(mDelegate);
    first.SetResourceStore(&store);
    ASSERT_TRUE(first.LoadTypeface("Kept-Regular", "Kept-Regular.ttf"));
    EXPECT_EQ(first.mLog.back(), "LoadAPIFont Kept-Regular Orvane Test");
  }
  // Reads are counted after the first load. The store is then emptied, so later loads can only
  // succeed from the bytes kept by the process.
  const int reads = store.mReads;
  store.mItems.clear();
  for (int editor = 0; editor < 2; ++editor)
  {
    RecordingGraphics later(mDelegate);
    later.SetResourceStore(&store);
    ASSERT_TRUE(later.LoadTypeface("Kept-Regular", "Kept-Regular.ttf")) << editor;
    EXPECT_EQ(later.mLog.back(), "LoadAPIFont Kept-Regular Orvane Test");
  }
  // Later editors never read from the store.
  EXPECT_EQ(store.mReads, reads);
  RecordingGraphics other(mDelegate);
  other.SetResourceStore(&store);
  // The kept bytes are found by the typeface id, not by file name, so a new id with a file that is
  // gone fails.
  EXPECT_FALSE(other.LoadTypeface("Never-Loaded", "Kept-Regular.ttf"));
}

TEST(DefaultStylesTest, TextStylesAndColourSet)
{
  struct Case
  {
    const ITextStyle& style;
    float size;
    int valign;
  };
  // All three styles use the same font, colours and centred alignment, and differ only in size and
  // vertical alignment.
  const Case cases[] = {{kDefaultTextStyle, 14.f, kVAlignMiddle},
                        {kLabelTextStyle, 19.f, kVAlignTop},
                        {kValueTextStyle, 14.f, kVAlignBottom}};
  for (const auto& c : cases)
  {
    EXPECT_STREQ(c.style.mFont, "Roboto-Regular");
    EXPECT_EQ(c.style.mSize, c.size);
    EXPECT_EQ(c.style.mAlign, kAlignCenter);
    EXPECT_EQ(c.style.mVAlign, c.valign);
    EXPECT_EQ(c.style.mFGColor, kColorBlack);
    EXPECT_EQ(c.style.mTextEntryBGColor, kColorWhite);
    EXPECT_EQ(c.style.mTextEntryFGColor, kColorBlack);
  }
  EXPECT_EQ(kDefaultColorSet.Get(kFG), IRgba(255, 200, 200, 200));
  EXPECT_EQ(kDefaultColorSet.Get(kSH), IRgba(60, 0, 0, 0));
  EXPECT_EQ(kDefaultColorSet.Get(kX3), kColorBlue);
  ITextStyle longName;
  longName.SetFont(std::string(100, 'x').c_str());
  // A font name of 100 characters is kept as its first 63.
  EXPECT_EQ(std::string(longName.mFont).size(), 63u);
}

} // namespace
} // namespace orvane::test
