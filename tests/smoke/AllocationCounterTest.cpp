#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using orvane::test::AllocationCounter;

// The counter is what every real-time test relies on: it must see both routes.
TEST(AllocationCounter, SeesNewAndVectorGrowth)
{
  AllocationCounter counter;
  auto p = std::make_unique<int>(3);
  std::vector<double> v(16);
  EXPECT_GE(counter.Count(), 2u);
}

TEST(AllocationCounter, QuietCodeCountsZero)
{
  std::vector<double> v(16);
  AllocationCounter counter;
  for (auto& x : v)
    x = 2.0 * x + 1.0;
  EXPECT_EQ(counter.Count(), 0u);
}

#if !defined(ORVANE_SANITIZED)
TEST(AllocationCounter, SeesMalloc)
{
  AllocationCounter counter;
  void* volatile p = std::malloc(64);
  std::free(p);
  EXPECT_EQ(counter.Count(), 1u);
}
#endif
