// The editor window's pointer, cursor, tooltip and native menu under wine64.
#include "TestEditor.h"
#include "WinTestHost.h"

#include "IPlug/IParam.h"
#include "graphics/IKnobControlBase.h"
#include "graphics/ISwitchControlBase.h"
#include "graphics/windows/IGraphicsWin.h"
#include "graphics/windows/WinUTF.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace igraphics::test
{
namespace
{

// Converts a point in w's client pixels to screen pixels. GetCursorPos and SetCursorPos work in
// screen pixels, so the checks below compare in that space.
POINT ScreenPoint(HWND w, int x, int y)
{
  POINT p{x, y};
  ClientToScreen(w, &p);
  return p;
}

// Reads the system pointer position in screen pixels.
POINT CursorNow()
{
  POINT p{};
  GetCursorPos(&p);
  return p;
}

// ShowCursor returns the display counter after its own change. Raising the counter by one and
// subtracting one reads its value, and the second call puts it back. For example, at 0 the first
// call returns 1, count is 0, and the counter ends at 0 again.
int CursorDisplayCount()
{
  const int count = ShowCursor(TRUE) - 1;
  ShowCursor(FALSE);
  return count;
}

TEST(IGraphicsWinInput, PointerShapesAreTheSystemCursors)
{
  HostWindow host(300, 200);
  TestEditor editor;
  ASSERT_NE(editor.Open(host.Parent()), nullptr);
  // Each kind passed to SetPointerShape is paired with the system cursor resource expected on
  // screen. The kinds 99 and 0 are both expected to fall back to the same cursor.
  const struct
  {
    int kind;
    WORD cursor;
  } cases[] = {{1, 32513}, {2, 32514},  {3, 32515},  {4, 32516},  {5, 32642},  {6, 32643},  {7, 32644}, {8, 32645},
               {9, 32646}, {10, 32648}, {11, 32649}, {12, 32650}, {13, 32651}, {99, 32512}, {0, 32512}};
  // SetPointerShape returns the kind that was in effect before the call. Each step is therefore
  // checked against the previous case, starting from whatever kind the editor opened with.
  int previous = editor.UI()->CursorKind();
  for (const auto& c : cases)
  {
    EXPECT_EQ(editor.UI()->SetPointerShape(c.kind), previous);
    // System cursors loaded with a null module are shared, so LoadCursorW returns the same handle
    // each time. Handle equality therefore means the editor set exactly that cursor.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, MAKEINTRESOURCEW(c.cursor))) << c.kind;
    previous = c.kind;
  }
  editor.Close();
}

TEST(IGraphicsWinInput, HiddenLockedPointerReturnsToWhereItWasHidden)
{
  // Runs at zoom 1, where converting between the editor's coordinates and window pixels is the
  // identity, and at zoom 1.5, where the conversion has to round.
  for (const float zoom : {1.f, 1.5f})
  {
    HostWindow host(400, 300);
    TestEditor editor(200, 100, 18, zoom);
    HWND w = editor.Open(host.Parent());
    ASSERT_NE(w, nullptr);
    IGraphicsWin& g = *editor.UI();

    // At zoom 1.5, x = 30.2 becomes 45.3 pixels, which lround makes 45. The y of 20 becomes
    // exactly 30.
    g.WarpPointer(30.2f, 20.f);
    const POINT warped = ScreenPoint(w, static_cast<int>(std::lround(30.2f * zoom)), static_cast<int>(20 * zoom));
    EXPECT_EQ(CursorNow().x, warped.x) << zoom;
    EXPECT_EQ(CursorNow().y, warped.y);
    float x, y;
    g.GetPointerPosition(x, y);
    // Reading the position back divides the rounded pixel by the zoom. At 1.5 the x is 45 / 1.5 =
    // 30, not the 30.2 that was asked for. The y round-trips exactly because 20 * 1.5 is whole.
    EXPECT_FLOAT_EQ(x, std::lround(30.2f * zoom) / zoom);
    EXPECT_FLOAT_EQ(y, 20.f);

    // The baseline is taken from the counter as the editor left it, not assumed to be zero.
    const int shown = CursorDisplayCount();
    g.SetPointerHidden(true, true);
    EXPECT_TRUE(g.CursorHidden());
    EXPECT_TRUE(g.CursorLocked());
    EXPECT_EQ(CursorDisplayCount(), shown - 1);
    g.SetPointerHidden(true, true); // already hidden: nothing
    EXPECT_EQ(CursorDisplayCount(), shown - 1);

    SetCursorPos(warped.x + 50, warped.y + 40); // a drag moved it meanwhile
    // Showing the pointer again with the lock restores the display counter. It also moves the
    // pointer back to where it was hidden, undoing the move above.
    g.SetPointerHidden(false, true);
    EXPECT_FALSE(g.CursorHidden());
    EXPECT_FALSE(g.CursorLocked());
    EXPECT_EQ(CursorDisplayCount(), shown);
    EXPECT_EQ(CursorNow().x, warped.x);
    EXPECT_EQ(CursorNow().y, warped.y);
    editor.Close();
  }
}

TEST(IGraphicsWinInput, TooltipIsACommonControlOwnedByTheEditor)
{
  HostWindow host(300, 200);
  // Tooltips are switched on in the setup callback, which runs before Open, so the tooltip window
  // exists once the editor window does.
  TestEditor editor(200, 100, 18, 1.f, [](TestGraphicsWin& g) { g.SetTooltipsOn(true); });
  HWND w = editor.Open(host.Parent());
  ASSERT_NE(w, nullptr);
  HWND tip = editor.UI()->TooltipWindow();
  ASSERT_NE(tip, nullptr);
  WCHAR name[64] = {};
  GetClassNameW(tip, name, 64);
  EXPECT_EQ(ToUTF8(name), "tooltips_class32");
  // Created with the editor as owner; Windows makes the owner its top-level ancestor.
  EXPECT_EQ(GetWindow(tip, GW_OWNER), GetAncestor(w, GA_ROOT));
  // Requires all of these style bits to be set; any other bits are ignored.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(tip, GWL_STYLE)) & 0x86000003u, 0x86000003u);
  EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Exactly one tool is expected, with a maximum tip width of 250. tipText identifies that tool by
  // the editor window's handle, used as both its hwnd and its uId.
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 250);

  // Reads the tool's current text through TTM_GETTEXTW. The buffer size passed as wParam must
  // match the array.
  auto tipText = [&]
  {
    WCHAR text[80] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = w;
    ti.uId = reinterpret_cast<UINT_PTR>(w);
    ti.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
    return ToUTF8(text);
  };
  // The text is UTF-8 with a non-ASCII symbol, so the check also covers the conversion to UTF-16
  // on the way into the control.
  editor.UI()->ShowTooltip("Resonance \xE2\x99\xAA", 0.f, 0.f);
  EXPECT_TRUE(editor.UI()->TooltipShown());
  EXPECT_EQ(tipText(), "Resonance \xE2\x99\xAA");
  editor.UI()->HideTooltip();
  EXPECT_FALSE(editor.UI()->TooltipShown());
  // After hiding, the tool's text must be empty rather than keep the last tip.
  EXPECT_EQ(tipText(), "");

  editor.Close();
  // Closing the editor must destroy the tooltip window too.
  EXPECT_FALSE(IsWindow(tip));
}

// What the menu looked like while it was open, read from inside its modal loop.
struct MenuSeen
{
  // Stays -1 until AnswerMenu has read the menu, so an unchanged value shows the timer never found
  // it.
  int items = -1;
  int columnBreaks = 0;
  bool fifthChecked = false;
  bool secondGrayed = false;
  std::string firstText;
  int downs = 0; // VK_DOWN presses to post before the final key
  // The key posted last. With the cases below, VK_RETURN takes the highlighted item and VK_ESCAPE
  // closes the menu without a choice.
  WPARAM finalKey = VK_RETURN;
};
// Shared between the test and the timer callback. Both run on one thread, with the callback called
// from inside the menu's modal loop. The test resets it before each case.
MenuSeen sMenuSeen;

// Timer callback that fires while OpenNativeMenu blocks. It keeps returning, with the timer still
// running, until a visible popup menu window exists. It then records what the menu shows and posts
// the keys that close it.
void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR id, DWORD)
{
  HWND menuWindow = FindWindowW(L"#32768", nullptr);
  if (!menuWindow || !IsWindowVisible(menuWindow))
    return;
  // The timer is killed before any keys are posted, so each menu is read and answered only once
  // even if more ticks arrive.
  KillTimer(nullptr, id);
  // MN_GETHMENU returns the HMENU the window displays, so the state reads below inspect the live
  // menu.
  auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  sMenuSeen.items = GetMenuItemCount(menu);
  // Either break flag counts, so a menu laid out in several columns gives a non-zero count.
  for (int i = 0; i < sMenuSeen.items; ++i)
    if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_MENUBARBREAK | MF_MENUBREAK))
      ++sMenuSeen.columnBreaks;
  // Item 4 is the one the test added as checked.
  sMenuSeen.fifthChecked = GetMenuState(menu, 4, MF_BYPOSITION) & MF_CHECKED;
  // Reads the item at position 150, which the test added with flag 1 and expects to be grayed.
  sMenuSeen.secondGrayed = GetMenuState(menu, 150, MF_BYPOSITION) & MF_GRAYED;
  WCHAR text[64] = {};
  // The raw item text shows how the ampersand was escaped, since a lone & in a menu string marks a
  // mnemonic.
  GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
  sMenuSeen.firstText = ToUTF8(text);
  // Each VK_DOWN moves the highlight one item. The cases below expect three presses to reach index
  // 2.
  for (int i = 0; i < sMenuSeen.downs; ++i)
    PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menuWindow, WM_KEYDOWN, sMenuSeen.finalKey, 0);
}

