// Mouse buttons through orvane-editor's event lines: every button sequence (one button, or two
// overlapping) on every kind of control of the real editor ends its press, and the next click
// goes where it is made.

#include "EditorEvents.h"
#include "EditorSession.h"
#include "effect/Orvane.h"
#include "graphics/IControl.h"
#include "graphics/headless/IGraphicsHeadless.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvane::editor::test
{
namespace
{

// The centre of the control bound to a parameter, as "X Y".
std::string CentreOfParam(igraphics::IGraphics& g, int paramIdx)
{
  for (int i = 0; i < g.NControls(); ++i)
    if (g.ControlAt(i)->ParamOfSlot(0) == paramIdx)
    {
      const igraphics::IBounds r = g.ControlAt(i)->GetRECT();
      return std::to_string(r.MW()) + " " + std::to_string(r.MH());
    }
  ADD_FAILURE() << "no control for parameter " << paramIdx;
  return "0 0";
}

// How many lines of the log read exactly line.
int Count(const std::string& log, const std::string& line)
{
  std::istringstream in(log);
  int n = 0;
  for (std::string l; std::getline(in, l);)
    n += l == line;
  return n;
}

TEST(EditorButtons, EverySequenceEndsItsPressOnEveryKindOfControl)
{
  EditorSession session;
  ASSERT_TRUE(session.Open());
  igraphics::IGraphicsHeadless& g = *session.Graphics();
  std::ostringstream host;
  session.SetHostLog(&host);

  const struct
  {
    const char* name;
    const char* lines; // {} is the point; one event a line
    bool leftPress;    // a left press reaches a control bound to a parameter
  } sequences[] = {
      {"left", "down {}\nup {}\n", true},
      {"right", "down {} right\nup {} right\n", false},
      {"middle", "down {} middle\nup {} middle\n", false},
      {"left, right, left up, right up", "down {}\ndown {} right\nup {}\nup {} right\n", true},
      // The right press on a parameter opened its (empty) context menu and ended there, so the
      // left one is a press of its own.
      {"right, left, right up, left up", "down {} right\ndown {}\nup {} right\nup {}\n", true},
      {"left, middle, middle up, left up", "down {}\ndown {} middle\nup {} middle\nup {}\n", true},
      {"middle, left, middle up, left up", "down {} middle\ndown {}\nup {} middle\nup {}\n", true},
      {"left, middle, left up, middle up", "down {}\ndown {} middle\nup {}\nup {} middle\n", true},
      {"middle double click", "dblclick {} middle\nup {} middle\n", false},
  };
  const struct
  {
    const char* name;
    std::string at;
    int param; // -1: none
    bool toggles;
  } kinds[] = {{"knob", CentreOfParam(g, kFxLevel), kFxLevel, false},
               {"switch", CentreOfParam(g, kFilterType), kFilterType, true},
               {"keyboard", "300 50", -1, false},
               {"background", "580 40", -1, false}};
  const std::string other = CentreOfParam(g, kLimit);

  for (const auto& seq : sequences)
    for (const auto& kind : kinds)
    {
      const std::string what = std::string(seq.name) + " on the " + kind.name;
      std::string script = seq.lines;
      for (std::size_t at = script.find("{}"); at != std::string::npos; at = script.find("{}"))
        script.replace(at, 2, kind.at);
      std::istringstream in(script);
      const EventScript events = ParseEventScript(in);
      ASSERT_EQ(events.mError, "") << what;

      const double before = session.Plugin().GetParam(kFilterType)->CurrentValue();
      host.str("");
      std::string error;
      for (const EditorEvent& e : events.mEvents)
        ASSERT_EQ(session.Apply(e, error), 0) << what << ": " << error;

      const std::string log = host.str();
      if (kind.param >= 0)
      {
        const std::string index = std::to_string(kind.param);
        EXPECT_EQ(Count(log, "begin " + index), seq.leftPress ? 1 : 0) << what << "\n" << log;
        EXPECT_EQ(Count(log, "end " + index), Count(log, "begin " + index)) << what << "\n" << log;
      }
      else
        EXPECT_EQ(log, "") << what;
      EXPECT_FALSE(g.CursorHidden()) << what;
      for (int i = 0; i < g.NControls(); ++i)
        EXPECT_FALSE(g.ControlIsCaptured(g.ControlAt(i))) << what << ": control " << i;
      const bool toggled = session.Plugin().GetParam(kFilterType)->CurrentValue() != before;
      EXPECT_EQ(toggled, kind.toggles && seq.leftPress) << what;

      // The next click goes to the control under it, and only to that one.
      const double limit = session.Plugin().GetParam(kLimit)->CurrentValue();
      std::istringstream click("down " + other + "\nup " + other + "\n");
      for (const EditorEvent& e : ParseEventScript(click).mEvents)
        ASSERT_EQ(session.Apply(e, error), 0) << error;
      EXPECT_NE(session.Plugin().GetParam(kLimit)->CurrentValue(), limit) << "the click after " << what;
      EXPECT_EQ(session.Plugin().GetParam(kFilterType)->CurrentValue() != before, kind.toggles && seq.leftPress)
          << what;
    }
  session.SetHostLog(nullptr);
}

TEST(EditorButtons, MiddleIsAModifierOfPointerLines)
{
  std::istringstream in("down 1 2 middle\nup 1 2 middle shift\ndblclick 1 2 middle\nwheel 1 2 1 middle\n");
  const EventScript script = ParseEventScript(in);
  ASSERT_EQ(script.mError, "");
  ASSERT_EQ(script.mEvents.size(), 4u);
  for (const EditorEvent& e : script.mEvents)
    EXPECT_TRUE(e.mMod.M && !e.mMod.L && !e.mMod.R) << e.mLine;
  EXPECT_TRUE(script.mEvents[1].mMod.S);
}

} // namespace
} // namespace orvane::editor::test
