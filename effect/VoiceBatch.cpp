#include "effect/VoiceBatch.h"

#include <algorithm>

namespace orvane
{
VoiceBatch::VoiceBatch() : mPath(Fastest()) {}

bool VoiceBatch::Supports(VoicePath path)
{
  if (path != VoicePath::kAvx2)
    return true;
  // Also false when the operating system does not save the AVX registers.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

VoicePath VoiceBatch::Fastest()
{
  return Supports(VoicePath::kAvx2) ? VoicePath::kAvx2 : VoicePath::kSse2;
}

bool VoiceBatch::SetPath(VoicePath path)
{
  if (!Supports(path))
    return false;
  mPath = path;
  return true;
}

void VoiceBatch::Render(const VoiceRenderSettings& settings, Voice* const* voices, int count, const double* inL,
                        const double* inR, double* outL, double* outR, int n) const
{
  if (count <= 0 || n <= 0)
    return;
  switch (mPath)
  {
  case VoicePath::kScalar:
    for (int v = 0; v < count; ++v)
      voices[v]->Render(settings, inL, inR, outL, outR, n);
    break;
  case VoicePath::kSse2:
  case VoicePath::kAvx2:
    // More voices than lanes go in further rounds: each sample still sums them in voice order.
    for (int first = 0; first < count; first += kMaxVoices)
    {
      const int batch = std::min(count - first, kMaxVoices);
      if (mPath == VoicePath::kAvx2)
        RenderVoiceLanesAvx2(settings, voices + first, batch, inL, inR, outL, outR, n);
      else
        RenderVoiceLanesSse2(settings, voices + first, batch, inL, inR, outL, outR, n);
    }
    break;
  }
}
} // namespace orvane
