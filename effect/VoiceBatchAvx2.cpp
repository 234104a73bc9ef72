// The batched voice loop for CPUs with AVX2: four lanes per vector. Only this file's own code is
// compiled for AVX2 (the target pragma follows every include), and VoiceBatch calls it only after
// checking the CPU. Fused multiply-add stays off, so the results are those of the SSE2 loop.
#include "effect/Voice.h"
#include "effect/VoiceBatch.h"

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

namespace orvane
{
namespace
{
struct Avx2
{
  using V = __m256d;
  using M = __m256d;
  static constexpr int kWidth = 4;

  static V Load(const double* p) { return _mm256_load_pd(p); }
  static void Store(double* p, V v) { _mm256_store_pd(p, v); }
  static V Set1(double x) { return _mm256_set1_pd(x); }
  static V Make(const double (&x)[kWidth]) { return _mm256_set_pd(x[3], x[2], x[1], x[0]); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm256_div_pd(a, b); }
  static V Sqrt(V a) { return _mm256_sqrt_pd(a); }
  static V Abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  static V Neg(V a) { return _mm256_xor_pd(_mm256_set1_pd(-0.0), a); }
  // Ordered comparisons: false when either side is NaN, as in C++.
  static M CmpEq(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static M CmpGt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static M CmpGe(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  static M CmpLt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static V Select(M m, V ifTrue, V ifFalse) { return _mm256_blendv_pd(ifFalse, ifTrue, m); }
  static bool Any(M m) { return _mm256_movemask_pd(m) != 0; }
};
} // namespace
} // namespace orvane

#include "effect/VoiceBatchKernel.h"

namespace orvane
{
void RenderVoiceLanesAvx2(const VoiceRenderSettings& settings, Voice* const* voices, int count, const double* inL,
                          const double* inR, double* outL, double* outR, int n)
{
  lanes::RenderVoiceLanes<Avx2>(settings, voices, count, inL, inR, outL, outR, n);
}
} // namespace orvane

#pragma GCC pop_options
