#pragma once

namespace orvane
{
// The filters' saturating nonlinearity T(u) = P(u) / (P(u) + 12) with P(u) = ((u + 3) * u + 6) * u,
// a rational approximation of tanh(u / 2). Both filters scale their states by 5e-5 or less before
// calling it, so at ordinary signal levels it is close to u / 2. It is not odd: for u below about
// -2.51 the denominator changes sign, which the filters never reach at audio levels.
inline double Saturate(double u)
{
  const double p = ((u + 3.0) * u + 6.0) * u;
  return p / (p + 12.0);
}
} // namespace orvane
