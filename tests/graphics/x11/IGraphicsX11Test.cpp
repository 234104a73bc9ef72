// The X11 window layer on a private Xvfb server, driven through the server as a user would (XTest
// moves the real pointer and presses real buttons and keys) and as a host would (it owns the
// parent window, resizes and destroys windows, grabs the pointer).
#include "tests/graphics/x11/X11EditorFixture.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace orvane
{
namespace
{
using namespace igraphics;
using namespace test;

TEST_F(X11Editor, OpensAChildOfTheHostsWindowAndShowsWhatWasDrawnAndThenOnlyWhatChanged)
{
  Open();
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  XQueryTree(mUser, mEditor->EditorWindow(), &root, &parent, &children, &n);
  if (children)
    XFree(children);
  EXPECT_EQ(parent, mParent);
  int w = 0, h = 0;
  WindowSize(mEditor->EditorWindow(), w, h);
  EXPECT_EQ(w, 650);
  EXPECT_EQ(h, 250);
  EXPECT_TRUE(WindowShowsBuffer());
  EXPECT_EQ(mEditor->PixelBuffer().PixelAt(350, 100) & 0xffffff, 0x1428c8u);

  // A change of one control repaints its own area only; the window follows.
  mPad->SetColour(IRgba{255, 200, 30, 30});
  const std::uint64_t before = mEditor->PixelsCopied();
  Pump();
  EXPECT_EQ(mEditor->PixelBuffer().PixelAt(350, 100) & 0xffffff, 0xc81e1eu);
  EXPECT_TRUE(WindowShowsBuffer());
  EXPECT_LE(mEditor->PixelsCopied() - before, 104u * 104u);

  // Parts the server lost (drawn over here) are copied again from the buffer when exposed.
  GC gc = XCreateGC(mUser, mEditor->EditorWindow(), 0, nullptr);
  XSetForeground(mUser, gc, 0xffffff);
  XFillRectangle(mUser, mEditor->EditorWindow(), gc, 0, 0, 650, 250);
  XFreeGC(mUser, gc);
  XSync(mUser, False);
  EXPECT_FALSE(WindowShowsBuffer());
  XClearArea(mUser, mEditor->EditorWindow(), 0, 0, 0, 0, True);
  Pump();
  EXPECT_TRUE(WindowShowsBuffer());
}

TEST_F(X11Editor, AKnobDragHidesAndHoldsThePointerAndGivesItBackWhereItStarted)
{
  Open();
  MoveTo(124, 88);
  Pump();
  Button(1, true);
  Pump();
  EXPECT_TRUE(mEditor->CursorHidden());
  EXPECT_TRUE(mEditor->CursorLocked());
  // 20 units up, one move: 20 / (76 x 2) of the range.
  MoveTo(124, 68);
  Pump();
  int x = 0, y = 0;
  PointerAt(x, y);
  EXPECT_EQ(y, 88) << "held where the drag began";
  Button(1, false);
  Pump();
  EXPECT_FALSE(mEditor->CursorHidden());
  PointerAt(x, y);
  EXPECT_EQ(x, 124);
  EXPECT_EQ(y, 88);
  EXPECT_EQ(mEditor->DefinedCursor(), mEditor->CursorForKind(kCursorArrow));
  // (The knob starts at 0: nothing sent it the parameter's value.)
  EXPECT_NEAR(mDelegate.GetParam(ParamDelegate::kLevel)->NormalisedValue(), 20.0 / 152.0, 0.0015);
  const std::vector<std::string> calls = mDelegate.Take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "begin 3");
  EXPECT_EQ(calls.back(), "end 3");
  EXPECT_EQ(Count(calls, "begin"), 1);
}

// Every press that reached a control ends with exactly one release, however the press ends.
TEST_F(X11Editor, EveryPressEndsWithOneReleaseHoweverItEnds)
{
  struct Case
  {
    const char* mName;
    std::function<void(X11Editor&)> mBetween; // with the left button held on the knob
  };
  const Case cases[] = {
      {"plain release", [](X11Editor&) {}},
      {"another button pressed and released meanwhile",
       [](X11Editor& t)
       {
         t.Button(3, true);
         t.Pump();
         t.Button(3, false);
       }},
      {"the host hides its window (the server ends the grab)", [](X11Editor& t) { XUnmapWindow(t.mUser, t.mParent); }},
      {"the host resizes the editor mid-drag",
       [](X11Editor& t)
       {
         t.MoveTo(124, 70);
         t.Pump();
         XResizeWindow(t.mUser, t.mEditor->EditorWindow(), 975, 375);
       }},
      {"the window closes", [](X11Editor& t) { t.mEditor->CloseEditorWindow(); }},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mName);
    Open();
    mDelegate.Take();
    MoveTo(124, 88);
    Pump();
    Button(1, true);
    Pump();
    c.mBetween(*this);
    Pump();
    Button(1, false);
    Pump();
    const std::vector<std::string> calls = mDelegate.Take();
    EXPECT_EQ(Count(calls, "begin"), 1);
    EXPECT_EQ(Count(calls, "end"), 1);
    if (mEditor->WindowIsOpen())
    {
      EXPECT_EQ(mEditor->PressedButton(), 0u);
      EXPECT_FALSE(mEditor->CursorHidden());
    }
    mEditor.reset();
  }
}

