#pragma once

#include <algorithm>

namespace igraphics
{

// Porter-Duff operators by their stored numbers.
enum EBlend : int
{
  kBlendSrcOver = 0,
  kBlendSrcIn = 1,
  kBlendSrcOut = 2,
  kBlendSrcAtop = 3,
  kBlendDstOver = 4,
  kBlendDstIn = 5,
  kBlendDstOut = 6,
  kBlendDstAtop = 7,
  kBlendAdd = 8,
  kBlendXOR = 9,
};

// How a drawing operation is composited: the operator and a weight (0-1) multiplying the
// alpha of what is drawn. A null blend pointer means source-over at weight 1.
struct IBlendMode
{
  int mKind = kBlendSrcOver;
  float mWeight = 1.f;

  constexpr IBlendMode() = default;
  constexpr IBlendMode(int kind, float weight = 1.f) : mKind(kind), mWeight(weight) {}
};

inline int BlendKind(const IBlendMode* blend)
{
  return blend ? blend->mKind : kBlendSrcOver;
}
inline float BlendWeight(const IBlendMode* blend)
{
  return blend ? blend->mWeight : 1.f;
}
// The weight as the alpha factor the backend applies: trunc(weight * 255) clamped to 0-255, over 255.
inline float BlendAlpha(const IBlendMode* blend)
{
  const float w = BlendWeight(blend) * 255.f;
  return static_cast<float>(std::clamp(static_cast<int>(w), 0, 255)) / 255.f;
}

} // namespace igraphics
