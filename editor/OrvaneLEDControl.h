#pragma once

#include "graphics/IBitmapControl.h"

#include <vector>

namespace orvane
{

// An activity lamp fed by the audio side: a two-frame bitmap (frame 1 dark, frame 2 lit) that
// lights on the activity messages of one sender tag. A red lamp (lit-when-high false) is lit
// while the last value was below 0.5, a green one (true) while it was 0.5 or more.
//
// The graphics context finds a control by its tag and holds each tag once, but both lamps hear
// the same messages. So the lamp that holds the tag passes every message on to the lamps that
// follow it (AddFollower); followers carry no tag of their own. Lamp and followers live in the
// same context and are destroyed together.
class OrvaneLEDControl : public igraphics::IBitmapControl
{
public:
  OrvaneLEDControl(float x, float y, const igraphics::IFramedBitmap& bitmap, int listenTag, bool litWhenHigh);

  // [ui] Single-value records (message tag 0) for the listen tag set the lamp; anything else is
  // ignored. The message then goes on to the followers.
  void OnFeedback(int msgTag, int dataSize, const void* data) override;

  // [ui] follower hears every message this lamp hears. Not owned.
  void AddFollower(OrvaneLEDControl& follower) { mFollowers.push_back(&follower); }

  int ListenTag() const { return mListenTag; }
  bool LitWhenHigh() const { return mLitWhenHigh; }
  bool IsLit() const { return SlotValue(0) >= 0.5; }

private:
  int mListenTag;
  bool mLitWhenHigh;
  std::vector<OrvaneLEDControl*> mFollowers;
};

} // namespace orvane
