#include "effect/SoftClip.h"
#include "effect/Saturation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane
{
namespace
{
constexpr double kCeiling = 0.98855309465694;

TEST(SoftClipTest, KnownValues)
{
  struct Case
  {
    double x;
    double expected;
  };
  const Case cases[] = {
      {0.0, 0.0},      {0.25, 0.25},      {-0.4, -0.4},      {0.5, 0.5},        {-0.5, -0.5},
      {2.0, kCeiling}, {100.0, kCeiling}, {-3.0, -kCeiling}, {1e300, kCeiling}, {-INFINITY, -kCeiling},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SoftClip(c.x), c.expected) << "x = " << c.x;
}

TEST(SoftClipTest, CurveIsContinuousMonotonicAndOdd)
{
  double previous = SoftClip(0.0);
  for (double x = 0.001; x < 2.5; x += 0.001)
  {
    const double y = SoftClip(x);
    ASSERT_GE(y, previous - 1e-15) << x;  // rounding at the joint with the flat part
    ASSERT_LT(y - previous, 0.0011) << x; // no jump at 0.5 or 2
    ASSERT_LE(y, kCeiling + 1e-15);
    ASSERT_EQ(SoftClip(-x), -y);
    previous = y;
  }
  // Just past the knee the curve still follows the identity closely.
  EXPECT_NEAR(SoftClip(0.5001), 0.5001, 1e-6);
}

TEST(SaturateTest, ApproximatesHalfTanhNearZero)
{
  struct Case
  {
    double u;
    double tolerance;
  };
  const Case cases[] = {{-1.0, 0.05}, {-0.3, 1e-3}, {-1e-3, 1e-9}, {0.0, 0.0}, {1e-3, 1e-9}, {0.3, 1e-3}, {2.0, 0.05}};
  for (const Case& c : cases)
    EXPECT_NEAR(Saturate(c.u), std::tanh(c.u / 2.0), c.tolerance) << c.u;
  // At the filters' working scale it is linear to many digits.
  EXPECT_NEAR(Saturate(5e-5) / 2.5e-5, 1.0, 1e-9);
}
} // namespace
} // namespace orvane
