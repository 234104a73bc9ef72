// orvane-editor: its options, its event scripts and what it writes, through RunEditorTool with
// string streams and files in a temporary folder.

#include "EditorTool.h"
#include "EditorEvents.h"
#include "EditorSession.h"
#include "OrvaneRenderProcessor.h"
#include "RenderSettings.h"
#include "TempDir.h"
#include "editor/OrvaneKeyboardControl.h"
#include "editor/OrvaneLEDControl.h"
#include "graphics/headless/IGraphicsHeadless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace orvane::editor::test
{
namespace
{
using render::test::TempDir;

// Holds the tool's exit code and everything it wrote to its output and error streams, captured as
// strings.
struct ToolRun
{
  int mCode = -1;
  std::string mOut;
  std::string mErr;
};

// Runs the tool in-process with args as its command line, without a program name, and input as its
// standard input. This lets tests feed event scripts through "--events -".
ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = {})
{
  std::ostringstream out, err;
  std::istringstream in(input);
  ToolRun r;
  r.mCode = RunEditorTool(args, {out, err, in});
  r.mOut = out.str();
  r.mErr = err.str();
  return r;
}

// Width and height from a PNG's header; 0, 0 when the file is not one.
std::pair<int, int> PngSize(const std::string& path)
{
  // A PNG starts with an 8-byte signature whose bytes 1 to 3 spell PNG, followed by the IHDR
  // chunk's length and type. The width and height are therefore big-endian 32-bit integers at
  // bytes 16 and 20.
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G')
    return {0, 0};
  // For example, bytes 00 00 02 8A at offset 16 give 650.
  auto be32 = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be32(16), be32(20)};
}

TEST(EditorOptions, ParseTheDocumentedOptionsAndRefuseTheRest)
{
  // Every option appears once, in both "--name value" and "--name=value" forms. A --set name may
  // contain a space, and "--set=limit=off" splits into the name limit and the value off.
  const EditorParseResult ok = ParseEditorArguments({"--preset",
                                                     "Low Glow",
                                                     "--set",
                                                     "fx level=0.5",
                                                     "--set=limit=off",
                                                     "--load-state",
                                                     "s.bin",
                                                     "--zoom",
                                                     "2",
                                                     "--screen-scale=1.5",
                                                     "--audio",
                                                     "in.wav",
                                                     "--at",
                                                     "1.25",
                                                     "--events",
                                                     "-",
                                                     "--snapshot",
                                                     "o.png",
                                                     "--print-params",
                                                     "--log-host"});
  ASSERT_EQ(ok.error, "");
  const EditorOptions& o = ok.options;
  EXPECT_EQ(o.preset, "Low Glow");
  EXPECT_EQ(o.sets, (std::vector<std::pair<std::string, std::string>>{{"fx level", "0.5"}, {"limit", "off"}}));
  EXPECT_EQ(o.loadState, "s.bin");
  EXPECT_EQ(o.zoom, 2.f);
  EXPECT_EQ(o.screenScale, 1.5f);
  EXPECT_EQ(o.audio, "in.wav");
  EXPECT_EQ(o.atSeconds, 1.25);
  EXPECT_EQ(o.events, "-");
  EXPECT_EQ(o.snapshot, "o.png");
  EXPECT_TRUE(o.printParams);
  EXPECT_TRUE(o.logHost);

  struct Bad
  {
    std::vector<std::string> mArgs;
    const char* mError;
  };
  // Each failure must produce exactly this message. The cases cover out-of-range and NaN numbers,
  // --at without --audio, an empty NAME, a missing or unwanted value, a non-PNG snapshot name and
  // a stray word.
  const Bad bad[] = {
      {{"--zoom", "5"}, "--zoom expects a number from 0.5 to 4, got \"5\""},
      {{"--zoom", "nan"}, "--zoom expects a number from 0.5 to 4, got \"nan\""},
      {{"--screen-scale", "0.25"}, "--screen-scale expects a number from 0.5 to 4, got \"0.25\""},
      {{"--audio", "a.wav", "--at", "-1"}, "--at expects seconds (0 or more), got \"-1\""},
      {{"--at", "1"}, "--at needs --audio"},
      {{"--set", "=3"}, "--set expects \"NAME=VALUE\", got \"=3\""},
      {{"--snapshot"}, "--snapshot needs a value"},
      {{"--print-params=yes"}, "--print-params takes no value"},
      {{"--snapshot", "x.jpg"}, "--snapshot writes a PNG picture; give a name ending in .png, not \"x.jpg\""},
      {{"extra"}, "unknown argument \"extra\""},
  };
  // Only the first argument is printed, which is enough to tell the cases apart.
  for (const Bad& b : bad)
    EXPECT_EQ(ParseEditorArguments(b.mArgs).error, b.mError) << b.mArgs[0];
}

