/*
 * Checks FontFileInfo, which reads one face out of raw font bytes and reports whether it is valid,
 * its names, style flags and vertical metrics. Fonts are built in memory by BuildSfnt and
 * BuildCollection from TestFontLayout values. A default layout reads back as "Orvane Test"
 * "Regular" with 2048 units per em, 1900 ascender, -500 descender and 67 line gap. Single fonts,
 * collections of both versions and damaged input all go through the same constructor. Invalid
 * input must only turn IsValid false and never crash.
 */
#include "graphics/FontFileInfo.h"
#include "TestFontBytes.h"

#include <gtest/gtest.h>

namespace orvane::test
{
namespace
{

using igraphics::FontFileInfo;

TEST(FontFileInfoTest, ReadsNamesAndMetricsOfEachKind)
{
  TestFontLayout bold;
  // A macStyle of 1 sets the bold bit of the head table, which the IsBold check at the end relies
  // on.
  bold.macStyle = 1;
  bold.family = "Orvane Bold";
  bold.style = "Bold";
  TestFontLayout cff;
  cff.sfntTag = 0x4F54544F; // 'OTTO'
  cff.unitsPerEm = 1000;
  cff.ascender = 800;
  cff.descender = -200;

  // A collection whose face offset lies just below 4 GiB: read modulo 2^32 it would point the
  // table directory at byte 8, where a well-formed face's records follow from byte 24.
  std::vector<std::uint8_t> wrapping = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1};
  // The face is built to sit after the 12-byte collection header, which is then followed by the
  // face's own bytes.
  const auto face = BuildSfnt({}, wrapping.size());
  wrapping.insert(wrapping.end(), face.begin(), face.end());
  // Byte 12 is the first entry of the face-offset array, just after the tag, the version and a
  // face count of 1. Overwriting it leaves the face in the file but out of reach.
  PutBE32(wrapping, 12, 0xFFFFFFFC);

  struct Case
  {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int face;
    bool valid;
    const char* family;
    const char* style;
    int unitsPerEm;
  };
  // For invalid cases the names and units are placeholders that are never compared.
  const std::vector<Case> cases = {
      {"TrueType", BuildSfnt({}), 0, true, "Orvane Test", "Regular", 2048},
      {"CFF outlines", BuildSfnt(cff), 0, true, "Orvane Test", "Regular", 1000},
      {"a single font has only face 0", BuildSfnt({}), 1, false, "", "", 0},
      {"collection face 1", BuildCollection({{}, bold}), 1, true, "Orvane Bold", "Bold", 2048},
      {"collection face 0", BuildCollection({{}, bold}), 0, true, "Orvane Test", "Regular", 2048},
      {"collection version 2", BuildCollection({bold}, 0x00020000), 0, true, "Orvane Bold", "Bold", 2048},
      {"face beyond the collection", BuildCollection({{}, bold}), 2, false, "", "", 0},
      {"unknown collection version", BuildCollection({{}}, 0x00030000), 0, false, "", "", 0},
      {"face offset beyond the end", wrapping, 0, false, "", "", 0},
      {"unknown file kind", {'w', 'O', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0}, 0, false, "", "", 0},
      {"too short", {0, 1, 0}, 0, false, "", "", 0},
      {"no bytes", {}, 0, false, "", "", 0},
  };
  for (const auto& c : cases)
  {
    const FontFileInfo info(c.bytes, c.face);
    EXPECT_EQ(info.IsValid(), c.valid) << c.what;
    if (!c.valid)
      continue;
    EXPECT_EQ(info.FaceIndex(), c.face) << c.what;
    EXPECT_EQ(info.Family(), c.family) << c.what;
    EXPECT_EQ(info.Style(), c.style) << c.what;
    EXPECT_EQ(info.UnitsPerEM(), c.unitsPerEm) << c.what;
  }

  // Face 1 of a collection cannot start at byte 0, because the collection header and face 0 come
  // first.
  const FontFileInfo boldInfo(BuildCollection({{}, bold}), 1);
  EXPECT_TRUE(boldInfo.IsBold());
  EXPECT_FALSE(boldInfo.IsItalic());
  EXPECT_NE(boldInfo.FaceOffset(), 0u);
}

TEST(FontFileInfoTest, MetricsAreSignedAndGiveTheDrawingSize)
{
  const FontFileInfo info(BuildSfnt({}), 0);
  EXPECT_EQ(info.Ascender(), 1900);
  EXPECT_EQ(info.Descender(), -500);
  EXPECT_EQ(info.LineGap(), 67);
  // The drawing size scales by units per em over the full height. Ascender 1900 minus descender
  // -500 is 2400, so 14 points become 14 * 2048 / 2400.
  EXPECT_DOUBLE_EQ(info.EMScaledSize(14.0), 14.0 * 2048.0 / 2400.0);
}

TEST(FontFileInfoTest, PrefersTheMicrosoftNameRecord)
{
  TestFontLayout layout;
  layout.macFamily = "Mac Name";
  // The layout gives the Macintosh record a different family, yet the reported family still comes
  // from the Microsoft record.
  EXPECT_EQ(FontFileInfo(BuildSfnt(layout), 0).Family(), "Orvane Test");
}

TEST(FontFileInfoTest, MissingTablesOrDamagedDataMakeItInvalidWithoutCrashing)
{
  TestFontLayout noName;
  noName.withName = false;
  EXPECT_FALSE(FontFileInfo(BuildSfnt(noName), 0).IsValid());

  // Every truncation of a good file is examined safely.
  const auto good = BuildSfnt({});
  // Every prefix length from 0 up to one byte short of the whole file is parsed. Family() is read
  // on each to exercise name lookup, and the test passes as long as nothing crashes.
  for (std::size_t n = 0; n < good.size(); ++n)
  {
    const FontFileInfo info(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n)), 0);
    (void)info.Family();
  }
  // A table directory that claims many tables and offsets beyond the end.
  auto hostile = good;
  // Offset 4 is the table count and is set to 65535. Offset 12 + 8 is the offset field of the
  // first table record, which is set to point just below 4 GiB.
  PutBE16(hostile, 4, 0xFFFF);
  PutBE32(hostile, 12 + 8, 0xFFFFFFF0);
  EXPECT_FALSE(FontFileInfo(hostile, 0).IsValid());
}

} // namespace
} // namespace orvane::test
