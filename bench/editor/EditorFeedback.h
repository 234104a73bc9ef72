#pragma once

// The feedback of one editor tick in the editor benchmarks: a block's worth arrives, the
// activity lamp swaps and four keyboard notes move.
#include "effect/Orvane.h"

#include <cstddef>

namespace orvane::bench
{
class TickFeedback
{
public:
  TickFeedback()
  {
    for (int v = 0; v < 4; ++v)
    {
      mVoices[0].mVals[static_cast<std::size_t>(v)] = {24.0 + 4 * v, 0.0, 0.9};
      mVoices[1].mVals[static_cast<std::size_t>(v)] = {31.0 + 5 * v, 0.0, 0.6};
    }
  }
  // What the plug-in's senders queue for tick i (the next editor tick delivers it).
  void Push(Orvane& plugin, int i)
  {
    plugin.GetActivitySender().PushData({kCtrlTagActivity, 1, 0, {static_cast<float>(i & 1)}});
    plugin.GetVoiceSender().PushData(mVoices[i & 1]);
  }

private:
  VoiceSender::Data mVoices[2] = {{kCtrlTagKeyboard, 4, 0, {}}, {kCtrlTagKeyboard, 4, 0, {}}};
};
} // namespace orvane::bench
