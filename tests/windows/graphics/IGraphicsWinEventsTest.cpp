// Window messages reaching the editor's controls under wine64: real mouse input (SendInput) for
// presses and drags, sent messages where Wine cannot make the event (pen or touch marks, touch
// input, file drops), the wheel, keys, hover and tooltips, and the native text field.
#include "TestEditor.h"
#include "WinTestHost.h"

#include "IPlug/IParam.h"
#include "graphics/windows/IGraphicsWin.h"
#include "graphics/windows/WinUTF.h"

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace igraphics::test
{
namespace
{

// What a control heard, in order.
struct Event
{
  // Which callback fired: down, up, drag, double, wheel, key, text, paths or textfield.
  std::string what;
  // dX and dY are set only for drags, and delta only for the wheel.
  float x = 0.f, y = 0.f, dX = 0.f, dY = 0.f, delta = 0.f;
  IMouseKeys mod;
  IKeyPress key;
  // Holds dropped paths, dropped text or the committed text field string; the text cases hold one
  // element.
  std::vector<std::string> paths;
};

// Fills only the pointer fields; the callers that need key or paths set those afterwards.
Event Make(const char* what, float x = 0.f, float y = 0.f, float dX = 0.f, float dY = 0.f, float delta = 0.f,
           const IMouseKeys& mod = {})
{
  Event e;
  e.what = what;
  e.x = x;
  e.y = y;
  e.dX = dX;
  e.dY = dY;
  e.delta = delta;
  e.mod = mod;
  return e;
}

// A swatch that appends every callback it receives to a log owned by the fixture and accepts
// drops, so each test can compare what reached it and in what order.
class RecordingControl : public SwatchControl
{
public:
  RecordingControl(const IBounds& r, std::vector<Event>& log) : SwatchControl(r, kColorRed, kColorGreen), mLog(log) {}

  void OnPointerDown(float x, float y, const IMouseKeys& mod) override
  {
    mLog.push_back(Make("down", x, y, 0, 0, 0, mod));
    // The drag test relies on this hidden pointer staying pinned at the press point and being
    // shown again on release.
    if (mHideOnDown)
      GetUI()->SetPointerHidden(true, true);
  }
  void OnPointerUp(float x, float y, const IMouseKeys& mod) override { mLog.push_back(Make("up", x, y, 0, 0, 0, mod)); }
  void OnPointerDrag(float x, float y, float dX, float dY, const IMouseKeys& mod) override
  {
    mLog.push_back(Make("drag", x, y, dX, dY, 0, mod));
  }
  void OnDoubleClick(float x, float y, const IMouseKeys& mod) override
  {
    mLog.push_back(Make("double", x, y, 0, 0, 0, mod));
  }
  void OnWheel(float x, float y, const IMouseKeys& mod, float delta) override
  {
    mLog.push_back(Make("wheel", x, y, 0, 0, delta, mod));
  }
  bool OnKeyDown(float x, float y, const IKeyPress& key) override
  {
    Event e = Make("key", x, y);
    e.key = key;
    mLog.push_back(e);
    // Returning false for U reports the key as unhandled, so the key goes on to the host window.
    return key.VK != 'U'; // U is left to the host
  }
  void OnDropText(const char* str) override
  {
    Event e = Make("text");
    e.paths = {str};
    mLog.push_back(e);
  }
  void OnDropPaths(const std::vector<std::string>& paths) override
  {
    Event e = Make("paths");
    e.paths = paths;
    mLog.push_back(e);
  }
  bool AcceptsDrops() const override { return true; }
  void OnTextFieldDone(const char* str, int) override
  {
    Event e = Make("textfield");
    e.paths = {str};
    mLog.push_back(e);
  }

  bool mHideOnDown = false;

private:
  // A reference, so the log must outlive the control; here it is the fixture's mLog.
  std::vector<Event>& mLog;
};

// Given in editor units; at zoom 1.5 it covers client pixels 60 to 180 across and 30 to 120 down.
const IBounds kTarget{40.f, 20.f, 120.f, 80.f};

class EventsTest : public ::testing::Test
{
protected:
  // Builds a fresh host and a 200 by 100 editor whose layout adds the plain controls and then the
  // recording target, makes parameter 0 an integer and parameter 1 a double, opens the editor and
  // waits for swatch A's first paint, so that later input reaches a drawn window.
  void Open(float zoom = 1.f, TestEditor::Configure configure = {})
  {
    mHost = std::make_unique<HostWindow>(400, 300);
    mEditor = std::make_unique<TestEditor>(200, 100, 18, zoom, std::move(configure),
                                           [this](IGraphics* g)
                                           {
                                             LayoutPlainControls(g);
                                             mTarget = static_cast<RecordingControl*>(
                                                 g->AddControl(std::make_unique<RecordingControl>(kTarget, mLog)));
                                             mTarget->SetTooltip("Resonance");
                                           });
    mEditor->GetParam(0)->SetupInt("count", 1, 0, 100);
    mEditor->GetParam(1)->SetupDouble("level", 0.5, 0.0, 10.0, 0.01);
    mWnd = mEditor->Open(mHost->Parent());
    ASSERT_NE(mWnd, nullptr);
    mUI = mEditor->UI();
    PumpUntil([&] { return mEditor->Swatch(kSwatchA)->mPaints > 0; });
  }
  void TearDown() override
  {
    // The pen test sets the message extra info, and a failed assertion there could leave it set
    // for the next test.
    SetMessageExtraInfo(0);
    if (mEditor)
      mEditor->Close();
    mHost.reset();
  }
  // Converts editor units to client pixels packed into an LPARAM, truncating; at scale 1.5, (50,
  // 30) becomes (75, 45).
  LPARAM Client(float x, float y) const
  {
    const float p = mUI->PixelScale();
    return MAKELPARAM(static_cast<int>(x * p), static_cast<int>(y * p));
  }
  std::vector<std::string> Whats() const
  {
    std::vector<std::string> w;
    for (const Event& e : mLog)
      w.push_back(e.what);
    return w;
  }

  std::unique_ptr<HostWindow> mHost;
  std::unique_ptr<TestEditor> mEditor;
  TestGraphicsWin* mUI = nullptr;
  HWND mWnd = nullptr;
  RecordingControl* mTarget = nullptr;
  std::vector<Event> mLog;
};

TEST_F(EventsTest, ARealDragCapturesTheControlAndReportsEachStep)
{
  // Each pass opens its own editor and ends with TearDown and a reset, so the second pass starts
  // clean; the framework's TearDown after the loop then finds mEditor null and skips Close.
  for (const bool hide : {false, true})
  {
    Open(1.5f);
    mTarget->mHideOnDown = hide;
    POINT press{90, 60}; // client pixels: (60, 40) units
    ClientToScreen(mWnd, &press);
    MouseInput(MOUSEEVENTF_MOVE, press);
    PumpFor(80);
    mLog.clear();
    MouseInput(MOUSEEVENTF_LEFTDOWN);
    // Real input is queued, so the loop must be pumped before the control hears the press.
    ASSERT_TRUE(PumpUntil([&] { return !mLog.empty(); }));
    EXPECT_EQ(GetCapture(), mWnd);
    for (int i = 1; i <= 4; ++i)
    {
      MouseInput(MOUSEEVENTF_MOVE, {press.x + 3 * i, press.y - 6 * i});
      PumpFor(40);
    }
    MouseInput(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return mLog.back().what == "up"; }));
    EXPECT_EQ(GetCapture(), nullptr);

    ASSERT_GE(mLog.size(), 3u);
    EXPECT_EQ(mLog.front().what, "down");
    EXPECT_FLOAT_EQ(mLog.front().x, 60.f);
    EXPECT_FLOAT_EQ(mLog.front().y, 40.f);
    EXPECT_TRUE(mLog.front().mod.L);
    float dX = 0.f, dY = 0.f;
    // Every entry between the first (down) and the last (up) must be a drag that moved.
    for (std::size_t i = 1; i + 1 < mLog.size(); ++i)
    {
      EXPECT_EQ(mLog[i].what, "drag");
      EXPECT_TRUE(mLog[i].dX != 0.f || mLog[i].dY != 0.f);
      dX += mLog[i].dX;
      dY += mLog[i].dY;
    }
    // The steps add up to the way the pointer went (12, -24 pixels); a pinned pointer goes back
    // to the press point after each step, so there every step counts from there.
    EXPECT_FLOAT_EQ(dX, (hide ? 3.f + 6.f + 9.f + 12.f : 12.f) / 1.5f) << hide;
    EXPECT_FLOAT_EQ(dY, (hide ? -6.f - 12.f - 18.f - 24.f : -24.f) / 1.5f) << hide;
    POINT now;
    GetCursorPos(&now);
    if (hide)
    {
      // Pinned while hidden, and shown again where it was pressed.
      EXPECT_EQ(now.x, press.x);
      EXPECT_EQ(now.y, press.y);
      EXPECT_FALSE(mUI->CursorHidden());
    }
    else
      EXPECT_EQ(now.x, press.x + 12);
    TearDown();
    mEditor.reset();
    mLog.clear();
  }
}

