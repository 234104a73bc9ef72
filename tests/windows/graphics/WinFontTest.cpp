#include "graphics/windows/WinFont.h"
#include "graphics/windows/Win32ResourceStore.h"

#include "TestFontBytes.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace igraphics
{
namespace
{

void ModuleAnchor() {}

class WinFontTest : public ::testing::Test
{
protected:
  void SetUp() override { WinFont::FontMemoryCache().Retain(); }
  void TearDown() override { WinFont::FontMemoryCache().Release(); }
  Win32ResourceStore mStore{Win32ResourceStore::ModuleOfAddress(reinterpret_cast<const void*>(&ModuleAnchor))};
};

TEST_F(WinFontTest, FontBytesFromAResourceBecomeAGdiFontWithItsData)
{
  PlatformFontPtr font = WinFont::Load("Probe", "orvaneprobe.ttf", mStore);
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->GetDescriptor(), nullptr);
  EXPECT_EQ(WinFont::FontMemoryCache().Find("Probe", 1.0) != nullptr, true);

  const auto data = font->GetFontData();
  ASSERT_TRUE(data->IsValid());
  EXPECT_EQ(data->Family(), "Orvane Probe");
  EXPECT_EQ(data->Style(), "Regular");
  EXPECT_EQ(data->UnitsPerEM(), 2048);

  // While it is added, GDI makes the face by its family name.
  EXPECT_NE(WinFont::LoadInstalled("Orvane Probe", 0, false), nullptr);
}

TEST_F(WinFontTest, InstalledFamiliesAreFoundByNameAndStyle)
{
  // The build machines have Roboto installed system-wide.
  PlatformFontPtr roboto = WinFont::LoadInstalled("Roboto", 0, true);
  ASSERT_NE(roboto, nullptr);
  const auto data = roboto->GetFontData();
  ASSERT_TRUE(data->IsValid());
  EXPECT_EQ(data->Family(), "Roboto");
  EXPECT_EQ(data->Style(), "Regular");
}

TEST_F(WinFontTest, UnusableBytesOrNamesGiveNoFont)
{
  const std::size_t cached = WinFont::FontMemoryCache().Size();
  EXPECT_EQ(WinFont::Load("Missing", "missing.ttf", mStore), nullptr);
  EXPECT_EQ(WinFont::Load("Tiny", "tiny.png", mStore), nullptr);
  const std::uint8_t junk[64] = {1, 2, 3};
  EXPECT_EQ(WinFont::LoadFromBytes("Junk", junk), nullptr);
  EXPECT_EQ(WinFont::FontMemoryCache().Size(), cached);
  // GDI substitutes another face for an unknown family: refused.
  EXPECT_EQ(WinFont::LoadInstalled("No Such Family Anywhere", 0, false), nullptr);
  EXPECT_EQ(WinFont::LoadInstalled("", 0, false), nullptr);
}

// Wine's RemoveFontMemResourceEx does nothing: bytes added afresh at every editor opening kept
// another copy of the font each time. Added bytes stay added past the last context instead,
// and the same bytes under the same id are not added again.
TEST_F(WinFontTest, FontBytesAreAddedOnceAndOutliveTheLastContext)
{
  ASSERT_NE(WinFont::Load("Probe", "OrvaneProbe.ttf", mStore), nullptr);
  const FontMemoryHandle* added = WinFont::FontMemoryCache().Find("Probe", 1.0);
  ASSERT_NE(added, nullptr);
  const std::size_t entries = WinFont::FontMemoryCache().Size();

  WinFont::FontMemoryCache().Release(); // the last editor closes
  EXPECT_EQ(WinFont::FontMemoryCache().Find("Probe", 1.0), added);
  WinFont::FontMemoryCache().Retain(); // the next one opens
  PlatformFontPtr again = WinFont::Load("Probe", "OrvaneProbe.ttf", mStore);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetFontData()->Family(), "Orvane Probe");
  EXPECT_EQ(WinFont::FontMemoryCache().Size(), entries);
  EXPECT_EQ(WinFont::FontMemoryCache().Find("Probe", 1.0), added);

  // Other bytes under the same id are added for themselves.
  const std::vector<std::uint8_t> other =
      orvane::test::RenameFont(mStore.ReadResourceOrFile("OrvaneProbe.ttf", "ttf"), "Orvane Probe Two");
  PlatformFontPtr second = WinFont::LoadFromBytes("Probe", other);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetFontData()->Family(), "Orvane Probe Two");
  EXPECT_EQ(WinFont::FontMemoryCache().Size(), entries + 1);
}

} // namespace
} // namespace igraphics
