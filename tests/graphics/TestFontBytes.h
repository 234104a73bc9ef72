/*
 * Assembles in-memory font files for tests. BuildSfnt lays out a table directory followed by
 * "head", "hhea" and an optional "name" table, and sets only the fields it needs, leaving every
 * other byte zero. BuildCollection puts several such faces behind a "ttcf" header and passes each
 * face its start position, so that face's table offsets count from the collection's start.
 * RenameFont changes an existing file by appending a new "name" table and pointing that table's
 * directory record at it. Every multi-byte value goes through PutBE16 or PutBE32, which write
 * big-endian into buffers that are already sized.
 */
#pragma once

// Builds small font files (just a table directory with "head", "hhea" and "name") for tests.
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::test
{

struct TestFontLayout
{
  std::uint32_t sfntTag = 0x00010000; // TrueType; 'OTTO' for CFF outlines
  std::uint16_t unitsPerEm = 2048;
  std::uint16_t macStyle = 0;
  std::int16_t ascender = 1900;
  std::int16_t descender = -500;
  std::int16_t lineGap = 67;
  std::string family = "Orvane Test";
  std::string style = "Regular";
  std::string macFamily; // when set, a Macintosh record for the family comes first
  // When false the face has only "head" and "hhea", so it carries no family or style records.
  bool withName = true;
};

// Writes the low 16 bits of x big-endian at at and at + 1; v must already cover both bytes, since
// operator[] does no bounds check.
inline void PutBE16(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x)
{
  v[at] = static_cast<std::uint8_t>(x >> 8);
  v[at + 1] = static_cast<std::uint8_t>(x);
}

inline void PutBE32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x)
{
  // The high half goes first, so 0x00010000 becomes the bytes 00 01 00 00.
  PutBE16(v, at, x >> 16);
  PutBE16(v, at + 2, x & 0xFFFF);
}