TEST(EditorEventScript, ReadsEveryKindOfLine)
{
  // The parser skips comments, blank lines and leading spaces, so 16 lines yield 14 events and the
  // first event records its source line as 3.
  std::istringstream in("# a comment\n"
                        "\n"
                        "down 300 200 shift\n"
                        "  drag 300.5 180\n"
                        "up 300 180 right ctrl alt\n"
                        "dblclick 10 20\n"
                        "hover 5 6\n"
                        "leave\n"
                        "wheel 300 200 -1.5 shift\n"
                        "keydown 1 2 return\n"
                        "keyup 1 2 a\n"
                        "answer-text -24 dB\n"
                        "answer-menu 2\n"
                        "answer-menu cancel\n"
                        "tick\n"
                        "snapshot out.png\n");
  const EventScript script = ParseEventScript(in);
  ASSERT_EQ(script.mError, "");
  ASSERT_EQ(script.mEvents.size(), 14u);
  const auto& e = script.mEvents;
  EXPECT_EQ(e[0].mKind, EditorEvent::kDown);
  EXPECT_EQ(e[0].mLine, 3);
  // A down with no button word is a left press, and shift sets S alongside it.
  EXPECT_TRUE(e[0].mMod.L && e[0].mMod.S && !e[0].mMod.R);
  EXPECT_EQ(e[1].mX, 300.5f);
  EXPECT_TRUE(e[2].mMod.R && !e[2].mMod.L && e[2].mMod.C && e[2].mMod.A);
  EXPECT_EQ(e[4].mKind, EditorEvent::kHover);
  EXPECT_FALSE(e[4].mMod.L);
  EXPECT_EQ(e[6].mDelta, -1.5f);
  // The word return becomes virtual key 0x0D, and a letter becomes its upper-case code while
  // keeping its lower-case text.
  EXPECT_EQ(e[7].mKey.VK, 0x0D);
  EXPECT_EQ(e[8].mKey.VK, 'A');
  EXPECT_STREQ(e[8].mKey.utf8, "a");
  EXPECT_EQ(e[9].mText, "-24 dB");
  EXPECT_EQ(e[10].mMenuIndex, 2);
  // The word cancel reads as menu index -1.
  EXPECT_EQ(e[11].mMenuIndex, -1);
  EXPECT_EQ(e[12].mKind, EditorEvent::kTick);
  EXPECT_EQ(e[13].mText, "out.png");
}

TEST(EditorEventScript, NamesTheFirstBadLine)
{
  const char* bad[] = {"click 1 2",     "down 1",      "down 1 x",        "down 1 2 meta", "hover 1 2 shift",
                       "wheel 1 2",     "keydown 1 2", "keydown 1 2 f13", "answer-menu",   "answer-menu -1",
                       "answer-menu x", "tick now",    "snapshot",        "leave 3"};
  for (const char* line : bad)
  {
    std::istringstream in(std::string("tick\n# fine\n") + line + "\ntick\n");
    const EventScript script = ParseEventScript(in);
    // rfind starting at position 0 matches only a prefix.
    EXPECT_EQ(script.mError.rfind("line 3: ", 0), 0u) << line << " -> " << script.mError;
  }
}

