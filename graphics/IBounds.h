#pragma once

#include <cstddef>
#include <vector>

namespace igraphics
{

// A rectangle in editor units (unscaled pixels): left/top inclusive, right/bottom exclusive.
// All four fields 0 is the empty rectangle: it contains no point and intersects nothing.
struct IBounds
{
  float L = 0.f;
  float T = 0.f;
  float R = 0.f;
  float B = 0.f;

  constexpr IBounds() = default;
  constexpr IBounds(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  float W() const { return R - L; }
  float H() const { return B - T; }
  float MW() const { return 0.5f * (L + R); }
  float MH() const { return 0.5f * (T + B); }
  float Area() const { return W() * H(); }

  bool Empty() const { return L == 0.f && T == 0.f && R == 0.f && B == 0.f; }
  bool Contains(float x, float y) const;
  // True when r lies entirely inside this rectangle (an empty r lies nowhere).
  bool Contains(const IBounds& r) const;
  // True when the two share an area of positive size.
  bool Intersects(const IBounds& r) const;

  // The smallest rectangle holding both; an empty operand is ignored.
  IBounds Union(const IBounds& r) const;
  // The common part, or the empty rectangle when they do not overlap.
  IBounds Intersect(const IBounds& r) const;
  IBounds GetPadded(float amount) const { return {L - amount, T - amount, R + amount, B + amount}; }
  IBounds GetTranslated(float dx, float dy) const { return {L + dx, T + dy, R + dx, B + dy}; }
  // Grows the rectangle outwards to whole device pixels at the given pixel scale.
  IBounds GetPixelAligned(float scale) const;
  void Pad(float amount) { *this = GetPadded(amount); }
  void PixelAlign(float scale) { *this = GetPixelAligned(scale); }
  // Pushes the rectangle inside p where it sticks out (keeping its size while it fits).
  void Clank(const IBounds& p);

  bool operator==(const IBounds&) const = default;
};

// A growable list of rectangles: the dirty regions of one frame.
class IBoundsList
{
public:
  void Add(const IBounds& r) { mRects.push_back(r); }
  void Clear() { mRects.clear(); }
  std::size_t Size() const { return mRects.size(); }
  bool Empty() const { return mRects.empty(); }
  const IBounds& Get(std::size_t i) const { return mRects[i]; }
  IBounds& Get(std::size_t i) { return mRects[i]; }
  auto begin() const { return mRects.begin(); }
  auto end() const { return mRects.end(); }

  // Union of all rectangles, empty ones ignored.
  IBounds Bounds() const;
  void PixelAlign(float scale);
  // Rewrites the list so that no two rectangles overlap while the covered area stays the same:
  // drops rectangles inside others, cuts the smaller of each overlapping pair, then merges
  // rectangles that share a whole edge.
  void Optimize();

private:
  std::vector<IBounds> mRects;
};

} // namespace igraphics
