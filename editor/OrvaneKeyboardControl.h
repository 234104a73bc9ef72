#pragma once

#include "effect/NoteCont.h"
#include "graphics/IControl.h"
#include "graphics/IFramedBitmap.h"

#include <array>

namespace orvane
{

// The strip above the keyboard picture that glows at the pitches of the sounding voices. It
// covers 61 key positions 6 units apart from x 119 (pitch 10 semitones above 55 Hz, 98 Hz, on
// the first); each voice adds the glow bitmap there, weighted by its envelope level.
class OrvaneKeyboardControl : public igraphics::IControl
{
public:
  static constexpr int kMaxNotes = 8;

  OrvaneKeyboardControl(const igraphics::IBounds& bounds, const igraphics::IFramedBitmap& glow);

  // [ui] A note-list record (message tag 0; the control tag is not checked) replaces the notes.
  // A short record fills only the bytes it has over a preset of 8 zero entries; the count is
  // clamped to 0-8.
  void OnFeedback(int msgTag, int dataSize, const void* data) override;
  // [ui] The glow of each note inside the strip, additively blended.
  void Paint(igraphics::IGraphics& g) override;

  // Left edge of the glow for a pitch, and whether a pitch lies on the strip.
  static float GlowLeft(double pitch);
  static bool OnStrip(double pitch);

  int NoteCount() const { return mCount; }
  const igraphics::IFramedBitmap& GlowBitmap() const { return mGlow; }
  const NoteCont& Note(int i) const { return mNotes[static_cast<std::size_t>(i)]; }

private:
  igraphics::IFramedBitmap mGlow;
  std::array<NoteCont, kMaxNotes> mNotes{};
  int mCount = 0;
};

} // namespace orvane
