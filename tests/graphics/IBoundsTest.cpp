/*
 * Checks IBounds rectangle arithmetic and IBoundsList::Optimize. The IBounds cases cover
 * intersection, union, containment with exclusive right and bottom edges, padding, growing to
 * whole device pixels, and clanking a rectangle into its parent. Optimize must turn a list of
 * overlapping, degenerate or adjoining rectangles into one that covers the same cells with no cell
 * covered twice. That is checked on fixed cases, on seeded random integer rectangles, and on exact
 * merge results.
 */
#include "graphics/IBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace igraphics
{
namespace
{

TEST(IBoundsTest, SetOperations)
{
  const IBounds a(0, 0, 10, 10);
  struct Case
  {
    IBounds b;
    bool intersects;
    IBounds intersection;
    IBounds unite;
  };
  // Every case is combined with a, the rectangle 0,0,10,10. Union is checked in both orders to
  // show it is symmetric.
  const Case cases[] = {
      {{5, 5, 15, 15}, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{2, 3, 4, 5}, true, {2, 3, 4, 5}, {0, 0, 10, 10}},
      {{10, 0, 20, 10}, false, {}, {0, 0, 20, 10}}, // only an edge in common
      {{20, 20, 30, 30}, false, {}, {0, 0, 30, 30}},
      {{}, false, {}, {0, 0, 10, 10}}, // the empty rectangle is ignored
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(a.Intersects(c.b), c.intersects);
    EXPECT_EQ(a.Intersect(c.b), c.intersection);
    EXPECT_EQ(a.Union(c.b), c.unite);
    EXPECT_EQ(c.b.Union(a), c.unite);
  }
  EXPECT_TRUE(a.Contains(0, 0));
  // Containment is half-open: the left and top edges are inside, while the right and bottom edges
  // are not.
  EXPECT_FALSE(a.Contains(10, 5)) << "right edge is exclusive";
  EXPECT_FALSE(IBounds().Contains(0, 0));
  EXPECT_TRUE(a.Contains(IBounds(2, 2, 10, 10)));
  // An empty rectangle contains no point and is never contained, even by a larger rectangle.
  EXPECT_FALSE(a.Contains(IBounds()));
  EXPECT_EQ(a.GetPadded(0.75f), IBounds(-0.75f, -0.75f, 10.75f, 10.75f));
}

TEST(IBoundsTest, PixelAlignGrowsToWholeDevicePixels)
{
  struct Case
  {
    IBounds r;
    float scale;
    IBounds expected;
  };
  // Left and top round down, and right and bottom round up, to the grid of 1 / scale. At scale 2
  // the grid is 0.5, so 9.75 becomes 9.5 and 20.2 becomes 20.5. At scale 1, -0.75 becomes -1 and
  // 0.4 becomes 1.
  const Case cases[] = {
      {{9.25f, 9.25f, 20.75f, 20.75f}, 1.f, {9, 9, 21, 21}},
      {{9.25f, 9.75f, 20.75f, 20.2f}, 2.f, {9, 9.5f, 21, 20.5f}},
      {{-0.75f, -0.75f, 0.4f, 0.4f}, 1.f, {-1, -1, 1, 1}},
      {{1, 2, 3, 4}, 1.f, {1, 2, 3, 4}},
      {{}, 2.f, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.r.GetPixelAligned(c.scale), c.expected) << c.scale;
}

TEST(IBoundsTest, ClankPushesARectangleInsideItsParent)
{
  const IBounds parent(10, 10, 50, 30);
  struct Case
  {
    IBounds r;
    IBounds expected;
  };
  // A rectangle that fits is moved inside without changing its size. Right and bottom may go no
  // further than the parent's right minus 1 and bottom minus 1. For example, 45..60, width 15,
  // ends at R = 49 and so L = 34. One wider than the parent is cut to 10..49.
  const Case cases[] = {
      {{20, 15, 30, 20}, {20, 15, 30, 20}}, // inside: unchanged
      {{5, 15, 15, 20}, {10, 15, 20, 20}},  // left: moved right, width kept
      {{20, 5, 30, 12}, {20, 10, 30, 17}},  // above: moved down
      {{45, 15, 60, 20}, {34, 15, 49, 20}}, // right: R = p.R - 1
      {{20, 25, 30, 35}, {20, 19, 30, 29}}, // below: B = p.B - 1
      {{0, 15, 70, 20}, {10, 15, 49, 20}},  // wider than the parent: cut to it
      {{5, 5, 60, 40}, {10, 10, 49, 29}},
  };
  for (const auto& c : cases)
  {
    IBounds r = c.r;
    r.Clank(parent);
    EXPECT_EQ(r, c.expected);
  }
}

// Coverage on a grid of cell centres: how many rectangles cover each cell.
std::vector<int> Coverage(const IBoundsList& list, int size)
{
  // The grid is size x size cells, and each cell is sampled at its centre, x + 0.5 and y + 0.5. A
  // cell counts as covered by every rectangle whose half-open area holds that point.
  std::vector<int> cover(static_cast<std::size_t>(size * size), 0);
  for (const IBounds& r : list)
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (r.Contains(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
          ++cover[static_cast<std::size_t>(y * size + x)];
  return cover;
}

TEST(IBoundsListTest, OptimizeKeepsTheAreaAndRemovesOverlap)
{
  const std::vector<std::vector<IBounds>> cases = {
      {{0, 0, 10, 10}, {2, 2, 5, 5}},                   // one inside another
      {{0, 0, 10, 10}, {0, 0, 10, 10}},                 // twins
      {{0, 0, 10, 10}, {5, 0, 12, 10}},                 // a side band remains
      {{0, 0, 10, 10}, {3, 3, 6, 20}},                  // cut through the middle
      {{0, 0, 20, 20}, {5, 5, 25, 8}, {18, 0, 30, 30}}, // chains
      {{0, 0, 10, 10}, {20, 20, 30, 30}},               // disjoint
  };
  for (const auto& rects : cases)
  {
    IBoundsList list;
    for (const auto& r : rects)
      list.Add(r);
    // Coverage is taken before and after Optimize. Every cell covered before must stay covered, no
    // cell may be added, and no cell may be covered more than once.
    const std::vector<int> before = Coverage(list, 40);
    list.Optimize();
    const std::vector<int> after = Coverage(list, 40);
    for (std::size_t i = 0; i < before.size(); ++i)
    {
      ASSERT_EQ(after[i] > 0, before[i] > 0) << "cell " << i;
      ASSERT_LE(after[i], 1) << "cell " << i << " drawn twice";
    }
  }

  // Random integer rectangles, as aligned dirty regions are.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pos(0, 30);
  std::uniform_int_distribution<int> len(1, 12);
  for (int trial = 0; trial < 200; ++trial)
  {
    IBoundsList list;
    for (int i = 0; i < 6; ++i)
    {
      const float l = static_cast<float>(pos(rng)), t = static_cast<float>(pos(rng));
      list.Add({l, t, l + static_cast<float>(len(rng)), t + static_cast<float>(len(rng))});
    }
    const std::vector<int> before = Coverage(list, 44);
    list.Optimize();
    const std::vector<int> after = Coverage(list, 44);
    for (std::size_t i = 0; i < before.size(); ++i)
    {
      ASSERT_EQ(after[i] > 0, before[i] > 0) << "trial " << trial;
      ASSERT_LE(after[i], 1) << "trial " << trial;
    }
  }
}

TEST(IBoundsListTest, OptimizeDropsRectanglesThatCoverNothing)
{
  IBoundsList list;
  // The zero-width, empty, infinitely wide, NaN and inverted rectangles all cover nothing and are
  // dropped. Only 1,1,2,2 survives.
  list.Add({5, 5, 5, 9});
  list.Add({});
  list.Add({0, 0, INFINITY, 10});
  list.Add({NAN, 0, 4, 4});
  list.Add({3, 3, 1, 1});
  list.Add({1, 1, 2, 2});
  list.Optimize();
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(list.Get(0), IBounds(1, 1, 2, 2));
}

TEST(IBoundsListTest, OptimizeMergesRectanglesSharingAWholeEdge)
{
  IBoundsList list;
  list.Add({0, 0, 10, 5});
  list.Add({0, 5, 10, 10});
  list.Add({10, 0, 20, 10});
  list.Add({40, 0, 50, 5});
  // 0,0,10,5 and 0,5,10,10 share a full edge and merge into 0,0,10,10, which then merges with
  // 10,0,20,10 into 0,0,20,10. The last two rectangles meet along edges of 10 and 9 units, so they
  // stay separate.
  list.Add({41, 5, 50, 10}); // edges of different length: kept apart
  list.Optimize();
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.Get(0), IBounds(0, 0, 20, 10));
  EXPECT_EQ(list.Get(1), IBounds(40, 0, 50, 5));
  EXPECT_EQ(list.Get(2), IBounds(41, 5, 50, 10));
}

} // namespace
} // namespace igraphics
