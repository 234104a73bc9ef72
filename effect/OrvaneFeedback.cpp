/*
 * Builds the editor's messages after each block and places the frequency-bar markers. The two Make
 * functions fill fixed-size sender records from the engine's current state, and PushFeedback
 * queues one record of each. ComputeFreqBarPositions maps the band edges to pixels on a semitone
 * scale.
 */
#include "effect/OrvaneFeedback.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
constexpr int kActivityTag = 1;
constexpr int kKeyboardTag = 2;
} // namespace

ActivityMessage MakeActivityMessage(bool anyVoiceRendered)
{
  ActivityMessage message;
  message.mCtrlTag = kActivityTag;
  message.mNChans = 1;
  message.mChanOffset = 0;
  message.mVals[0] = anyVoiceRendered ? 1.0f : 0.0f;
  return message;
}

VoiceMessage MakeVoiceMessage(const OrvaneEngine& engine)
{
  VoiceMessage message;
  message.mCtrlTag = kKeyboardTag;
  // The channel count carries the number of active voices, so only that many entries are filled.
  message.mNChans = engine.VoiceCount();
  message.mChanOffset = 0;
  for (int v = 0; v < engine.VoiceCount(); ++v)
  {
    const Voice& voice = engine.VoiceAt(v);
    message.mVals[v] = {voice.mPitch, voice.mFrequency, voice.mEnvelope.Level()};
  }
  return message;
}

void PushFeedback(iplug::ISender<1, 64, float>& activity, iplug::ISender<8, 64, NoteCont>& voices,
                  const OrvaneEngine& engine, bool anyVoiceRendered)
{
  activity.PushData(MakeActivityMessage(anyVoiceRendered));
  voices.PushData(MakeVoiceMessage(engine));
}

FreqBarPositions ComputeFreqBarPositions(double lo, double hi, int width)
{
  width = std::max(width, 0); // an inverted bar rectangle has no room for markers
  // This widens the band in the same way as ApplyParams.
  if (lo >= hi)
  {
    if (hi < OrvaneEngine::kMaxFrequency)
      hi = lo + 1.0;
    else
      lo = hi - 1.0;
  }
  auto position = [width](double f)
  {
    // NaN goes to the low end of the bar.
    f = std::isnan(f) ? OrvaneEngine::kMinFrequency
                      : std::clamp(f, OrvaneEngine::kMinFrequency, OrvaneEngine::kMaxFrequency);
    const double pitch = 12.0 * std::log(f / 55.0) / std::log(2.0);
    // Example: 440 Hz is pitch 36, which is (36 − 10) / 60 of the bar, or pixel 86 on a 200-pixel
    // bar.
    return std::clamp(static_cast<int>((pitch - 10.0) / 60.0 * width), 0, width);
  };
  FreqBarPositions p{position(lo), position(hi)};
  if (p.mHigh - p.mLow < 10)
  {
    // (A bar narrower than 10 pixels keeps the markers at 0 and 10.)
    const int m = std::min(std::max((p.mLow + p.mHigh) / 2, 5), std::max(width - 5, 5));
    p = {m - 5, m + 5};
  }
  return p;
}
} // namespace orvane