TEST(IGraphicsWinInput, NativeMenuOf200ItemsHasNoColumnBreaksAndReportsTheChoice)
{
  HostWindow host(300, 200);
  TestEditor editor;
  ASSERT_NE(editor.Open(host.Parent()), nullptr);
  IPopupMenu menu;
  // Every item text holds an ampersand. Item 4 is checked and item 150 gets flag 1.
  for (int i = 0; i < 200; ++i)
    menu.AddItem("Preset & " + std::to_string(i), i == 4 ? IPopupMenu::kItemChecked : (i == 150 ? 1 : 0));

  // Three downs then Enter chooses index 2. Escape leaves the choice at -1, while OpenNativeMenu
  // still returns the menu.
  const struct
  {
    int downs;
    WPARAM key;
    int chosen;
  } cases[] = {{3, VK_RETURN, 2}, {2, VK_ESCAPE, -1}};
  for (const auto& c : cases)
  {
    sMenuSeen = {};
    sMenuSeen.downs = c.downs;
    sMenuSeen.finalKey = c.key;
    // A windowless thread timer, whose id reaches the callback so KillTimer stops the right one.
    // It must be set before OpenNativeMenu, which returns only after the menu closes.
    SetTimer(nullptr, 0, 50, AnswerMenu);
    IPopupMenu* answered = editor.UI()->OpenNativeMenu(menu, IBounds(10.f, 10.f, 60.f, 30.f), false);
    EXPECT_EQ(answered, &menu);
    EXPECT_EQ(menu.ChosenItemIdx(), c.chosen);
    EXPECT_EQ(sMenuSeen.items, 200);
    EXPECT_EQ(sMenuSeen.columnBreaks, 0);
    EXPECT_TRUE(sMenuSeen.fifthChecked);
    EXPECT_TRUE(sMenuSeen.secondGrayed);
    // The ampersand is expected doubled, so the menu shows it as a literal character.
    EXPECT_EQ(sMenuSeen.firstText, "Preset && 0");
  }
  editor.Close();
}