// Whether a mouse message comes from pen or touch is judged from its extra info. Such messages are
// not passed to the control as mouse presses. Of these four values, only the middle two are
// expected to count.
TEST_F(EventsTest, PenAndTouchMouseMessagesAreLeftToTheTouchPath)
{
  Open();
  const struct
  {
    LPARAM extra;
    bool penOrTouch;
  } cases[] = {{0, false},
               {static_cast<LPARAM>(0xFF515780), true},
               {static_cast<LPARAM>(0xFF5157FF), true},
               {static_cast<LPARAM>(0xFF525700), false}};
  for (const auto& c : cases)
  {
    mLog.clear();
    // The extra info is set just before sending and cleared right after, so it applies only to
    // these two messages.
    SetMessageExtraInfo(c.extra);
    SendMessageW(mWnd, WM_LBUTTONDOWN, MK_LBUTTON, Client(50, 30));
    SendMessageW(mWnd, WM_LBUTTONUP, 0, Client(50, 30));
    SetMessageExtraInfo(0);
    EXPECT_EQ(mUI->PenOrTouch(), c.penOrTouch) << std::hex << c.extra;
    EXPECT_EQ(Whats(), (c.penOrTouch ? std::vector<std::string>{} : std::vector<std::string>{"down", "up"}));
  }
}