// One font file (sfnt) laid out from offset base (its table offsets are absolute within a
// collection that starts base bytes earlier).
inline std::vector<std::uint8_t> BuildSfnt(const TestFontLayout& layout, std::size_t base = 0)
{
  struct Table
  {
    const char* tag;
    std::vector<std::uint8_t> data;
  };
  std::vector<Table> tables;

  std::vector<std::uint8_t> head(54, 0);
  PutBE32(head, 0, 0x00010000);
  PutBE32(head, 12, 0x5F0F3CF5);
  PutBE16(head, 18, layout.unitsPerEm);
  PutBE16(head, 44, layout.macStyle);
  tables.push_back({"head", head});

  std::vector<std::uint8_t> hhea(36, 0);
  PutBE32(hhea, 0, 0x00010000);
  // Signed metrics are stored as their two's-complement bits: the default descender -500 is
  // written as 0xFE0C.
  PutBE16(hhea, 4, static_cast<std::uint16_t>(layout.ascender));
  PutBE16(hhea, 6, static_cast<std::uint16_t>(layout.descender));
  PutBE16(hhea, 8, static_cast<std::uint16_t>(layout.lineGap));
  tables.push_back({"hhea", hhea});

  if (layout.withName)
  {
    struct Rec
    {
      std::uint16_t platform, encoding, language, id;
      std::vector<std::uint8_t> bytes;
    };
    auto utf16 = [](const std::string& s)
    {
      std::vector<std::uint8_t> b;
      for (unsigned char c : s)
      {
        // Each byte becomes one big-endian UTF-16 code unit with a zero high byte, so only ASCII
        // text comes out as the same characters.
        b.push_back(0);
        b.push_back(c);
      }
      return b;
    };
    std::vector<Rec> recs;
    // The Macintosh record (platform 1) goes ahead of the Windows records (platform 3, language
    // 0x409), so the records stay ordered by platform.
    if (!layout.macFamily.empty())
      recs.push_back({1, 0, 0, 1, std::vector<std::uint8_t>(layout.macFamily.begin(), layout.macFamily.end())});
    recs.push_back({3, 1, 0x409, 1, utf16(layout.family)});
    recs.push_back({3, 1, 0x409, 2, utf16(layout.style)});
    // String storage starts after the 6-byte header and the 12-byte records: 30 with the two
    // Windows records, 42 with the Macintosh one added.
    const std::size_t strings = 6 + 12 * recs.size();
    std::vector<std::uint8_t> name(strings, 0);
    PutBE16(name, 2, static_cast<std::uint32_t>(recs.size()));
    PutBE16(name, 4, static_cast<std::uint32_t>(strings));
    std::size_t offset = 0;
    for (std::size_t i = 0; i < recs.size(); ++i)
    {
      const std::size_t r = 6 + 12 * i;
      PutBE16(name, r, recs[i].platform);
      PutBE16(name, r + 2, recs[i].encoding);
      PutBE16(name, r + 4, recs[i].language);
      PutBE16(name, r + 6, recs[i].id);
      PutBE16(name, r + 8, static_cast<std::uint32_t>(recs[i].bytes.size()));
      // String offsets count from the storage start, so the first string is at 0 and the style
      // follows the family's bytes (22 for "Orvane Test").
      PutBE16(name, r + 10, static_cast<std::uint32_t>(offset));
      name.insert(name.end(), recs[i].bytes.begin(), recs[i].bytes.end());
      offset += recs[i].bytes.size();
    }
    tables.push_back({"name", name});
  }

  // A 12-byte header plus one 16-byte record per table; checksums and the search fields stay zero.
  std::vector<std::uint8_t> out(12 + 16 * tables.size(), 0);
  PutBE32(out, 0, layout.sfntTag);
  PutBE16(out, 4, static_cast<std::uint32_t>(tables.size()));
  for (std::size_t i = 0; i < tables.size(); ++i)
  {
    // Each table starts on a 4-byte boundary. With three tables the directory ends at 60 and head
    // fills 60..114. After padding, hhea starts at 116 and name at 152.
    while (out.size() % 4)
      out.push_back(0);
    const std::size_t rec = 12 + 16 * i;
    for (int k = 0; k < 4; ++k)
      out[rec + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(tables[i].tag[k]);
    // Offsets are absolute: base plus the position inside this face, which is what a collection
    // member needs.
    PutBE32(out, rec + 8, static_cast<std::uint32_t>(base + out.size()));
    PutBE32(out, rec + 12, static_cast<std::uint32_t>(tables[i].data.size()));
    out.insert(out.end(), tables[i].data.begin(), tables[i].data.end());
  }
  return out;
}

// A "ttcf" collection of the given faces.
inline std::vector<std::uint8_t> BuildCollection(const std::vector<TestFontLayout>& faces,
                                                 std::uint32_t version = 0x00010000)
{
  std::vector<std::uint8_t> out(12 + 4 * faces.size(), 0);
  out[0] = 't';
  out[1] = 't';
  out[2] = 'c';
  out[3] = 'f';
  PutBE32(out, 4, version);
  PutBE32(out, 8, static_cast<std::uint32_t>(faces.size()));
  for (std::size_t i = 0; i < faces.size(); ++i)
  {
    // A face's entry in the offset array is where it will start, and the same value goes to
    // BuildSfnt as base; with two faces the header is 20 bytes, so the first face starts at 20.
    PutBE32(out, 12 + 4 * i, static_cast<std::uint32_t>(out.size()));
    const auto face = BuildSfnt(faces[i], out.size());
    out.insert(out.end(), face.begin(), face.end());
  }
  return out;
}

// A copy of a real font file whose "name" table is replaced by one naming family "family" and
// style "Regular" (ids 1, 2, 4 and 6), so the copy is a face no system has installed. Empty when
// the bytes are not a single font file.
inline std::vector<std::uint8_t> RenameFont(std::vector<std::uint8_t> font, const std::string& family)
{
  // Reads a big-endian 16-bit value from the copy; each use below checks the size first.
  auto be16 = [&font](std::size_t at) { return static_cast<std::uint32_t>((font[at] << 8) | font[at + 1]); };
  if (font.size() < 12)
    return {};
  const std::uint32_t numTables = be16(4);
  // The whole directory must fit before any tag is read.
  if (font.size() < 12 + 16 * static_cast<std::size_t>(numTables))
    return {};
  std::size_t record = 0;
  // Stops at the first record tagged "name"; a real record sits at 12 or later, so record == 0
  // means no match.
  for (std::uint32_t i = 0; i < numTables && !record; ++i)
    if (std::string(font.begin() + 12 + 16 * i, font.begin() + 16 + 16 * i) == "name")
      record = 12 + 16 * i;
  if (!record)
    return {};

  auto utf16 = [](const std::string& text)
  {
    std::vector<std::uint8_t> b;
    for (unsigned char c : text)
    {
      b.push_back(0);
      b.push_back(c);
    }
    return b;
  };
  const std::pair<int, std::string> names[] = {{1, family}, {2, "Regular"}, {4, family}, {6, family + "-Regular"}};
  // With four records the string storage starts at 6 + 48 = 54.
  const std::size_t strings = 6 + 12 * std::size(names);
  std::vector<std::uint8_t> table(strings, 0);
  PutBE16(table, 2, static_cast<std::uint32_t>(std::size(names)));
  PutBE16(table, 4, static_cast<std::uint32_t>(strings));
  std::size_t offset = 0;
  for (std::size_t i = 0; i < std::size(names); ++i)
  {
    const auto text = utf16(names[i].second);
    const std::size_t r = 6 + 12 * i;
    PutBE16(table, r, 3);
    PutBE16(table, r + 2, 1);
    PutBE16(table, r + 4, 0x409);
    PutBE16(table, r + 6, static_cast<std::uint32_t>(names[i].first));
    PutBE16(table, r + 8, static_cast<std::uint32_t>(text.size()));
    PutBE16(table, r + 10, static_cast<std::uint32_t>(offset));
    table.insert(table.end(), text.begin(), text.end());
    offset += text.size();
  }
  // The new table is appended on a 4-byte boundary. The old name table's bytes stay in the file
  // with nothing pointing to them, and no checksum is updated.
  while (font.size() % 4)
    font.push_back(0);
  PutBE32(font, record + 8, static_cast<std::uint32_t>(font.size()));
  PutBE32(font, record + 12, static_cast<std::uint32_t>(table.size()));
  font.insert(font.end(), table.begin(), table.end());
  return font;
}

} // namespace orvane::test
