#include "editor/OrvaneEditor.h"
#include "editor/OrvaneFreqBarControl.h"
#include "editor/OrvaneKeyboardControl.h"
#include "editor/OrvaneLEDControl.h"
#include "effect/Orvane.h"
#include "graphics/IGraphics.h"

namespace orvane
{

using igraphics::IBounds;
using igraphics::IFramedBitmap;

void LayoutOrvaneEditor(Orvane& plugin, igraphics::IGraphics& g)
{
  // The order of adding is the order of drawing and of hit testing: later controls lie on top.
  g.SetHoverTracking(true);
  g.LoadTypeface("Roboto-Regular", "Roboto-Regular.ttf");
  g.AddBackdrop("bg.png");

  // The activity lamps. The context holds each tag once, so the red lamp holds tag 1 and passes
  // every activity message on to the green one.
  const IFramedBitmap ledRed = g.LoadFramedBitmap("led-red.png", 2);
  const IFramedBitmap ledGreen = g.LoadFramedBitmap("led-grn.png", 2);
  auto* red = static_cast<OrvaneLEDControl*>(g.AddControl(
      std::make_unique<OrvaneLEDControl>(110.f, 211.f, ledRed, kCtrlTagActivity, false), kCtrlTagActivity));
  auto* green = static_cast<OrvaneLEDControl*>(
      g.AddControl(std::make_unique<OrvaneLEDControl>(181.f, 211.f, ledGreen, kCtrlTagActivity, true)));
  if (red && green)
    red->AddFollower(*green);

  const IFramedBitmap bar = g.LoadFramedBitmap("freq-bar.png", 1);
  auto* freqBar = static_cast<OrvaneFreqBarControl*>(
      g.AddControl(std::make_unique<OrvaneFreqBarControl>(IBounds(124.f, 92.f, 505.f, 114.f), bar)));
  plugin.SetFreqBar(freqBar, &OrvaneFreqBarControl::FollowRange);

  const IFramedBitmap glow = g.LoadFramedBitmap("glow.png", 1);
  g.AddControl(std::make_unique<OrvaneKeyboardControl>(IBounds(118.f, 21.f, 508.f, 91.f), glow), kCtrlTagKeyboard);
}

} // namespace orvane
