#pragma once

#include "graphics/IRgba.h"

#include <cstring>

namespace igraphics
{

enum EAlign : int
{
  kAlignNear = 0,
  kAlignCenter = 1,
  kAlignFar = 2,
};

enum EVAlign : int
{
  kVAlignTop = 0,
  kVAlignMiddle = 1,
  kVAlignBottom = 2,
};

inline constexpr int kMaxFontIDLength = 64;

// How text is drawn: a 128-byte plain record copied as a block.
struct ITextStyle
{
  char mFont[kMaxFontIDLength] = "Roboto-Regular"; // font id, zero-terminated
  float mSize = 14.f;                              // editor units
  IRgba mFGColor = kColorBlack;
  IRgba mTextEntryBGColor = kColorWhite;
  IRgba mTextEntryFGColor = kColorBlack;
  float mAngle = 0.f; // degrees, 0 = horizontal
  int mAlign = kAlignCenter;
  int mVAlign = kVAlignMiddle;

  ITextStyle() = default;
  ITextStyle(const char* font, float size, IRgba fg, int align, int valign, float angle = 0.f,
             IRgba entryBG = kColorWhite, IRgba entryFG = kColorBlack)
      : mSize(size), mFGColor(fg), mTextEntryBGColor(entryBG), mTextEntryFGColor(entryFG), mAngle(angle), mAlign(align),
        mVAlign(valign)
  {
    SetFont(font);
  }

  // Copies at most 63 bytes of the id; a null id leaves the font empty.
  void SetFont(const char* font)
  {
    std::memset(mFont, 0, sizeof(mFont));
    if (font)
      std::strncpy(mFont, font, sizeof(mFont) - 1);
  }
};

static_assert(sizeof(ITextStyle) == 128, "ITextStyle is a 128-byte record");

// The framework's default text styles (general, label, value).
inline const ITextStyle kDefaultTextStyle{"Roboto-Regular", 14.f, kColorBlack, kAlignCenter, kVAlignMiddle};
inline const ITextStyle kLabelTextStyle{"Roboto-Regular", 19.f, kColorBlack, kAlignCenter, kVAlignTop};
inline const ITextStyle kValueTextStyle{"Roboto-Regular", 14.f, kColorBlack, kAlignCenter, kVAlignBottom};

} // namespace igraphics