TEST_F(X11Editor, MiddleButtonWheelDoubleClickKeysAndLeaveReachTheControls)
{
  Open();
  MoveTo(350, 100);
  Pump();
  Button(2, true);
  Pump();
  MoveTo(355, 100); // a middle drag moves nothing
  Pump();
  Button(2, false);
  Button(4, true);
  Button(4, false);
  Button(5, true);
  Button(5, false);
  Pump();
  Button(1, true);
  Button(1, false);
  Button(1, true);
  Button(1, false);
  Pump();
  const KeyCode shift = XKeysymToKeycode(mUser, XK_Shift_L), a = XKeysymToKeycode(mUser, XK_a);
  XTestFakeKeyEvent(mUser, shift, True, 0);
  XTestFakeKeyEvent(mUser, a, True, 0);
  XTestFakeKeyEvent(mUser, a, False, 0);
  XTestFakeKeyEvent(mUser, shift, False, 0);
  Pump();
  // Held keys repeat as a release and a press at the same time: only the press is another key.
  XKeyEvent repeat{};
  repeat.display = mUser;
  repeat.window = mEditor->EditorWindow();
  repeat.root = DefaultRootWindow(mUser);
  repeat.x = 350;
  repeat.y = 100;
  repeat.keycode = XKeysymToKeycode(mUser, XK_Return);
  repeat.time = 4242;
  repeat.same_screen = True;
  for (int type : {KeyRelease, KeyPress})
  {
    XEvent e{};
    repeat.type = type;
    e.xkey = repeat;
    XSendEvent(mUser, mEditor->EditorWindow(), False, 0, &e);
  }
  Pump();
  MoveTo(1000, 650); // out of the editor
  Pump();
  const std::vector<std::string> expected = {
      "down", "up", "wheel 1", "wheel -1", "down L", "up", "double", "key 16 ", "key 65 A shift", "key 13 \r",
  };
  ASSERT_GE(mLog.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(mLog.begin(), mLog.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(mLog.back(), "hover end");
}

TEST_F(X11Editor, TheCornerAsksForTheDiagonalResizeCursorAndLeavingGivesBackTheArrow)
{
  Open();
  MoveTo(640, 240);
  Pump();
  EXPECT_EQ(mEditor->DefinedCursor(), mEditor->CursorForKind(kCursorSizeNWSE));
  EXPECT_NE(mEditor->CursorForKind(kCursorSizeNWSE), mEditor->CursorForKind(kCursorArrow));
  MoveTo(1000, 650);
  Pump();
  EXPECT_EQ(mEditor->DefinedCursor(), mEditor->CursorForKind(kCursorArrow));
}

TEST_F(X11Editor, ResizesBothWays)
{
  Open();
  // The editor zooms: its window follows.
  mEditor->ResizeEditor(650, 250, 2.f);
  Pump();
  int w = 0, h = 0;
  WindowSize(mEditor->EditorWindow(), w, h);
  EXPECT_EQ(w, 1300);
  EXPECT_EQ(h, 500);
  EXPECT_TRUE(WindowShowsBuffer());
  // The host sizes the window: the editor takes the zoom that fits.
  XResizeWindow(mUser, mEditor->EditorWindow(), 975, 400);
  Pump();
  EXPECT_FLOAT_EQ(mEditor->ZoomFactor(), 1.5f);
  EXPECT_EQ(mEditor->PixelBuffer().Width(), 975);
  WindowSize(mEditor->EditorWindow(), w, h);
  EXPECT_EQ(h, 375);
}

TEST_F(X11Editor, TheScreenScaleComesFromXftDpi)
{
  struct Case
  {
    double mDpi;
    float mScale;
  };
  for (const Case& c : {Case{0, 1}, Case{96, 1}, Case{120, 1}, Case{144, 2}, Case{192, 2}, Case{288, 3}})
    EXPECT_EQ(IGraphicsX11::ScaleForDpi(c.mDpi), c.mScale) << c.mDpi;
  EXPECT_EQ(IGraphicsX11::ResourceValue("Xft.antialias:\t1\nXft.dpi:\t144\n", "Xft.dpi"), "144");
  EXPECT_EQ(IGraphicsX11::ResourceValue("Xft.dpix:\t1\n", "Xft.dpi"), "");

  const std::string resources = "Xft.dpi:\t192\n";
  XChangeProperty(mUser, DefaultRootWindow(mUser), XInternAtom(mUser, "RESOURCE_MANAGER", False), XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(mUser, False);
  Open();
  EXPECT_EQ(mEditor->ScreenScale(), 2.f);
  int w = 0, h = 0;
  WindowSize(mEditor->EditorWindow(), w, h);
  EXPECT_EQ(w, 1300);
  EXPECT_EQ(h, 500);
  // A change of the desktop's DPI follows.
  XDeleteProperty(mUser, DefaultRootWindow(mUser), XInternAtom(mUser, "RESOURCE_MANAGER", False));
  Pump();
  EXPECT_EQ(mEditor->ScreenScale(), 1.f);
}

TEST_F(X11Editor, TicksEveryTwentyMillisecondsFromIdle)
{
  Open();
  int ticks = 0;
  mEditor->SetEditorTick([&] { ++ticks; });
  std::this_thread::sleep_for(std::chrono::milliseconds(IGraphicsX11::kTickMs + 5));
  mEditor->Idle();
  mEditor->Idle();
  EXPECT_EQ(ticks, 1) << "one tick per period, however often Idle runs";
  std::this_thread::sleep_for(std::chrono::milliseconds(IGraphicsX11::kTickMs + 5));
  mEditor->Idle();
  EXPECT_EQ(ticks, 2);
}

TEST_F(X11Editor, AHostThatDestroysItsWindowFirstLeavesTheEditorClosedAndTheHostRunning)
{
  Open();
  MoveTo(124, 88);
  Pump();
  Button(1, true);
  Pump();
  mDelegate.Take();
  XDestroyWindow(mUser, mParent);
  mParent = XCreateSimpleWindow(mUser, DefaultRootWindow(mUser), 0, 0, 10, 10, 0, 0, 0);
  Pump();
  EXPECT_FALSE(mEditor->WindowIsOpen());
  EXPECT_EQ(Count(mDelegate.Take(), "end"), 1);
  mEditor->CloseEditorWindow(); // again: nothing
  Button(1, false);
  XSync(mUser, False);
}

TEST_F(X11Editor, NoDisplayIsAClearError)
{
  IGraphicsX11 editor(mDelegate, 650, 250, 18);
  editor.SetDisplayName(":9999");
  EXPECT_EQ(editor.OpenEditorWindow(0), 0u);
  EXPECT_EQ(editor.LastError(), "cannot open the X display \":9999\"");
  EXPECT_FALSE(editor.WindowIsOpen());
}

} // namespace
} // namespace orvane
