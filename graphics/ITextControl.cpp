/*
 * A text control that paints a background and a label. Every text change goes through SetLabel,
 * which refits the bounds when set-bounds-from-string is on. FitBoundsToString measures the text
 * with the attached graphics and recentres the rectangles on their old midpoint.
 */
#include "graphics/ITextControl.h"

#include "graphics/IGraphics.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace igraphics
{

// A null string is stored as empty.
ITextControl::ITextControl(const IBounds& bounds, const char* str, const ITextStyle& text, const IRgba& bgColor,
                           bool setBoundsFromString)
    : IControl(bounds), mStr(str ? str : ""), mBGColor(bgColor), mSetBoundsFromString(setBoundsFromString)
{
  mIgnoreMouse = true;
  mText = text;
}

void ITextControl::Paint(IGraphics& g)
{
  g.PaintRect(mBGColor, mRECT, &mBlend);
  // The label is not drawn while this control is being edited, so it does not show under the entry
  // field.
  if (!mStr.empty() && g.ControlInTextEntry() != this)
    g.WriteText(mText, mStr.c_str(), mRECT, &mBlend);
}

void ITextControl::OnPrepare()
{
  if (mSetBoundsFromString)
    FitBoundsToString();
}

void ITextControl::SetLabel(const char* str)
{
  const char* s = str ? str : "";
  // Unchanged text returns early: no refit and no redraw.
  if (mStr == s)
    return;
  mStr = s;
  if (mSetBoundsFromString)
    FitBoundsToString();
  MarkDirty(false);
}

void ITextControl::SetLabelFormatted(int maxLength, const char* format, ...)
{
  if (maxLength < 0)
    maxLength = 0;
  // One extra byte holds the terminator, so vsnprintf keeps at most maxLength characters. With
  // maxLength 4, "12345" becomes "1234"; a negative maxLength gives an empty label.
  std::vector<char> buf(static_cast<std::size_t>(maxLength) + 1);
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf.data(), buf.size(), format, args);
  va_end(args);
  SetLabel(buf.data());
}

void ITextControl::FitBoundsToString()
{
  // Without a graphics context there is nothing to measure with, so the bounds stay as they are.
  if (!mGraphics)
    return;
  IBounds box = mRECT;
  const float w = mGraphics->TextExtent(mText, mStr.c_str(), box);
  // An empty string gets zero height, so the control shrinks to a point.
  const float h = mStr.empty() ? 0.f : box.H();
  const float cx = mRECT.MW();
  const float cy = mRECT.MH();
  // Centred on the old midpoint: centre (100, 50) with w = 40 and h = 16 gives (80, 42, 120, 58).
  SetTargetAndDrawRECTs(IBounds(cx - w / 2.f, cy - h / 2.f, cx + w / 2.f, cy + h / 2.f));
  // The hover flag is cleared because the rectangles have moved.
  mMouseIsOver = false;
  OnBoundsChanged();
}

} // namespace igraphics