TEST(EditorTool, HelpListsEveryOption)
{
  // Help exits with 0 and must mention every option, the event kinds that take arguments, and the
  // exit codes.
  const ToolRun r = RunTool({"--help"});
  EXPECT_EQ(r.mCode, 0);
  for (const char* option : {"--preset", "--set", "--load-state", "--zoom", "--screen-scale", "--audio", "--at",
                             "--events", "--snapshot", "--print-params", "--list-presets", "--log-host", "answer-text",
                             "answer-menu", "dblclick", "wheel", "keydown", "Exit codes"})
    EXPECT_NE(r.mOut.find(option), std::string::npos) << option;
}

TEST(EditorTool, PrintsTheParametersExactlyAsTheRendererDoes)
{
  // The expected text comes from the renderer's own ApplySettings and PrintParams for the same
  // preset and --set. Comparing whole strings keeps both tools' formats identical.
  const ToolRun r = RunTool({"--preset", "Low Glow", "--set", "threshold=-24", "--print-params"});
  ASSERT_EQ(r.mCode, 0) << r.mErr;
  render::OrvaneRenderProcessor reference;
  render::RenderOptions settings;
  settings.preset = "Low Glow";
  settings.sets = {{"threshold", "-24"}};
  std::ostringstream err, want;
  ASSERT_EQ(render::ApplySettings(reference, settings, err), 0);
  render::PrintParams(reference, want);
  EXPECT_EQ(r.mOut, want.str());
}

// The presets its "see --list-presets" hints at, listed by the renderer's own code.
TEST(EditorTool, ListsThePresetsAsTheRendererDoes)
{
  const ToolRun r = RunTool({"--list-presets"});
  ASSERT_EQ(r.mCode, 0) << r.mErr;
  render::OrvaneRenderProcessor reference;
  std::ostringstream want;
  render::ListPresets(reference, want);
  EXPECT_EQ(r.mOut, want.str());

  // A misspelt preset is a usage error with code 2, and the message suggests the nearest preset
  // name.
  const ToolRun misspelt = RunTool({"--preset", "Talking Base"});
  EXPECT_EQ(misspelt.mCode, 2);
  EXPECT_NE(misspelt.mErr.find("orvane-editor: no preset named \"Talking Base\"; did you mean \"Talking Bass\"? (see "
                               "--list-presets"),
            std::string::npos)
      << misspelt.mErr;
}

// The parameters are printed as the events left them (the state the snapshot shows), after
// the host log of those events.
TEST(EditorTool, PrintsTheParametersAfterTheEvents)
{
  const std::string drag = "down 314 210\ndrag 314 190\nup 314 190\n"; // the "fx level" knob, upwards
  const ToolRun r = RunTool({"--log-host", "--events", "-", "--print-params"}, drag);
  ASSERT_EQ(r.mCode, 0) << r.mErr;
  // Parameter lines are tab separated. Position params + 12 lands on the tab before the value, and
  // stod skips it as whitespace.
  const auto params = r.mOut.find("0\t1\tfx level\t");
  ASSERT_NE(params, std::string::npos) << r.mOut;
  // With --log-host, the events' log must come before the parameter listing.
  EXPECT_GT(params, r.mOut.rfind("end 0")) << "the log of the events comes first";
  EXPECT_GT(std::stod(r.mOut.substr(params + 12)), 0.75) << r.mOut.substr(params);
}

TEST(EditorTool, SnapshotsHaveTheEditorsSizeTimesZoomAndScreenScale)
{
  TempDir dir;
  struct Case
  {
    std::vector<std::string> mArgs;
    std::pair<int, int> mSize;
  };
  // The snapshot size is 650×250 times zoom times screen scale. For example, zoom 1.5 with screen
  // scale 2 gives 650 × 3 = 1950 by 250 × 3 = 750.
  const Case cases[] = {{{}, {650, 250}},
                        {{"--zoom", "2"}, {1300, 500}},
                        {{"--screen-scale", "2"}, {1300, 500}},
                        {{"--zoom", "1.5", "--screen-scale", "2"}, {1950, 750}}};
  for (const Case& c : cases)
  {
    std::vector<std::string> args = c.mArgs;
    args.insert(args.end(), {"--snapshot", dir / "e.png"});
    const ToolRun r = RunTool(args);
    ASSERT_EQ(r.mCode, 0) << r.mErr;
    // Every case writes the same file, so each check reads the snapshot just written.
    EXPECT_EQ(PngSize(dir / "e.png"), c.mSize);
  }
}