// --- mouse buttons on each kind of control -------------------------------------------------------

class PlainKnob : public IKnobControlBase
{
public:
  using IKnobControlBase::IKnobControlBase;
  void Paint(IGraphics& g) override { g.PaintRect(kColorGrey, mRECT); }
};

class PlainSwitch : public ISwitchControlBase
{
public:
  using ISwitchControlBase::ISwitchControlBase;
  // White when the value is at least 0.5, so the switch's state is visible.
  void Paint(IGraphics& g) override { g.PaintRect(SlotValue() >= 0.5 ? kColorWhite : kColorBlack, mRECT); }
};

// A control without a parameter that counts its presses and releases.
class CountingControl : public SwatchControl
{
public:
  explicit CountingControl(const IBounds& r) : SwatchControl(r, kColorDarkGrey, kColorDarkGrey) {}
  void OnPointerDown(float, float, const IMouseKeys&) override { ++mDowns; }
  void OnPointerUp(float, float, const IMouseKeys&) override { ++mUps; }
  // Compared with mUps to show that every press on this control was ended.
  int mDowns = 0;
  int mUps = 0;
};

// The test editor with a host's view of gestures: how many are open on each parameter.
class GestureEditor : public TestEditor
{
public:
  using TestEditor::TestEditor;
  // Keeps a balance per parameter: each begin adds one and each end subtracts one.
  void BeginParamGesture(int paramIdx) override { ++mOpenGestures[paramIdx]; }
  void EndParamGesture(int paramIdx) override { --mOpenGestures[paramIdx]; }
  // Counts parameters whose balance is not zero, so a gesture never ended, or an end without a
  // begin, shows up as open.
  int OpenGestures() const
  {
    // A parameter counts once however far its balance is off.
    int open = 0;
    for (const auto& [idx, n] : mOpenGestures)
      open += n != 0;
    return open;
  }
  std::map<int, int> mOpenGestures;
};

