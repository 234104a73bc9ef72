#pragma once

#include "graphics/IMatrix.h"
#include "graphics/IRgba.h"

#include <array>

namespace igraphics
{

enum EPatternKind : int
{
  kPatternSolid = 0,
  kPatternLinear = 1,
  kPatternRadial = 2,
  kPatternSweep = 3,
};

enum EPatternExtend : int
{
  kExtendNone = 0,
  kExtendPad = 1,
  kExtendReflect = 2,
  kExtendRepeat = 3,
};

struct IColorStop
{
  IRgba mColor;
  float mOffset = 0.f;
};

// What a fill or stroke paints: a solid colour or a gradient. mTransform maps pattern space to
// drawing space (a linear gradient runs from pattern point (0,0) to (0,1)).
struct IFillPattern
{
  static constexpr int kMaxStops = 16;

  int mKind = kPatternSolid;
  int mExtend = kExtendPad;
  std::array<IColorStop, kMaxStops> mStops{};
  int mNStops = 0;
  IMatrix mTransform;

  IFillPattern() = default;
  IFillPattern(const IRgba& color) : mNStops(1) { mStops[0] = {color, 0.f}; }

  // Appends a stop; ignored once 16 are held.
  void AddStop(const IRgba& color, float offset)
  {
    if (mNStops < kMaxStops)
      mStops[mNStops++] = {color, offset};
  }
};

enum ELineCap : int
{
  kCapButt = 0,
  kCapRound = 1,
  kCapSquare = 2,
};

enum ELineJoin : int
{
  kJoinMiter = 0,
  kJoinRound = 1,
  kJoinBevel = 2,
};

// Stroke options. A dash pattern of an odd count is repeated once (3 values give 6 intervals).
struct IStrokeStyle
{
  static constexpr int kMaxDashes = 8;

  float mMiterLimit = 10.f;
  bool mPreserve = false;
  int mCap = kCapButt;
  int mJoin = kJoinMiter;
  std::array<float, kMaxDashes> mDash{};
  float mDashOffset = 0.f;
  int mDashCount = 0;

  void SetDash(const float* values, int count, float offset = 0.f)
  {
    mDashCount = count < 0 ? 0 : (count > kMaxDashes ? kMaxDashes : count);
    for (int i = 0; i < mDashCount; ++i)
      mDash[i] = values[i];
    mDashOffset = offset;
  }
};

enum EFillRule : int
{
  kFillWinding = 0,
  kFillEvenOdd = 1,
};

struct IFillStyle
{
  int mFillRule = kFillWinding;
  bool mPreserve = false;
};

} // namespace igraphics