TEST(EditorTool, ReportsFilesItCannotReadOrWriteAndBadNames)
{
  TempDir dir;
  std::ofstream(dir / "bad.txt") << "tick\n\ndown 1 2 meta\n";
  std::ofstream(dir / "jpeg.txt") << "tick\nsnapshot " << dir / "s.jpg"
                                  << "\n";
  struct Case
  {
    std::vector<std::string> mArgs;
    int mCode;
    const char* mMessage;
  };
  // Code 1 means a file could not be read or written, and code 2 means a bad name or usage.
  // Messages must carry orvane-editor's prefix, never the renderer's.
  const Case cases[] = {
      {{"--events", dir / "missing.txt"}, 1, "cannot read the events file"},
      {{"--events", dir / "bad.txt", "--snapshot", dir / "never.png"}, 2, "line 3: unknown modifier \"meta\""},
      {{"--audio", dir / "missing.wav"}, 1, "missing.wav"},
      {{"--events", dir / "jpeg.txt"}, 2, "line 2: snapshot writes a PNG picture"},
      {{"--snapshot", dir / "e.jpg"}, 2, "--snapshot writes a PNG picture"},
      {{"--snapshot", dir / "no-such-folder/e.png"}, 1, "cannot write"},
      {{"--preset", "No Such Preset"}, 2, "orvane-editor: "},
      {{"--set", "volume=1"}, 2, "no parameter named \"volume\""},
      {{"--zoom", "9"}, 2, "Try 'orvane-editor --help'"},
  };
  for (const Case& c : cases)
  {
    const ToolRun r = RunTool(c.mArgs);
    EXPECT_EQ(r.mCode, c.mCode) << c.mArgs[1];
    EXPECT_NE(r.mErr.find(c.mMessage), std::string::npos) << r.mErr;
    EXPECT_EQ(r.mErr.find("orvane-render: "), std::string::npos) << r.mErr;
  }
  // The bad events file is refused before anything runs, so the --snapshot given alongside it must
  // never be written.
  EXPECT_FALSE(std::ifstream(dir / "never.png").good()) << "a bad script writes nothing";
  EXPECT_FALSE(std::ifstream(dir / "s.jpg").good() || std::ifstream(dir / "e.jpg").good()) << "a JPEG name gets no PNG";
}

TEST(EditorTool, EventsFromStandardInputAndScriptedSnapshots)
{
  TempDir dir;
  // A snapshot inside the script uses the zoom as well: 650×250 × 1.5 = 975×375.
  const ToolRun r = RunTool({"--events", "-", "--zoom", "1.5"}, "tick\nsnapshot " + dir / "s.png" + "\n");
  ASSERT_EQ(r.mCode, 0) << r.mErr;
  EXPECT_EQ(PngSize(dir / "s.png"), (std::pair<int, int>{975, 375}));
}

