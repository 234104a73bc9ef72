/*
 * Parses the bytes of a TrueType/OpenType font or font collection. It picks the requested face,
 * finds its head, name, hhea and fdsc tables through the table directory, and reads the metrics
 * and family and style names from them. The constructor runs Examine once and records a face index
 * of -1 on failure. All reads go through helpers that return 0 outside the data, so truncated
 * files yield zeros rather than out-of-range reads.
 */
#include "graphics/FontFileInfo.h"

#include <cstring>

namespace igraphics
{

namespace
{

// Big-endian reads that yield 0 beyond the end of the data.
std::uint32_t BE16(const std::vector<std::uint8_t>& d, std::size_t at)
{
  if (at + 2 > d.size())
    return 0;
  return (static_cast<std::uint32_t>(d[at]) << 8) | d[at + 1];
}

std::uint32_t BE32(const std::vector<std::uint8_t>& d, std::size_t at)
{
  if (at + 4 > d.size())
    return 0;
  return (static_cast<std::uint32_t>(d[at]) << 24) | (static_cast<std::uint32_t>(d[at + 1]) << 16) |
         (static_cast<std::uint32_t>(d[at + 2]) << 8) | d[at + 3];
}

bool TagIs(const std::vector<std::uint8_t>& d, std::size_t at, const char* tag)
{
  return at + 4 <= d.size() && std::memcmp(d.data() + at, tag, 4) == 0;
}

// Encodes one code point as UTF-8 in 1 to 4 bytes; for example 0xE9 becomes 0xC3 0xA9.
void AppendUTF8(std::string& out, std::uint32_t cp)
{
  if (cp < 0x80)
    out += static_cast<char>(cp);
  else if (cp < 0x800)
  {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  else if (cp < 0x10000)
  {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  else
  {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

} // namespace

FontFileInfo::FontFileInfo(std::vector<std::uint8_t> bytes, int faceIndex) : mData(std::move(bytes))
{
  // A face index of -1 marks a file that was rejected, which IsValid checks.
  mFaceIndex = Examine(faceIndex) ? faceIndex : -1;
}

bool FontFileInfo::IsValid() const
{
  // A table offset of 0 means the table was not found, so all three tables are required. Examine
  // can succeed without them, and such a file still counts as invalid here.
  return !mData.empty() && mFaceIndex >= 0 && mHeadLocation && mNameLocation && mHheaLocation;
}

// Scales a size so that the ascender-to-descender span fills it. For example, 2048 units per em
// with ascender 1900 and descender -500 gives a range of 2400, and size 12 becomes 2048/2400*12 =
// 10.24. When the range or the units per em is zero, the size is returned unchanged.
double FontFileInfo::EMScaledSize(double size) const
{
  const int range = static_cast<int>(mAscender) - static_cast<int>(mDescender);
  if (range == 0 || mUnitsPerEM == 0)
    return size;
  return static_cast<double>(mUnitsPerEM) / static_cast<double>(range) * size;
}

bool FontFileInfo::Examine(int faceIndex)
{
  if (faceIndex < 0 || mData.size() < 12)
    return false;
  static const std::uint8_t kTrueType[4] = {0, 1, 0, 0};
  static const std::uint8_t kTrueType1[4] = {'1', 0, 0, 0};
  // These single-font signatures accept only face 0, whose directory starts at offset 0.
  if (std::memcmp(mData.data(), kTrueType, 4) == 0 || std::memcmp(mData.data(), kTrueType1, 4) == 0 ||
      TagIs(mData, 0, "OTTO") || TagIs(mData, 0, "typ1"))
  {
    if (faceIndex != 0)
      return false;
    mFaceOffset = 0;
  }
  else if (TagIs(mData, 0, "ttcf"))
  {
    // Collection header: version at 4, face count at 8, and then one 4-byte face offset per face
    // from 12 (face 2 reads its offset at 20). The cast at 811 cannot misbehave because negative
    // indices were rejected at 793.
    const std::uint32_t version = BE32(mData, 4);
    if (version != 0x00010000 && version != 0x00020000)
      return false;
    const std::uint32_t count = BE32(mData, 8);
    const std::size_t entry = 12 + 4 * static_cast<std::size_t>(faceIndex);
    if (static_cast<std::uint32_t>(faceIndex) >= count || entry + 4 > mData.size())
      return false;
    mFaceOffset = BE32(mData, entry);
    // Widened: an offset near 4 GiB must not wrap round to the start of the file.
    if (static_cast<std::size_t>(mFaceOffset) + 12 > mData.size())
      return false;
  }
  else
  {
    return false;
  }

  mHeadLocation = FindTable("head");
  mNameLocation = FindTable("name");
  mHheaLocation = FindTable("hhea");
  // The fdsc table is optional: it is looked up, but its absence does not affect validity.
  mFdscLocation = FindTable("fdsc");
  // head holds units per em at +18 and macStyle at +44, and hhea holds the ascender, descender and
  // line gap at +4, +6 and +8. These values are read only when all three tables were found.
  if (mHeadLocation && mNameLocation && mHheaLocation)
  {
    mUnitsPerEM = static_cast<std::uint16_t>(BE16(mData, mHeadLocation + 18));
    mMacStyle = static_cast<std::uint16_t>(BE16(mData, mHeadLocation + 44));
    mFamily = ReadName(1);
    mStyle = ReadName(2);
    mAscender = static_cast<std::int16_t>(BE16(mData, mHheaLocation + 4));
    mDescender = static_cast<std::int16_t>(BE16(mData, mHheaLocation + 6));
    mLineGap = static_cast<std::int16_t>(BE16(mData, mHheaLocation + 8));
  }
  return true;
}

// Reads the table count at face+4 and then scans 16-byte records from face+12, comparing the tag
// at the start of each record and taking the offset at +8. The result is 0 when the tag is
// missing, the directory is truncated, or the offset lies past the data; only the table's start is
// checked, not its length.
std::uint32_t FontFileInfo::FindTable(const char tag[4]) const
{
  const std::size_t face = mFaceOffset;
  const std::uint32_t numTables = BE16(mData, face + 4);
  for (std::uint32_t i = 0; i < numTables; ++i)
  {
    const std::size_t record = face + 12 + 16 * static_cast<std::size_t>(i);
    if (record + 16 > mData.size())
      return 0;
    if (TagIs(mData, record, tag))
    {
      const std::uint32_t offset = BE32(mData, record + 8);
      return offset < mData.size() ? offset : 0;
    }
  }
  return 0;
}

// Scans the name table's 12-byte records, which begin at +6; the record count is at +2 and the
// string storage offset at +4. The first platform-3 record with the wanted nameID wins, and
// otherwise the first record with that nameID is used. Since each record lies at least 6 bytes
// into the data, chosen == 0 safely means that none matched.
std::string FontFileInfo::ReadName(int nameID) const
{
  const std::size_t table = mNameLocation;
  const std::uint32_t count = BE16(mData, table + 2);
  const std::size_t strings = table + BE16(mData, table + 4);
  std::size_t chosen = 0;
  for (std::uint32_t i = 0; i < count; ++i)
  {
    const std::size_t rec = table + 6 + 12 * static_cast<std::size_t>(i);
    if (rec + 12 > mData.size())
      break;
    if (BE16(mData, rec + 6) != static_cast<std::uint32_t>(nameID))
      continue;
    if (BE16(mData, rec) == 3) // Microsoft platform: preferred
    {
      chosen = rec;
      break;
    }
    if (!chosen)
      chosen = rec;
  }
  if (!chosen)
    return {};
  const std::uint32_t platform = BE16(mData, chosen);
  const std::size_t length = BE16(mData, chosen + 8);
  const std::size_t start = strings + BE16(mData, chosen + 10);
  // A string running past the data yields an empty name.
  if (start + length > mData.size())
    return {};

  std::string out;
  // Decodes UTF-16BE and joins a surrogate pair into one code point: 0xD83D followed by 0xDE00
  // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate is passed on as it is,
  // and an odd trailing byte is dropped.
  if (platform == 0 || platform == 3) // UTF-16BE
  {
    for (std::size_t i = 0; i + 1 < length; i += 2)
    {
      std::uint32_t cp = BE16(mData, start + i);
      if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < length)
      {
        const std::uint32_t lo = BE16(mData, start + i + 2);
        if (lo >= 0xDC00 && lo < 0xE000)
        {
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          i += 2;
        }
      }
      AppendUTF8(out, cp);
    }
  }
  else // 8-bit encodings: bytes as Latin-1
  {
    // Each byte becomes code point 0 to 255, which encodes as one or two UTF-8 bytes.
    for (std::size_t i = 0; i < length; ++i)
      AppendUTF8(out, mData[start + i]);
  }
  return out;
}

} // namespace igraphics