// Real button sequences (one button, or two overlapping) on a knob, a switch, a control without a
// parameter and the background: each leaves no capture, no open gesture and no hidden pointer
// behind, the middle button reaches no control, the second button of an overlapping pair is part
// of the first one's press, and the next left click goes where it is made.
TEST(IGraphicsWinInput, EveryButtonSequenceEndsItsPressOnEveryKindOfControl)
{
  HostWindow host(300, 200);
  CountingControl* background = nullptr;
  CountingControl* plain = nullptr;
  PlainSwitch* toggle = nullptr;
  PlainKnob* knob = nullptr;
  GestureEditor editor(
      200, 100, 18, 1.f, {},
      [&](IGraphics* g)
      {
        // The background covers the whole editor and is added first. The controls added after it
        // lie above it and take clicks inside their own bounds.
        background = static_cast<CountingControl*>(g->AddControl(std::make_unique<CountingControl>(g->GetBounds())));
        // The knob is bound to parameter 1 and the switch to parameter 0. Both parameters are set
        // up below before Open.
        knob = static_cast<PlainKnob*>(g->AddControl(std::make_unique<PlainKnob>(IBounds(10.f, 10.f, 50.f, 50.f), 1)));
        toggle = static_cast<PlainSwitch*>(
            g->AddControl(std::make_unique<PlainSwitch>(IBounds(60.f, 10.f, 100.f, 50.f), 0)));
        plain = static_cast<CountingControl*>(
            g->AddControl(std::make_unique<CountingControl>(IBounds(110.f, 10.f, 150.f, 50.f))));
      });
  editor.GetParam(0)->SetupBool("switch", false);
  editor.GetParam(1)->SetupDouble("level", 0.5, 0.0, 1.0, 0.01);
  HWND w = editor.Open(host.Parent());
  ASSERT_NE(w, nullptr);
  IGraphicsWin& g = *editor.UI();
  // Lets the window finish opening before any input is sent.
  PumpFor(100);
  // The display counter every sequence must leave unchanged.
  const int shown = CursorDisplayCount();

  // Each flag is sent alone through MouseInput, so a press and its release are separate events.
  constexpr DWORD kL = MOUSEEVENTF_LEFTDOWN, kLUp = MOUSEEVENTF_LEFTUP;
  constexpr DWORD kR = MOUSEEVENTF_RIGHTDOWN, kRUp = MOUSEEVENTF_RIGHTUP;
  constexpr DWORD kM = MOUSEEVENTF_MIDDLEDOWN, kMUp = MOUSEEVENTF_MIDDLEUP;
  const struct
  {
    const char* name;
    std::vector<DWORD> inputs;
    int toggles;      // of the switch
    int plainPresses; // that reach the control without a parameter
  } sequences[] = {
      {"left", {kL, kLUp}, 1, 1},
      {"right", {kR, kRUp}, 0, 1}, // on a parameter: the (empty) context menu instead
      {"middle", {kM, kMUp}, 0, 0},
      {"left, right, left up, right up", {kL, kR, kLUp, kRUp}, 1, 1},
      {"right, left, right up, left up", {kR, kL, kRUp, kLUp}, 0, 1},
      {"left, middle, middle up, left up", {kL, kM, kMUp, kLUp}, 1, 1},
      {"middle, left, middle up, left up", {kM, kL, kMUp, kLUp}, 1, 1},
      {"left, middle, left up, middle up", {kL, kM, kLUp, kMUp}, 1, 1},
  };
  // A client point inside each control's bounds. (100, 80) lies below all three small controls, so
  // it hits only the background.
  const struct
  {
    const char* name;
    POINT client;
  } kinds[] = {{"knob", {30, 30}}, {"switch", {80, 30}}, {"plain", {130, 30}}, {"background", {100, 80}}};
  // Where the next left click goes after each sequence (away from the others, so that no two
  // clicks make a double click).
  const POINT elsewhere{180, 90};

  // The pointer is moved first so that the button events, which carry no position, land on this
  // point. The pump lets the editor handle the move.
  auto moveTo = [&](POINT client)
  {
    ClientToScreen(w, &client);
    MouseInput(MOUSEEVENTF_MOVE, client);
    PumpFor(40);
  };
  for (const auto& seq : sequences)
    for (const auto& kind : kinds)
    {
      const std::string what = std::string(seq.name) + " on the " + kind.name;
      const std::string kindName = kind.name;
      const double switchBefore = toggle->SlotValue();
      const int plainBefore = plain->mDowns;
      moveTo(kind.client);
      // Pumps after each event so the editor handles them one at a time and in this order, which
      // the overlapping sequences depend on.
      for (const DWORD input : seq.inputs)
      {
        MouseInput(input);
        PumpFor(40);
      }
      EXPECT_EQ(GetCapture(), nullptr) << what;
      EXPECT_EQ(editor.OpenGestures(), 0) << what;
      EXPECT_FALSE(g.CursorHidden()) << what;
      EXPECT_EQ(CursorDisplayCount(), shown) << what;
      // No control may keep the editor's capture after the sequence.
      for (const IControl* c : {static_cast<const IControl*>(knob), static_cast<const IControl*>(toggle),
                                static_cast<const IControl*>(plain), static_cast<const IControl*>(background)})
        EXPECT_FALSE(g.ControlIsCaptured(c)) << what;
      const int toggles = kindName == "switch" ? seq.toggles : 0;
      // Only whether the value changed can be seen, so toggles % 2 turns the expected count into
      // changed or unchanged. One left press changes it; the middle button leaves it.
      EXPECT_EQ(toggle->SlotValue() != switchBefore ? 1 : 0, toggles % 2) << what;
      EXPECT_EQ(plain->mDowns - plainBefore, kindName == "plain" ? seq.plainPresses : 0) << what;
      // These totals accumulate over all cases, so one press left unended anywhere keeps them
      // apart from then on.
      EXPECT_EQ(plain->mUps, plain->mDowns) << what;
      EXPECT_EQ(background->mUps, background->mDowns) << what;

      // The next click reaches the control under it, and only that one.
      moveTo(elsewhere);
      // The point (180, 90) lies outside the three small controls, so only the background should
      // take this click.
      const int backgroundNow = background->mDowns;
      MouseInput(kL);
      PumpFor(40);
      MouseInput(kLUp);
      PumpFor(40);
      // Exactly one more press on the background shows the click was neither swallowed nor sent
      // elsewhere by state the sequence left behind.
      EXPECT_EQ(background->mDowns - backgroundNow, 1) << "the click after " << what;
      // The control without a parameter must not count this click.
      EXPECT_EQ(plain->mDowns - plainBefore, kindName == "plain" ? seq.plainPresses : 0) << what;
    }
  editor.Close();
}

} // namespace
} // namespace igraphics::test