TEST_F(EventsTest, DoubleClickReachesTheControlAndCaptures)
{
  Open();
  SendMessageW(mWnd, WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT, Client(50, 30));
  ASSERT_EQ(Whats(), std::vector<std::string>{"double"});
  EXPECT_TRUE(mLog[0].mod.S);
  EXPECT_EQ(GetCapture(), mWnd);
  SendMessageW(mWnd, WM_LBUTTONUP, 0, Client(50, 30));
  EXPECT_EQ(GetCapture(), nullptr);
}

// Deltas are counted in whole notches of 120, truncated toward zero: 60 and -119 give 0, and -240
// gives -2.
TEST_F(EventsTest, WheelCountsWholeNotches)
{
  Open(1.5f);
  const struct
  {
    short delta;
    float notches;
  } cases[] = {{120, 1.f}, {60, 0.f}, {-240, -2.f}, {-119, 0.f}};
  POINT at{75, 45}; // client pixels: (50, 30) units
  ClientToScreen(mWnd, &at);
  for (const auto& c : cases)
  {
    mLog.clear();
    // Wheel messages carry screen coordinates, so the point was converted; they must still arrive
    // as (50, 30) in units.
    SendMessageW(mWnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(c.delta)), MAKELPARAM(at.x, at.y));
    ASSERT_EQ(mLog.size(), 1u) << c.delta;
    EXPECT_FLOAT_EQ(mLog[0].delta, c.notches) << c.delta;
    EXPECT_FLOAT_EQ(mLog[0].x, 50.f);
    EXPECT_FLOAT_EQ(mLog[0].y, 30.f);
    EXPECT_TRUE(mLog[0].mod.C);
  }
}

// Window procedure for the host's top window: counts WM_KEYDOWN messages in a window property,
// kept as the pointer value itself, and then does the default handling.
LRESULT CALLBACK CountHostKeys(HWND h, UINT m, WPARAM w, LPARAM l)
{
  if (m == WM_KEYDOWN)
    SetPropW(h, L"keys", reinterpret_cast<HANDLE>(reinterpret_cast<UINT_PTR>(GetPropW(h, L"keys")) + 1));
  return DefWindowProcW(h, m, w, l);
}

