#pragma once

#include "IPlug/ISender.h"
#include "effect/NoteCont.h"
#include "effect/OrvaneEngine.h"

#include <cstddef>

namespace orvane
{
using ActivityMessage = iplug::ISenderData<1, float>;
using VoiceMessage = iplug::ISenderData<OrvaneEngine::kMaxVoices, NoteCont>;
static_assert(sizeof(ActivityMessage) == 16);
static_assert(sizeof(VoiceMessage) == 208);
static_assert(offsetof(VoiceMessage, mVals) == 16);

// What the editor hears after every block: whether a voice sounded (activity lights,
// control tag 1; value 1.0 or 0.0) and every active voice's pitch, target frequency and
// envelope level in slot order (keyboard, control tag 2; the unused entries are zero).
ActivityMessage MakeActivityMessage(bool anyVoiceRendered);
VoiceMessage MakeVoiceMessage(const OrvaneEngine& engine);

// [audio] Pushes one message of each kind; a queue with 64 waiting drops the new one.
void PushFeedback(iplug::ISender<1, 64, float>& activity, iplug::ISender<8, 64, NoteCont>& voices,
                  const OrvaneEngine& engine, bool anyVoiceRendered);

// Marker positions of the frequency bar, in pixels from its left edge.
struct FreqBarPositions
{
  int mLow = 0;
  int mHigh = 0;
};

// Places the "low freq" and "high freq" markers on a bar `width` pixels wide that spans
// the pitches 10 to 70 semitones above 55 Hz (95.2 to 3227.9 Hz, clamped), at least 10
// pixels apart.
FreqBarPositions ComputeFreqBarPositions(double lowFreq, double highFreq, int width);
} // namespace orvane