// The F major chord of the demo (F3 C4 F4 A4, from 1.5 s): a second into it the keyboard glows
// at pitches of its notes (octaves included: voices may ring an octave away) and the green lamp
// is lit.
TEST(EditorEndToEnd, AChordInTheAudioLightsTheKeysOfItsNotes)
{
  EditorSession session;
  ASSERT_TRUE(session.Open());
  std::ostringstream err;
  // Plays the demo up to 2.5 s, which is a second into the chord starting at 1.5 s.
  ASSERT_EQ(session.PlayAudio(kDemoAudio, 2.5, err), 0) << err.str();
  igraphics::IGraphicsHeadless& g = *session.Graphics();
  const auto* keys = dynamic_cast<OrvaneKeyboardControl*>(g.FindControlByTag(kCtrlTagKeyboard));
  ASSERT_NE(keys, nullptr);
  int glowing = 0;
  for (int i = 0; i < keys->NoteCount(); ++i)
  {
    const double pitch = keys->Note(i).mPitch;
    // Pitch 0 is A, so F, C and A are pitch classes 8, 3 and 0. Rounding before taking the
    // remainder lets slightly detuned pitches still count.
    const int pitchClass = static_cast<int>(std::lround(pitch)) % 12;
    EXPECT_NEAR(pitch, std::round(pitch), 0.3) << i;
    EXPECT_TRUE(pitchClass == 8 || pitchClass == 3 || pitchClass == 0) << "pitch " << pitch;
    EXPECT_TRUE(OrvaneKeyboardControl::OnStrip(pitch));
    glowing += keys->Note(i).mLevel > 0.05;
  }
  // At least two notes must glow above a level of 0.05, so the test does not pass with a silent
  // keyboard.
  EXPECT_GE(glowing, 2);
  int lit = 0;
  for (int i = 0; i < g.NControls(); ++i)
    if (const auto* lamp = dynamic_cast<OrvaneLEDControl*>(g.ControlAt(i)))
      lit += lamp->IsLit() ? (lamp->LitWhenHigh() ? 1 : 10) : 0;
  EXPECT_EQ(lit, 1) << "green lit, red dark";
}

// A drag on the "fx level" knob (284..345 x 174..249) tells the host that a gesture begins,
// every new value, and the end; a drag of the corner handle asks the host for the new size.
TEST(EditorEndToEnd, DragsPrintTheirCallsTowardsTheHost)
{
  // The knob drag moves up in two steps. The handle drag goes from (645, 245) to (967.5, 367.5),
  // which is 1.5 times as far from the origin.
  const ToolRun r =
      RunTool({"--log-host", "--events", "-"}, "down 314 210\ndrag 314 200\ndrag 314 190\nup 314 190\n"
                                               "# the corner handle, from (645, 245) to one and a half times as far\n"
                                               "down 645 245\ndrag 967.5 367.5\nup 967.5 367.5\n");
  ASSERT_EQ(r.mCode, 0) << r.mErr;
  std::istringstream lines(r.mOut);
  std::vector<std::string> words;
  std::vector<std::string> kinds;
  std::vector<double> values;
  for (std::string line; std::getline(lines, line);)
  {
    std::istringstream in(line);
    std::string kind;
    // Each line must be a begin, end or set of parameter 0, or a resize. Anything else fails as a
    // kind that is not resize.
    int index = -1;
    in >> kind;
    kinds.push_back(kind);
    if (kind == "set")
    {
      double v = -1.0;
      in >> index >> v;
      EXPECT_EQ(index, 0) << line;
      values.push_back(v);
    }
    else if (kind == "begin" || kind == "end")
    {
      in >> index;
      EXPECT_EQ(index, 0) << line;
    }
    else
      EXPECT_EQ(kind, "resize") << line;
  }
  ASSERT_GE(kinds.size(), 4u) << r.mOut;
  EXPECT_EQ(kinds.front(), "begin");
  const auto end = std::find(kinds.begin(), kinds.end(), "end");
  ASSERT_NE(end, kinds.end());
  // Exactly one set per drag line must come before the first end, and each value must be higher
  // than the last.
  EXPECT_EQ(std::count(kinds.begin(), end, "set"), 2) << r.mOut;
  ASSERT_EQ(values.size(), 2u);
  EXPECT_GT(values[0], 0.75);
  EXPECT_GT(values[1], values[0]);
  // The handle: at least one resize, and the last one snapped to 150 %.
  EXPECT_NE(r.mOut.rfind("resize 975 375 1.5\n"), std::string::npos) << r.mOut;
  // Comparing the log's tail proves that the snapped resize is the last line, with nothing after
  // it.
  EXPECT_EQ(r.mOut.substr(r.mOut.size() - std::string("resize 975 375 1.5\n").size()), "resize 975 375 1.5\n");
}

} // namespace
} // namespace orvane::editor::test