TEST_F(EventsTest, KeysGoToTheControlUnderThePointerAndTheRestToTheHost)
{
  Open();
  // Keys the editor does not take should reach this procedure; the default procedure is put back
  // at the end.
  SetWindowLongPtrW(mHost->Top(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountHostKeys));
  POINT over{60, 40};
  ClientToScreen(mWnd, &over);
  // Keys go to the control under the pointer, so the cursor is placed over the target at (60, 40).
  SetCursorPos(over.x, over.y);
  const struct
  {
    WPARAM vk;
    const char* utf8;
    bool toHost;
  } cases[] = {{'A', "a", false}, {VK_LEFT, "", false}, {'U', "u", true}};
  for (const auto& c : cases)
  {
    mLog.clear();
    const auto before = reinterpret_cast<UINT_PTR>(GetPropW(mHost->Top(), L"keys"));
    // The scan code goes in lParam from bit 16 upward, where a real key message carries it.
    SendMessageW(mWnd, WM_KEYDOWN, c.vk, static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(c.vk), 0)) << 16);
    ASSERT_EQ(Whats(), std::vector<std::string>{"key"});
    EXPECT_EQ(mLog[0].key.VK, static_cast<int>(c.vk));
    EXPECT_STREQ(mLog[0].key.utf8, c.utf8);
    EXPECT_FLOAT_EQ(mLog[0].x, 60.f);
    // Only U, which the control declines, adds one to the host's count.
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(GetPropW(mHost->Top(), L"keys")) - before, c.toHost ? 1u : 0u);
  }
  RemovePropW(mHost->Top(), L"keys");
  SetWindowLongPtrW(mHost->Top(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
}

TEST_F(EventsTest, HoverShowsTheControlsTooltipAndLeavingHidesIt)
{
  Open(1.f, [](TestGraphicsWin& g) { g.SetTooltipsOn(true); });
  SendMessageW(mWnd, WM_MOUSEMOVE, 0, Client(60, 40));
  EXPECT_EQ(mUI->MouseOverControl(), mTarget);
  SendMessageW(mWnd, WM_MOUSEHOVER, 0, Client(60, 40));
  EXPECT_TRUE(mUI->TooltipShown());
  WCHAR text[64] = {};
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = mWnd;
  ti.uId = reinterpret_cast<UINT_PTR>(mWnd);
  ti.lpszText = text;
  // Asks the tooltip window for the text of the tool whose id is the editor's own window.
  SendMessageW(mUI->TooltipWindow(), TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(ToUTF8(text), "Resonance");
  SendMessageW(mWnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(mUI->TooltipShown());
  EXPECT_EQ(mUI->MouseOverControl(), nullptr);
}

TEST_F(EventsTest, DroppedFilesReachTheControlAsTextOrAsAList)
{
  Open(1.5f);
  // A path of more than 1500 characters with a non-ASCII file name in UTF-8, so that any
  // shortening or conversion loss would show as a mismatch.
  const std::string longPath = "C:\\" + std::string(1500, 'q') + "\\\xE9\x9F\xB3.wav";
  const struct
  {
    std::vector<std::string> paths;
    const char* what;
  } cases[] = {{{"C:\\one.wav"}, "text"}, {{"C:\\a.wav", "C:\\b.wav", longPath}, "paths"}, {{longPath}, "text"}};
  for (const auto& c : cases)
  {
    mLog.clear();
    SendMessageW(mWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(FileListBlock(c.paths, {90, 60})), 0);
    ASSERT_EQ(Whats(), std::vector<std::string>{c.what});
    EXPECT_EQ(mLog[0].paths, c.paths);
  }
}

// Within one WM_TOUCH the control hears the downs first, then the ups, then the moves, whatever
// order the inputs come in.
TEST_F(EventsTest, TouchesOfOneMessageArriveAsDownsThenUpsThenDrags)
{
  // Wine has no touch input: the touches come through the context's GetTouchInputInfo seam.
  Open();
  auto touch = [&](DWORD id, DWORD flags, int x, int y)
  {
    POINT p{x, y};
    ClientToScreen(mWnd, &p);
    TOUCHINPUT t{};
    // TOUCHINPUT coordinates are in hundredths of a screen pixel.
    t.x = p.x * 100;
    t.y = p.y * 100;
    t.dwID = id;
    t.dwFlags = flags;
    t.dwMask = TOUCHINPUTMASKF_CONTACTAREA;
    t.cxContact = 7;
    return t;
  };
  mUI->mTouchInputs = {touch(1, TOUCHEVENTF_DOWN, 50, 30), touch(2, TOUCHEVENTF_DOWN, 60, 30)};
  SendMessageW(mWnd, WM_TOUCH, 2, 0x1234);
  EXPECT_EQ(Whats(), (std::vector<std::string>{"down", "down"}));
  EXPECT_FLOAT_EQ(mLog[0].mod.touchRadius, 7.f);
  EXPECT_EQ(mLog[1].mod.touchID, 2);

  mLog.clear();
  // Touch 1 moves from (50, 30) to (55, 28), so at zoom 1 its drag reports dX 5 and dY -2.
  mUI->mTouchInputs = {touch(3, TOUCHEVENTF_DOWN, 70, 40), touch(1, TOUCHEVENTF_MOVE, 55, 28),
                       touch(2, TOUCHEVENTF_UP, 60, 30)};
  SendMessageW(mWnd, WM_TOUCH, 3, 0x1234);
  ASSERT_EQ(Whats(), (std::vector<std::string>{"down", "up", "drag"}));
  EXPECT_EQ(mLog[0].mod.touchID, 3);
  EXPECT_EQ(mLog[1].mod.touchID, 2);
  EXPECT_EQ(mLog[2].mod.touchID, 1);
  EXPECT_FLOAT_EQ(mLog[2].dX, 5.f);
  EXPECT_FLOAT_EQ(mLog[2].dY, -2.f);
}

// --- native text field --------------------------------------------------------------------------

void Type(HWND field, const char* text)
{
  // Sends one WM_CHAR per byte, so only ASCII text types correctly.
  for (const char* c = text; *c; ++c)
    SendMessageW(field, WM_CHAR, static_cast<WPARAM>(*c), 0);
}

std::string FieldText(HWND field)
{
  WCHAR text[128] = {};
  GetWindowTextW(field, text, 128);
  return ToUTF8(text);
}

TEST_F(EventsTest, TextFieldFiltersByTheParametersType)
{
  Open();
  const struct
  {
    int param;
    const char* typed;
    const char* shown;
  } cases[] = {{0, "1.5", "15"}, {1, "1.5", "1.5"}, {1, "-2a+", "-2+"}, {-1, "a.b", "a.b"}};
  for (const auto& c : cases)
  {
    mUI->OpenNativeTextField(c.param, "", kTarget, 16, kDefaultTextStyle);
    HWND field = mUI->TextFieldWindow();
    ASSERT_NE(field, nullptr);
    Type(field, c.typed);
    EXPECT_EQ(FieldText(field), c.shown) << c.param << " " << c.typed;
    // Escape is posted, and the loop is pumped until the field has closed.
    PostMessageW(field, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(PumpUntil([&] { return mUI->TextFieldWindow() == nullptr; }));
  }
}

// Each way of closing the field, right away and after frame ticks have run while the field was
// open (a tick moves the entry state on from "has the focus"). Timer pacing, so that a tick is
// OnFrameTick(0).
TEST_F(EventsTest, TextFieldCommitsOnReturnAndCancelsOnEscapeOrAClick)
{
  Open(1.5f, [](TestGraphicsWin& g) { g.SetUseVBlankThread(false); });
  ITextStyle style = kDefaultTextStyle;
  // Distinct background and text colours, so the WM_CTLCOLOREDIT answer below can be checked.
  style.mTextEntryBGColor = IRgba(255, 10, 20, 30);
  style.mTextEntryFGColor = IRgba(255, 200, 210, 220);
  style.mAlign = kAlignFar;
  const struct
  {
    const char* how;
    bool committed;
  } cases[] = {{"return", true},        {"escape", false},       {"click", false},    {"right click", false},
               {"middle click", false}, {"double click", false}, {"focus lost", true}};
  for (const bool ticks : {false, true})
    for (const auto& c : cases)
    {
      const std::string how = std::string(c.how) + (ticks ? " after ticks" : "");
      mLog.clear();
      mUI->OpenTextField(*mTarget, style, kTarget, "0.5", 0);
      HWND field = mUI->TextFieldWindow();
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(mUI->TextEntryState(), 1) << "the field has the focus";
      EXPECT_EQ(GetFocus(), field);
      // The mask clears bits 8 to 15, so those style bits are not compared.
      EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(field, GWL_STYLE)) & 0xFFFF00FFu, 0x56000086u);
      EXPECT_EQ(GetDlgCtrlID(field), 99);
      EXPECT_EQ(FieldText(field), "0.5");
      LOGFONTW lf{};
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)), sizeof(lf), &lf);
      // The font height scales with zoom: 14 times 1.5 gives 21.
      EXPECT_EQ(lf.lfHeight, static_cast<LONG>(1.5f * 14.f));
      HDC dc = GetDC(field);
      // The parent answers the edit's colour request with the DC brush and puts the style's
      // colours on the DC; RGB drops the alpha of 255.
      EXPECT_EQ(SendMessageW(mWnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(field)),
                reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH)));
      EXPECT_EQ(GetBkColor(dc), RGB(10, 20, 30));
      EXPECT_EQ(GetTextColor(dc), RGB(200, 210, 220));
      ReleaseDC(field, dc);

      // Selects everything, so the typed text replaces 0.5.
      SendMessageW(field, EM_SETSEL, 0, -1);
      Type(field, "7.25");
      if (ticks)
      {
        // Frame ticks while the field is open: the first leaves state 1, the next ones paint.
        for (int i = 0; i < 3; ++i)
        {
          mUI->OnFrameTick(0);
          PumpFor(20);
        }
        // After the ticks the state must have moved on from 1 while the field stays open, so
        // closing is tested from the later state too.
        ASSERT_NE(mUI->TextEntryState(), 1) << how;
        ASSERT_EQ(mUI->TextFieldWindow(), field) << how;
      }
      const std::string way = c.how;
      if (way == "return")
        PostMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
      else if (way == "escape")
        PostMessageW(field, WM_KEYDOWN, VK_ESCAPE, 0);
      else if (way == "click")
        PostMessageW(mWnd, WM_LBUTTONDOWN, MK_LBUTTON, Client(150, 90));
      else if (way == "right click")
        PostMessageW(mWnd, WM_RBUTTONDOWN, MK_RBUTTON, Client(150, 90));
      else if (way == "middle click")
        PostMessageW(mWnd, WM_MBUTTONDOWN, MK_MBUTTON, Client(150, 90));
      else if (way == "double click")
        PostMessageW(mWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, Client(60, 40)); // on the control itself
      else
        SetFocus(mWnd);
      // Every way closes the field and destroys its window; only return and losing the focus
      // commit.
      ASSERT_TRUE(PumpUntil([&] { return mUI->TextFieldWindow() == nullptr; })) << how;
      EXPECT_FALSE(IsWindow(field));
      EXPECT_EQ(mUI->ControlInTextEntry(), nullptr);
      if (c.committed)
      {
        ASSERT_EQ(Whats(), std::vector<std::string>{"textfield"}) << how;
        EXPECT_EQ(mLog[0].paths[0], "7.25");
      }
      else
        EXPECT_TRUE(mLog.empty()) << how;
      // The click that cancelled started no press: nothing holds the mouse.
      EXPECT_EQ(GetCapture(), nullptr) << how;
      // Up messages of the clicks, as the mouse sends them.
      SendMessageW(mWnd, WM_LBUTTONUP, 0, Client(150, 90));
      SendMessageW(mWnd, WM_RBUTTONUP, 0, Client(150, 90));
      SendMessageW(mWnd, WM_MBUTTONUP, 0, Client(150, 90));
      EXPECT_EQ(Whats(), c.committed ? std::vector<std::string>{"textfield"} : std::vector<std::string>{}) << how;
    }
}

} // namespace
} // namespace igraphics::test
