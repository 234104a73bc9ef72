/*
 * Colour and look records for vector-drawn controls. EVColor indexes a nine-entry colour set.
 * IVStyle bundles drawing flags, geometry, the colour set and two text styles, with default
 * instances of both.
 */
#pragma once

#include "graphics/IRgba.h"
#include "graphics/ITextStyle.h"

#include <array>

namespace igraphics
{

// Enumerator values are indices into IVColorSet::mColors; kNumVColors is the count, 9.
enum EVColor : int
{
  kBG = 0,
  kFG,
  kPR,
  kFR,
  kHL,
  kSH,
  kX1,
  kX2,
  kX3,
  kNumVColors
};

// The colours of vector-drawn controls: background, foreground, pressed, frame, highlight,
// shadow and three extras.
struct IVColorSet
{
  // In enum order, the defaults equal kColorTransparent, MidGrey, LightGrey, DarkGrey,
  // FaintShadow, Shadow, Black, Green and Blue.
  std::array<IRgba, kNumVColors> mColors{IRgba{0, 0, 0, 0},      IRgba{255, 200, 200, 200}, IRgba{255, 240, 240, 240},
                                         IRgba{255, 70, 70, 70}, IRgba{10, 0, 0, 0},        IRgba{60, 0, 0, 0},
                                         IRgba{255, 0, 0, 0},    IRgba{255, 0, 255, 0},     IRgba{255, 0, 0, 255}};

  // c must be below kNumVColors; operator[] does no bounds check.
  const IRgba& Get(EVColor c) const { return mColors[static_cast<std::size_t>(c)]; }
};

// The look of vector-drawn controls.
struct IVStyle
{
  bool mShowLabel = true;
  bool mShowValue = true;
  bool mDrawFrame = true;
  bool mDrawShadows = true;
  bool mEmboss = true;
  bool mHideCursor = false;
  float mRoundness = 0.f;
  float mFrameThickness = 1.f;
  float mShadowOffset = 3.f;
  float mWidgetFrac = 1.f;
  float mAngle = 0.f;
  IVColorSet mColorSet;
  ITextStyle mLabelText = kLabelTextStyle;
  ITextStyle mValueText = kValueTextStyle;
};

// Both hold the default member values shown above.
inline const IVColorSet kDefaultColorSet{};
inline const IVStyle kDefaultVectorStyle{};

} // namespace igraphics
