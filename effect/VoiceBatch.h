#pragma once

#include "effect/Voice.h"

namespace orvane
{
// How VoiceBatch runs the filters.
enum class VoicePath
{
  kScalar, // one voice after another through Voice::Render: the reference
  kSse2,   // all voices side by side, two lanes per vector (any x86-64 CPU)
  kAvx2,   // four lanes per vector, on CPUs that have AVX2
};

// Renders the sounding voices of a span together. A voice's filter pair is one chain of
// saturating stages per channel, each sample waiting for the previous one; the voices' chains
// are independent, so they run side by side in SIMD lanes and their latencies overlap.
//
// Layout: for the span, the running state of every filter moves out of its voice into lane
// arrays (structure of arrays), lane 2v holding voice v's left filter and lane 2v + 1 its right
// one, padded with silent lanes to whole vectors. Each sample the voices' own glide, envelope and
// tuning calls run as in Voice::Render (the exp only when a cutoff changed), their coefficients
// and levels go to the lanes, the filters step together with the same IEEE operations in the same
// order as their Process (no fused multiply-add), and each voice's output is added to the output
// buffers in voice order. At the end the state moves back: the voice record stays the owner, so
// the engine assigns, moves and releases voices as before. Every path gives the same bits.
//
// A plain value; nothing allocates.
class VoiceBatch
{
public:
  static constexpr int kMaxVoices = 8;

  // Chooses the fastest path the CPU runs.
  VoiceBatch();

  static bool Supports(VoicePath path);
  static VoicePath Fastest();
  // False (and nothing changes) when the CPU lacks the path.
  bool SetPath(VoicePath path);
  VoicePath Path() const { return mPath; }

  // [audio] Runs voices[0..count) over n samples of inL/inR and adds their output to outL/outR,
  // exactly as Voice::Render would one voice after another (outL and outR are separate buffers).
  // Up to kMaxVoices run side by side.
  void Render(const VoiceRenderSettings& settings, Voice* const* voices, int count, const double* inL,
              const double* inR, double* outL, double* outR, int n) const;

private:
  VoicePath mPath;
};

// The two SIMD builds of the batched loop, each in its own file compiled for its instruction set.
void RenderVoiceLanesSse2(const VoiceRenderSettings& settings, Voice* const* voices, int count, const double* inL,
                          const double* inR, double* outL, double* outR, int n);
void RenderVoiceLanesAvx2(const VoiceRenderSettings& settings, Voice* const* voices, int count, const double* inL,
                          const double* inR, double* outL, double* outR, int n);
} // namespace orvane
