#pragma once

#include <cmath>

namespace orvane
{
// Output limiter of the "limit" switch: the identity up to |x| = 0.5, then a quadratic Bezier
// segment from (0.5, 0.5) to (2, 0.98855309465694), flat beyond. Odd and monotonic.
inline double SoftClip(double x)
{
  constexpr double kCeiling = 0.98855309465694;
  if (x > 0.5)
  {
    if (x >= 2.0)
      return kCeiling;
    const double z = 0.23868412629887295 - (0.5 - x) * 0.5228938106861201;
    const double t = (std::sqrt(z) - 0.48855309465693997) / 0.5228938106861201;
    return (2.0 * (1.0 - t) * kCeiling + t * kCeiling) * t + (1.0 - t) * (1.0 - t) * 0.5;
  }
  if (x < -0.5)
    return -SoftClip(-x);
  return x; // also passes NaN through unchanged
}
} // namespace orvane
