#pragma once

#include <xmmintrin.h>

namespace orvane
{
// Switches flush-to-zero (MXCSR 0x8000) and denormals-are-zero (0x0040) on for the
// lifetime of the object and restores the caller's floating-point control state on every
// way out of the scope. Denormal states in the feedback filters would otherwise cost
// hundreds of cycles per sample as voices decay.
class ScopedFlushDenormals
{
public:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;

  ScopedFlushDenormals() : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | kFlushToZero | kDenormalsAreZero); }
  ~ScopedFlushDenormals() { _mm_setcsr(mSaved); }
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
  unsigned mSaved;
};
} // namespace orvane
