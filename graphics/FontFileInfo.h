#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace igraphics
{

// What the examination of a font file (TrueType, OpenType/CFF or a "ttcf" collection) yields:
// table offsets (0 = absent), names, metrics from "head" and "hhea", the bytes themselves and
// the face index within a collection (-1 = none).
class FontFileInfo
{
public:
  FontFileInfo() = default;
  // Takes the bytes and examines face faceIndex.
  FontFileInfo(std::vector<std::uint8_t> bytes, int faceIndex = 0);

  // True when there are bytes, a face index >= 0, and the "head", "name" and "hhea" tables.
  bool IsValid() const;

  const std::vector<std::uint8_t>& Data() const { return mData; }
  int FaceIndex() const { return mFaceIndex; }
  const std::string& Family() const { return mFamily; }
  const std::string& Style() const { return mStyle; }
  std::uint16_t StyleBits() const { return mMacStyle; }
  std::uint16_t UnitsPerEM() const { return mUnitsPerEM; }
  std::int16_t Ascender() const { return mAscender; }
  std::int16_t Descender() const { return mDescender; }
  std::int16_t LineGap() const { return mLineGap; }
  bool IsBold() const { return (mMacStyle & 1) != 0; }
  bool IsItalic() const { return (mMacStyle & 2) != 0; }
  bool IsUnderline() const { return (mMacStyle & 4) != 0; }
  // Size at which glyphs fill ascender - descender = size: unitsPerEm / (asc - desc) x size.
  double EMScaledSize(double size) const;

  std::uint32_t HeadOffset() const { return mHeadLocation; }
  std::uint32_t NameOffset() const { return mNameLocation; }
  std::uint32_t HheaOffset() const { return mHheaLocation; }
  std::uint32_t FdscOffset() const { return mFdscLocation; }
  // Offset of the face's table directory within the bytes (0 for a single font).
  std::uint32_t FaceOffset() const { return mFaceOffset; }

private:
  bool Examine(int faceIndex);
  std::uint32_t FindTable(const char tag[4]) const;
  std::string ReadName(int nameID) const;

  std::vector<std::uint8_t> mData;
  int mFaceIndex = -1;
  std::uint32_t mFaceOffset = 0;
  std::uint32_t mHeadLocation = 0;
  std::uint32_t mNameLocation = 0;
  std::uint32_t mHheaLocation = 0;
  std::uint32_t mFdscLocation = 0;
  std::string mFamily;
  std::string mStyle;
  std::uint16_t mMacStyle = 0;
  std::uint16_t mUnitsPerEM = 0;
  std::int16_t mAscender = 0;
  std::int16_t mDescender = 0;
  std::int16_t mLineGap = 0;
};

} // namespace igraphics
