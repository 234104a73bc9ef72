/*
 * Keeps the latest list of sounding voices from the feedback queue and paints one additive glow
 * per voice inside the strip. Pitch maps linearly to x, 6 units per semitone.
 */
#include "editor/OrvaneKeyboardControl.h"

#include "IPlug/ISender.h"
#include "graphics/IGraphics.h"

#include <algorithm>
#include <cstring>

namespace orvane
{

OrvaneKeyboardControl::OrvaneKeyboardControl(const igraphics::IBounds& bounds, const igraphics::IFramedBitmap& glow)
    : IControl(bounds), mGlow(glow)
{
}

void OrvaneKeyboardControl::OnFeedback(int msgTag, int dataSize, const void* data)
{
  if (msgTag != iplug::kUpdateMessage || dataSize < 1 || !data)
    return;

  // The preset makes a record shorter than the struct fall back to 8 notes of zeros, with each
  // NoteCont default-initialised.
  iplug::ISenderData<kMaxNotes, NoteCont> record;
  record.mCtrlTag = -1;
  record.mNChans = kMaxNotes;
  record.mChanOffset = 0;
  std::memcpy(&record, data, std::min<std::size_t>(static_cast<std::size_t>(dataSize), sizeof record));

  // The clamp guards the copy below against a negative or oversized count in the incoming bytes.
  mCount = std::clamp(record.mNChans, 0, kMaxNotes);
  std::copy_n(record.mVals.begin(), mCount, mNotes.begin());
  MarkDirty(false);
}

bool OrvaneKeyboardControl::OnStrip(double pitch)
{
  const double k = pitch - 10.0;
  // The half-semitone margins keep pitches that round to the 61 keys. For example, 9.5 is inside,
  // 70.4 gives k 60.4 and is inside, and 70.5 is outside.
  return k >= -0.5 && k < 60.5;
}

float OrvaneKeyboardControl::GlowLeft(double pitch)
{
  // This is an absolute x, not relative to the control's left edge. Pitch 10 gives 119, and pitch
  // 22, an octave up, gives 12 × 6 + 119 = 191.
  return static_cast<float>((pitch - 10.0) * 6.0) + 119.f;
}

void OrvaneKeyboardControl::Paint(igraphics::IGraphics& g)
{
  for (int i = 0; i < mCount; ++i)
  {
    const NoteCont& note = mNotes[static_cast<std::size_t>(i)];
    if (!OnStrip(note.mPitch))
      continue;
    const float left = GlowLeft(note.mPitch);
    const igraphics::IBounds rect(left, mRECT.T, left + static_cast<float>(mGlow.FrameWidth()), mRECT.B);
    // The envelope level, clamped to 0..1, becomes the blend weight, so a fading voice dims its
    // glow.
    const igraphics::IBlendMode blend(igraphics::kBlendAdd, static_cast<float>(std::clamp(note.mLevel, 0.0, 1.0)));
    g.BlitFrame(mGlow, rect, 1, &blend);
  }
}

} // namespace orvane
