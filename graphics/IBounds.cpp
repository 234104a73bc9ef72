/*
 * Holds rectangle geometry and dirty-region reduction. The all-zero rectangle counts as empty:
 * Union skips it, Intersect returns it when there is no overlap, and Contains and Intersects are
 * false with it. IBoundsList::Optimize runs three passes that turn overlapping rectangles into
 * disjoint ones covering the same area, using Contains, Intersects, Subtract and ShareEdge. Each
 * pass edits the list in place and rescans after each change.
 */
#include "graphics/IBounds.h"

#include <algorithm>
#include <cmath>

namespace igraphics
{

bool IBounds::Contains(float x, float y) const
{
  // Half-open: a point on the right or bottom edge is outside, so (10, 0) is not in (0, 0, 10,
  // 10).
  return x >= L && x < R && y >= T && y < B;
}

bool IBounds::Contains(const IBounds& r) const
{
  return !r.Empty() && !Empty() && r.L >= L && r.R <= R && r.T >= T && r.B <= B;
}

bool IBounds::Intersects(const IBounds& r) const
{
  // Strict comparisons mean rectangles that only touch do not intersect, for example (0, 0, 10,
  // 10) and (10, 0, 20, 10).
  return !Empty() && !r.Empty() && L < r.R && r.L < R && T < r.B && r.T < B;
}

IBounds IBounds::Union(const IBounds& r) const
{
  if (Empty())
    return r;
  if (r.Empty())
    return *this;
  return {std::min(L, r.L), std::min(T, r.T), std::max(R, r.R), std::max(B, r.B)};
}

IBounds IBounds::Intersect(const IBounds& r) const
{
  if (!Intersects(r))
    return {};
  return {std::max(L, r.L), std::max(T, r.T), std::min(R, r.R), std::min(B, r.B)};
}

IBounds IBounds::GetPixelAligned(float scale) const
{
  if (Empty() || scale <= 0.f)
    return *this;
  // Example at scale 2: L = 0.3 gives floor(0.6) / 2 = 0, and R = 10.3 gives ceil(20.6) / 2 =
  // 10.5.
  return {std::floor(L * scale) / scale, std::floor(T * scale) / scale, std::ceil(R * scale) / scale,
          std::ceil(B * scale) / scale};
}

void IBounds::Clank(const IBounds& p)
{
  // Each side is pushed in turn, and the far edges are capped at p.R - 1 and p.B - 1. Example:
  // (-5, 0, 5, 10) inside (0, 0, 100, 100) becomes (0, 0, 10, 10).
  if (L < p.L)
  {
    const float d = p.L - L;
    L = p.L;
    R = std::min(R + d, p.R - 1.f);
  }
  if (T < p.T)
  {
    const float d = p.T - T;
    T = p.T;
    B = std::min(B + d, p.B - 1.f);
  }
  if (R >= p.R)
  {
    // Example: (95, 0, 105, 10) inside (0, 0, 100, 100) gives d = 105 - 99 = 6, so R = 99 and L =
    // 89, keeping the width of 10.
    const float d = R - (p.R - 1.f);
    R = p.R - 1.f;
    L = std::max(L - d, p.L);
  }
  if (B >= p.B)
  {
    const float d = B - (p.B - 1.f);
    B = p.B - 1.f;
    T = std::max(T - d, p.T);
  }
}

IBounds IBoundsList::Bounds() const
{
  IBounds u;
  for (const auto& r : mRects)
    u = u.Union(r);
  return u;
}

void IBoundsList::PixelAlign(float scale)
{
  for (auto& r : mRects)
    r.PixelAlign(scale);
}

namespace
{

// The parts of s outside b (b overlaps s): bands above and below, then left and right of b.
void Subtract(const IBounds& s, const IBounds& b, std::vector<IBounds>& out)
{
  // The left and right bands span only the rows where b overlaps s, so they do not repeat the top
  // and bottom bands. The result is at most four pieces.
  const float midT = std::max(s.T, b.T);
  const float midB = std::min(s.B, b.B);
  if (b.T > s.T)
    out.push_back({s.L, s.T, s.R, b.T});
  if (b.B < s.B)
    out.push_back({s.L, b.B, s.R, s.B});
  if (b.L > s.L)
    out.push_back({s.L, midT, b.L, midB});
  if (b.R < s.R)
    out.push_back({b.R, midT, s.R, midB});
}

bool ShareEdge(const IBounds& a, const IBounds& b)
{
  // Two rectangles share an edge when they have the same columns and are stacked, or the same rows
  // and sit side by side. Float equality must be exact.
  if (a.L == b.L && a.R == b.R && (a.B == b.T || b.B == a.T))
    return true;
  return a.T == b.T && a.B == b.B && (a.R == b.L || b.R == a.L);
}

} // namespace

void IBoundsList::Optimize()
{
  // Rectangles without area cover nothing; ones that are not finite cannot be drawn (and could
  // keep the cutting below from finishing).
  std::erase_if(mRects,
                [](const IBounds& r)
                {
                  const bool finite =
                      std::isfinite(r.L) && std::isfinite(r.T) && std::isfinite(r.R) && std::isfinite(r.B);
                  // Inverted rectangles such as (10, 0, 5, 10) are dropped as well.
                  return !finite || r.Empty() || !(r.W() > 0.f) || !(r.H() > 0.f);
                });

  // 1. Drop every rectangle inside another (of two equal ones, the later goes).
  for (std::size_t i = 0; i < mRects.size();)
  {
    bool inside = false;
    for (std::size_t j = 0; j < mRects.size() && !inside; ++j)
      inside = j != i && mRects[j].Contains(mRects[i]) && (!(mRects[j] == mRects[i]) || j < i);
    if (inside)
      mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }

  // 2. Cut the smaller of each overlapping pair down to its part outside the larger.
  std::vector<IBounds> pieces;
  // The scan restarts after every cut because erase and insert shift the indices. Each cut
  // replaces the smaller rectangle with pieces that do not overlap the larger one.
  for (bool changed = true; changed;)
  {
    changed = false;
    for (std::size_t i = 0; i < mRects.size() && !changed; ++i)
      for (std::size_t j = i + 1; j < mRects.size() && !changed; ++j)
      {
        if (!mRects[i].Intersects(mRects[j]))
          continue;
        // On equal areas the later one, j, is cut. Example: (0, 0, 10, 10) and (5, 0, 20, 10) have
        // areas 100 and 150, so the first becomes (0, 0, 5, 10).
        const std::size_t small = mRects[i].Area() >= mRects[j].Area() ? j : i;
        const std::size_t big = small == i ? j : i;
        pieces.clear();
        Subtract(mRects[small], mRects[big], pieces);
        mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(small));
        mRects.insert(mRects.end(), pieces.begin(), pieces.end());
        changed = true;
      }
  }

  // 3. Merge rectangles sharing a whole edge, rescanning after each merge.
  for (bool merged = true; merged;)
  {
    merged = false;
    for (std::size_t i = 0; i < mRects.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < mRects.size() && !merged; ++j)
        if (ShareEdge(mRects[i], mRects[j]))
        {
          // The union of two rectangles sharing a whole edge is exactly their combined area, so
          // the coverage does not change.
          mRects[i] = mRects[i].Union(mRects[j]);
          mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
  }
}

} // namespace igraphics
