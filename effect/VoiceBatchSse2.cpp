// The batched voice loop for SSE2, which every x86-64 CPU has: two lanes per vector.
#include "effect/VoiceBatch.h"

#include <emmintrin.h>

namespace orvane
{
namespace
{
// The vector policy that lanes::RenderVoiceLanes is instantiated with: V holds two doubles, M is a
// per-lane mask in the same register type, and kWidth tells the kernel to advance two voices per
// step.
struct Sse2
{
  using V = __m128d;
  using M = __m128d;
  static constexpr int kWidth = 2;

  // The aligned load and store intrinsics need 16-byte aligned addresses, so the kernel's lane
  // buffers must be aligned that way.
  static V Load(const double* p) { return _mm_load_pd(p); }
  static void Store(double* p, V v) { _mm_store_pd(p, v); }
  static V Set1(double x) { return _mm_set1_pd(x); }
  // _mm_set_pd takes the high lane first, so x[0] ends up in lane 0, matching the lane order that
  // Load uses.
  static V Make(const double (&x)[kWidth]) { return _mm_set_pd(x[1], x[0]); }
  static V Add(V a, V b) { return _mm_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm_div_pd(a, b); }
  static V Sqrt(V a) { return _mm_sqrt_pd(a); }
  // -0.0 has only the sign bit set: andnot clears that bit (absolute value) and xor flips it
  // (negation), with no arithmetic involved.
  static V Abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  static V Neg(V a) { return _mm_xor_pd(_mm_set1_pd(-0.0), a); }
  // Ordered comparisons: false when either side is NaN, as in C++.
  static M CmpEq(V a, V b) { return _mm_cmpeq_pd(a, b); }
  static M CmpGt(V a, V b) { return _mm_cmpgt_pd(a, b); }
  static M CmpGe(V a, V b) { return _mm_cmpge_pd(a, b); }
  static M CmpLt(V a, V b) { return _mm_cmplt_pd(a, b); }
  // Comparisons give each lane all ones or all zeros, so the and/andnot/or blend takes each lane
  // whole from one side or the other.
  static V Select(M m, V ifTrue, V ifFalse) { return _mm_or_pd(_mm_and_pd(m, ifTrue), _mm_andnot_pd(m, ifFalse)); }
  // movemask packs the two lanes' sign bits into bits 0 and 1, so any lane whose mask is set makes
  // this true.
  static bool Any(M m) { return _mm_movemask_pd(m) != 0; }
};
} // namespace
} // namespace orvane

#include "effect/VoiceBatchKernel.h"

namespace orvane
{
void RenderVoiceLanesSse2(const VoiceRenderSettings& settings, Voice* const* voices, int count, const double* inL,
                          const double* inR, double* outL, double* outR, int n)
{
  // Forwards unchanged; all of the rendering logic lives in the shared kernel template.
  lanes::RenderVoiceLanes<Sse2>(settings, voices, count, inL, inR, outL, outR, n);
}
} // namespace orvane
