/*
 * Sets a two-frame lamp from activity messages and forwards each message unchanged to its
 * followers, which test their own listen tag.
 */
#include "editor/OrvaneLEDControl.h"

#include "IPlug/ISender.h"

#include <algorithm>
#include <cstring>

namespace orvane
{

OrvaneLEDControl::OrvaneLEDControl(float x, float y, const igraphics::IFramedBitmap& bitmap, int listenTag,
                                   bool litWhenHigh)
    : IBitmapControl(x, y, bitmap, -1, igraphics::kBlendSrcOver), mListenTag(listenTag), mLitWhenHigh(litWhenHigh)
{
}

void OrvaneLEDControl::OnFeedback(int msgTag, int dataSize, const void* data)
{
  if (msgTag != iplug::kUpdateMessage || dataSize < 1 || !data)
    return;

  // A short message fills only the bytes it has; the rest keeps this preset.
  iplug::ISenderData<1, float> record;
  record.mCtrlTag = -1;
  record.mVals[0] = 0.f;
  std::memcpy(&record, data, std::min<std::size_t>(static_cast<std::size_t>(dataSize), sizeof record));
  // The incoming bytes may carry any tag. Only a matching one changes this lamp, but forwarding
  // below happens regardless.
  if (record.mCtrlTag == mListenTag)
  {
    // A red lamp (lit-when-high false) given 0.2 sees false == false and stores 1, so it is lit. A
    // green lamp given 0.2 stores 0.
    StoreValue((record.mVals[0] >= 0.5f) == mLitWhenHigh ? 1.0 : 0.0);
    MarkDirty(false);
  }

  for (OrvaneLEDControl* follower : mFollowers)
    follower->OnFeedback(msgTag, dataSize, data);
}

} // namespace orvane
