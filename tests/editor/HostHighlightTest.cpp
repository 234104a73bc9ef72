// The host's parameter highlighting reaches the open editor's controls through the adapter's
// view interface, which is the editor's graphics context.

#include "editor/OrvaneEditor.h"
#include "effect/Orvane.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"

#include <gtest/gtest.h>

namespace orvane
{
namespace
{
// The four steps share one editor and run in order, so each step's expected colour can depend on
// the step before it.
TEST(HostHighlight, ReachesTheControlsOfTheParameterInTheOpenEditor)
{
  InstallOrvaneEditor();
  Orvane plugin;
  EXPECT_EQ(plugin.GetAAXViewInterface(), nullptr) << "no editor, no view interface";

  plugin.OpenEditorView(nullptr);
  ASSERT_NE(plugin.GetUI(), nullptr);
  plugin.ArrangeEditor(plugin.GetUI());
  plugin.OnAAXEditorOpened(nullptr);
  iplug::IPlugAAXView_Interface* view = plugin.GetAAXViewInterface();
  // The view interface is the graphics context itself, so the pointer the plug-in returns must
  // equal the UI pointer cast to that interface.
  ASSERT_EQ(view, static_cast<iplug::IPlugAAXView_Interface*>(plugin.GetUI()));

  struct Step
  {
    bool on;
    int colour;
    igraphics::IRgba want;
  };
  // Index 9 expects yellow only because the step before set yellow; the last step switches
  // highlighting off with index 0 and expects red on the linked controls.
  const Step steps[] = {{true, 1, igraphics::kColorBlue},
                        {true, 3, igraphics::kColorYellow},
                        {true, 9, igraphics::kColorYellow}, // an unknown index keeps the colour
                        {false, 0, igraphics::kColorRed}};
  for (const Step& step : steps)
  {
    view->SetParameterHighlight(kResonance, step.on, step.colour);
    int linked = 0;
    plugin.GetUI()->VisitAllControls(
        [&](igraphics::IControl& c)
        {
          // A control is linked when its first slot is bound to kResonance; every other control
          // must report no highlight at every step.
          const bool isLinked = c.ParamOfSlot(0) == kResonance;
          linked += isLinked ? 1 : 0;
          EXPECT_EQ(c.HostHighlight(), isLinked && step.on) << "colour index " << step.colour;
          if (isLinked)
          {
            EXPECT_EQ(c.HighlightColor(), step.want) << "colour index " << step.colour;
          }
        });
    // Without at least one linked control the colour checks would never run and the step would
    // pass on nothing.
    EXPECT_GT(linked, 0);
  }

  // Teardown mirrors opening: the host side is told first, then the view is closed, after which
  // the view interface is null again.
  plugin.OnAAXEditorClosing();
  plugin.CloseEditorView();
  EXPECT_EQ(plugin.GetAAXViewInterface(), nullptr);
}
} // namespace
} // namespace orvane
