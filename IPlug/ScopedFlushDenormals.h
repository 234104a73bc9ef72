#pragma once

#include <xmmintrin.h>

namespace iplug
{
// Switches flush-to-zero (MXCSR 0x8000) and denormals-are-zero (0x0040) on for the
// lifetime of the object and restores the caller's floating-point control state on every
// way out of the scope. Denormal states in the feedback filters would otherwise cost
// hundreds of cycles per sample as voices decay. Flush-to-zero also covers the conversion
// of the engine's doubles to the host's floats: a double of 1e-40 is normal, its float is
// not, so every format adapter holds one of these across its whole render call, the
// conversions and bypass crossfades included.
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
} // namespace iplug
