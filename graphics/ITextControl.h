#pragma once

#include "graphics/IControl.h"

#include <string>

namespace igraphics
{

// A line of text on a filled background. It ignores the mouse. With set-bounds-from-string its
// rectangles follow the text: the measured width and height, centred where the control was.
class ITextControl : public IControl
{
public:
  ITextControl(const IBounds& bounds, const char* str = "", const ITextStyle& text = kDefaultTextStyle,
               const IRgba& bgColor = kColorTransparent, bool setBoundsFromString = false);

  // [ui] The background, then the text unless this control is in text entry.
  void Paint(IGraphics& g) override;
  // [ui] Fits the rectangles to the text when asked to.
  void OnPrepare() override;

  // [ui] Stores a changed text, refits when asked to and marks dirty.
  virtual void SetLabel(const char* str);
  // [ui] SetLabel with printf-style formatting, cut to maxLength bytes.
  virtual void SetLabelFormatted(int maxLength, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // [ui] SetLabel("").
  virtual void ClearLabel() { SetLabel(""); }

  const std::string& GetLabel() const { return mStr; }
  const IRgba& BackgroundColor() const { return mBGColor; }

protected:
  void FitBoundsToString();

  std::string mStr;
  IRgba mBGColor;
  bool mSetBoundsFromString;
};

} // namespace igraphics
