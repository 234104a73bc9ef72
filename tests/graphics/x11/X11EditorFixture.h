/*
 * Runs the editor inside a host-like parent window on one Xvfb server that is shared by the whole
 * suite. The connection mUser plays both the user (XTest pointer and buttons) and the host (it
 * creates, maps and destroys the parent), while the editor connects separately by display name.
 * Open builds a fixed layout: a background Probe, a knob on level, the pad and a cursor corner.
 * Pump alternates syncing both connections with the editor's Idle. Probes append what reaches them
 * to mLog for tests to compare. TearDown destroys the editor before the parent window and the
 * connection.
 */
#pragma once

// The editor in a host's window on a private Xvfb server, driven through XTest as a user would and
// through the host's own connection as a host would.
#include "graphics/IBKnobControl.h"
#include "graphics/IControl.h"
#include "graphics/x11/IGraphicsX11.h"
#include "tests/graphics/ParamDelegate.h"
#include "tests/graphics/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orvane::test
{
using namespace igraphics;

// A control filled with one colour that writes down what reaches it.
class Probe : public IControl
{
public:
  // The log is held by reference, so it must outlive the probe. A cursor of -1 means the probe
  // never sets a pointer shape.
  Probe(const IBounds& bounds, IRgba colour, std::vector<std::string>& log, int cursor = -1)
      : IControl(bounds), mColour(colour), mLog(log), mCursor(cursor)
  {
  }
  void Paint(IGraphics& g) override { g.PaintRect(mColour, GetRECT()); }
  void OnPointerDown(float, float, const IMouseKeys& mod) override
  {
    // Records the buttons held at the press, e.g. "down L" for a left press.
    mLog.push_back(std::string("down") + (mod.L ? " L" : "") + (mod.R ? " R" : ""));
  }
  void OnPointerUp(float, float, const IMouseKeys&) override { mLog.push_back("up"); }
  void OnDoubleClick(float, float, const IMouseKeys&) override { mLog.push_back("double"); }
  void OnWheel(float, float, const IMouseKeys&, float delta) override
  {
    // The delta is truncated to int, so one wheel step logs "wheel 1" or "wheel -1".
    mLog.push_back("wheel " + std::to_string(static_cast<int>(delta)));
  }
  bool OnKeyDown(float, float, const IKeyPress& key) override
  {
    // Returns true, so each key counts as handled by this control.
    mLog.push_back("key " + std::to_string(key.VK) + " " + key.utf8 + (key.S ? " shift" : "") + (key.C ? " ctrl" : ""));
    return true;
  }
  void OnTextFieldDone(const char* str, int) override { mLog.push_back(std::string("text ") + str); }
  void OnMenuChoice(IPopupMenu* menu, int) override
  {
    mLog.push_back("menu " + std::to_string(menu ? menu->ChosenItemIdx() : -1));
  }
  void OnContextMenuChoice(int item) override { mLog.push_back("context " + std::to_string(item)); }
  void OnHover(float x, float y, const IMouseKeys& mod) override
  {
    // The shape is set only on the first hover after a hover end, not on every move.
    if (mCursor >= 0 && !mHovered)
      mGraphics->SetPointerShape(mCursor);
    mHovered = true;
    IControl::OnHover(x, y, mod);
  }
  void OnHoverEnd() override
  {
    // Logs only when a hover was seen, so a hover end with no hover before it stays silent.
    if (mHovered)
      mLog.push_back("hover end");
    mHovered = false;
    IControl::OnHoverEnd();
  }
  void SetColour(IRgba c)
  {
    mColour = c;
    // Asks for a repaint, so the next Pump shows the new colour.
    MarkDirty(false);
  }

private:
  IRgba mColour;
  std::vector<std::string>& mLog;
  int mCursor;
  bool mHovered = false;
};

constexpr IRgba kGrey{255, 90, 90, 90};
constexpr IRgba kBlue{255, 20, 40, 200};
// Where things are (editor units; the editor sits at the screen's top-left).
const IBounds kKnob{100, 50, 148, 126};
const IBounds kPad{300, 50, 400, 150};
// The bottom-right 30 x 30 units of the 650 x 250 editor.
const IBounds kCorner{620, 220, 650, 250};

class X11Editor : public ::testing::Test
{
public:
  // One server for every test in the suite, logging into gtest's temp dir. An empty Display()
  // means it did not start, which SetUp checks.
  static void SetUpTestSuite() { sServer = std::make_unique<XvfbServer>(::testing::TempDir() + "orvane-x11-xvfb.log"); }
  static void TearDownTestSuite() { sServer.reset(); }

  void SetUp() override
  {
    ASSERT_FALSE(sServer->Display().empty()) << "Xvfb did not start";
    mUser = XOpenDisplay(sServer->Display().c_str());
    ASSERT_NE(mUser, nullptr);
    int ev = 0, err = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(mUser, &ev, &err, &major, &minor));
    // The host's window, top-left on the screen.
    mParent = XCreateSimpleWindow(mUser, DefaultRootWindow(mUser), 0, 0, 1400, 700, 0, 0, 0);
    XMapWindow(mUser, mParent);
    // Parks the pointer outside the editor's future 650 x 250 area, so each test starts with
    // nothing hovered.
    MoveTo(1000, 650);
    XSync(mUser, False);
  }

  void TearDown() override
  {
    // The editor goes first, while the parent window and the server are still there. Then any
    // RESOURCE_MANAGER a test set is removed so it does not carry over to the next test on the
    // shared server.
    mEditor.reset();
    if (mUser)
    {
      XDeleteProperty(mUser, DefaultRootWindow(mUser), XInternAtom(mUser, "RESOURCE_MANAGER", False));
      XDestroyWindow(mUser, mParent);
      XCloseDisplay(mUser);
    }
  }

  // The editor in the host's window with a background, a knob on "level", a pad and a corner that
  // asks for the diagonal resize cursor.
  void Open()
  {
    // Mapped again because a test may have unmapped it.
    XMapWindow(mUser, mParent);
    mEditor = std::make_unique<IGraphicsX11>(mDelegate, 650, 250, 18);
    mEditor->SetDisplayName(sServer->Display());
    // Set before OpenEditorWindow. The controls go in this order, so the knob is control 1.
    mDelegate.SetLayoutFunc(
        [this](IGraphics* g)
        {
          g->SetHoverTracking(true);
          g->AddControl(new Probe(g->GetBounds(), kGrey, mLog));
          auto* knob = new IBKnobControl(kKnob.L, kKnob.T, IFramedBitmap(), ParamDelegate::kLevel, kVertical, 2.0);
          knob->SetTargetAndDrawRECTs(kKnob);
          g->AddControl(knob);
          mPad = new Probe(kPad, kBlue, mLog);
          g->AddControl(mPad);
          g->AddControl(new Probe(kCorner, kBlue, mLog, kCursorSizeNWSE));
        });
    // 0 means failure, with the reason in LastError.
    ASSERT_NE(mEditor->OpenEditorWindow(mParent), 0u) << mEditor->LastError();
    Pump();
  }

  // Lets the server's events reach the editor and the editor paint.
  void Pump(int rounds = 3)
  {
    // Stops once the editor is gone or has lost its display, e.g. after the host destroyed the
    // parent.
    for (int i = 0; i < rounds && mEditor && mEditor->XDisplay(); ++i)
    {
      // Syncing both connections flushes the user's fake input and the editor's own requests to
      // the server before Idle handles what came back.
      XSync(mUser, False);
      XSync(mEditor->XDisplay(), False);
      mEditor->Idle();
    }
  }

  void MoveTo(float x, float y)
  {
    // Screen 0 and absolute coordinates, truncated to int. Because the parent sits at 0,0, screen
    // pixels equal editor units at zoom 1.
    XTestFakeMotionEvent(mUser, 0, static_cast<int>(x), static_cast<int>(y), 0);
    XSync(mUser, False);
  }
  void Button(unsigned button, bool down)
  {
    XTestFakeButtonEvent(mUser, button, down, 0);
    XSync(mUser, False);
  }
  void PointerAt(int& x, int& y)
  {
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(mUser, DefaultRootWindow(mUser), &root, &child, &x, &y, &wx, &wy, &mask);
  }
  void WindowSize(Window w, int& width, int& height)
  {
    XWindowAttributes a{};
    XGetWindowAttributes(mUser, w, &a);
    width = a.width;
    height = a.height;
  }
  int Count(const std::vector<std::string>& calls, const std::string& prefix)
  {
    // rfind(prefix, 0) == 0 is a starts-with test.
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  // True when the window shows exactly the pixel buffer.
  bool WindowShowsBuffer()
  {
    const CairoPixelBuffer& b = mEditor->PixelBuffer();
    // The window's current content. Both sides are masked to 24 bits, so any fourth byte is
    // ignored.
    XImage* shot = XGetImage(mUser, mEditor->EditorWindow(), 0, 0, static_cast<unsigned>(b.Width()),
                             static_cast<unsigned>(b.Height()), AllPlanes, ZPixmap);
    // A failed capture counts as not showing the buffer.
    if (!shot)
      return false;
    bool same = true;
    for (int y = 0; y < b.Height() && same; ++y)
      for (int x = 0; x < b.Width() && same; ++x)
        same = (XGetPixel(shot, x, y) & 0xffffff) == (b.PixelAt(x, y) & 0xffffff);
    XDestroyImage(shot);
    return same;
  }

  static inline std::unique_ptr<XvfbServer> sServer;
  Display* mUser = nullptr; // the user's and the host's connection
  Window mParent = 0;
  ParamDelegate mDelegate;
  std::vector<std::string> mLog;
  Probe* mPad = nullptr;
  std::unique_ptr<IGraphicsX11> mEditor;
};

} // namespace orvane::test
