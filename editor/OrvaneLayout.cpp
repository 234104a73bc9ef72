/*
 * Builds the editor's controls in a single pass, in drawing order. Parameter-bound controls get
 * their indices from the two tables or from the calls. The keyboard strip and the red lamp are
 * registered under sender tags so the context can route feedback messages to them. The frequency
 * bar is handed to the plug-in, which keeps a pointer to it and places its markers.
 */
#include "editor/IRasterScaleCornerDragControl.h"
#include "editor/OrvaneEditor.h"
#include "editor/OrvaneFreqBarControl.h"
#include "editor/OrvaneKeyboardControl.h"
#include "editor/OrvaneLEDControl.h"
#include "editor/OrvaneResKnobControl.h"
#include "editor/OrvaneResNumControl.h"
#include "effect/Orvane.h"
#include "graphics/IBKnobControl.h"
#include "graphics/IBSwitchControl.h"
#include "graphics/IGraphics.h"
#include "graphics/ITextControl.h"

#include <iterator>

namespace orvane
{

using igraphics::IBounds;
using igraphics::IFramedBitmap;
using igraphics::IRgba;
using igraphics::ITextStyle;

namespace
{
const ITextStyle kVersionLabelStyle("Roboto-Regular", 10.f, IRgba(255, 0, 0, 0), igraphics::kAlignNear,
                                    igraphics::kVAlignMiddle, 0.f, igraphics::kColorWhite, igraphics::kColorBlack);
const ITextStyle kZoomReadoutStyle("Roboto-Regular", 12.f, IRgba(255, 255, 255, 255), igraphics::kAlignCenter,
                                   igraphics::kVAlignMiddle, 0.f, igraphics::kColorWhite, igraphics::kColorBlack);

// The resonator row: knob position, parameter and read-out kind.
struct ResKnob
{
  float mX;
  float mY;
  int mParam;
  // True only for threshold, whose read-out shows the parameter's own value rather than the
  // normalised position.
  bool mAbsoluteReadout;
};
// Listed in adding order, not screen order. On screen x runs from 126 (threshold) to 442
// (release), all at y 174, with read-outs starting 58 units higher at y 116.
constexpr ResKnob kResKnobs[] = {
    {284.f, 174.f, kFxLevel, false}, {206.f, 174.f, kResonance, false}, {126.f, 174.f, kThreshold, true},
    {363.f, 174.f, kAttack, false},  {442.f, 174.f, kRelease, false},
};

struct Switch
{
  float mX;
  float mY;
  int mParam;
};
// Each switch binds one two-state parameter to the shared two-frame button picture.
constexpr Switch kSwitches[] = {{588.f, 190.f, kFilterType}, {19.f, 194.f, kCpuKiller}, {551.f, 190.f, kLimit}};
} // namespace

void LayoutOrvaneEditor(Orvane& plugin, igraphics::IGraphics& g)
{
  // The order of adding is the order of drawing and of hit testing: later controls lie on top.
  g.SetHoverTracking(true);
  // Loaded before any text control names this typeface in its style.
  g.LoadTypeface("Roboto-Regular", "Roboto-Regular.ttf");
  // Added first so it lies beneath every control.
  g.AddBackdrop("bg.png");

  // The activity lamps both hear sender tag 1. The context holds each tag once, so the red lamp
  // holds control tag 1 and passes every activity message on to the green one.
  const IFramedBitmap ledRed = g.LoadFramedBitmap("led-red.png", 2);
  const IFramedBitmap ledGreen = g.LoadFramedBitmap("led-grn.png", 2);
  auto* red = static_cast<OrvaneLEDControl*>(g.AddControl(
      std::make_unique<OrvaneLEDControl>(110.f, 211.f, ledRed, kCtrlTagActivity, false), kCtrlTagActivity));
  auto* green = static_cast<OrvaneLEDControl*>(
      g.AddControl(std::make_unique<OrvaneLEDControl>(181.f, 211.f, ledGreen, kCtrlTagActivity, true)));
  // The green lamp holds no tag, so without this link it would never hear activity messages.
  if (red && green)
    red->AddFollower(*green);

  // One 136-frame strip serves all seven knobs. The digit strip has one frame per digit.
  const IFramedBitmap knob = g.LoadFramedBitmap("knobstack.png", 136);
  const IFramedBitmap numbers = g.LoadFramedBitmap("numbers.png", 10);
  for (const ResKnob& k : kResKnobs)
    g.AddControl(std::make_unique<OrvaneResKnobControl>(k.mX, k.mY, knob, numbers, k.mParam, k.mAbsoluteReadout));
  // The frequency knobs are plain bitmap knobs with the same gearing, without a digit read-out.
  g.AddControl(std::make_unique<igraphics::IBKnobControl>(20.f, 36.f, knob, kHighFreq, igraphics::kVertical, 10.0));
  g.AddControl(std::make_unique<igraphics::IBKnobControl>(20.f, 119.f, knob, kLowFreq, igraphics::kVertical, 10.0));

  const IFramedBitmap button = g.LoadFramedBitmap("button.png", 2);
  for (const Switch& s : kSwitches)
    g.AddControl(std::make_unique<igraphics::IBSwitchControl>(s.mX, s.mY, button, s.mParam));

  const IFramedBitmap selector = g.LoadFramedBitmap("no-of-res-buttons.png", 4);
  // The four frames show the four resonator counts.
  g.AddControl(std::make_unique<OrvaneResNumControl>(537.f, 140.f, selector, kResonators));

  const IFramedBitmap bar = g.LoadFramedBitmap("freq-bar.png", 1);
  // The cast yields null if the returned control is not a frequency bar. SetFreqBar then stores
  // null and places nothing.
  auto* freqBar = dynamic_cast<OrvaneFreqBarControl*>(
      g.AddControl(std::make_unique<OrvaneFreqBarControl>(IBounds(124.f, 92.f, 505.f, 114.f), bar)));
  plugin.SetFreqBar(freqBar, &OrvaneFreqBarControl::FollowRange);

  const IFramedBitmap glow = g.LoadFramedBitmap("glow.png", 1);
  // The keyboard tag lets the voice queue's records reach this control's OnFeedback.
  g.AddControl(std::make_unique<OrvaneKeyboardControl>(IBounds(118.f, 21.f, 508.f, 91.f), glow), kCtrlTagKeyboard);

  g.AddControl(std::make_unique<igraphics::ITextControl>(IBounds(532.f, 93.f, 582.f, 106.f), "v4.1.0",
                                                         kVersionLabelStyle, IRgba(0, 0, 0, 0), false));

  // Added last so it lies above all other controls. Its bounds cover the whole 650 × 250 editor,
  // and its snap steps are copied from kEditorZoomSteps.
  g.AddControl(std::make_unique<igraphics::IRasterScaleCornerDragControl>(
      IBounds(0.f, 0.f, static_cast<float>(kEditorWidth), static_cast<float>(kEditorHeight)), 20.f,
      std::vector<float>(std::begin(kEditorZoomSteps), std::end(kEditorZoomSteps)), IRgba(10, 0, 0, 0),
      IRgba(255, 0, 0, 0), IRgba(255, 0, 0, 0), kZoomReadoutStyle));
}

} // namespace orvane
