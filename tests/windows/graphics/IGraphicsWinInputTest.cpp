// The editor window's pointer, cursor, tooltip and native menu under wine64.
#include "TestEditor.h"
#include "WinTestHost.h"

#include "graphics/windows/IGraphicsWin.h"
#include "graphics/windows/WinUTF.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cmath>

namespace igraphics::test
{
namespace
{

POINT ScreenPoint(HWND w, int x, int y)
{
  POINT p{x, y};
  ClientToScreen(w, &p);
  return p;
}

POINT CursorNow()
{
  POINT p{};
  GetCursorPos(&p);
  return p;
}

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
  const struct
  {
    int kind;
    WORD cursor;
  } cases[] = {{1, 32513}, {2, 32514},  {3, 32515},  {4, 32516},  {5, 32642},  {6, 32643},  {7, 32644}, {8, 32645},
               {9, 32646}, {10, 32648}, {11, 32649}, {12, 32650}, {13, 32651}, {99, 32512}, {0, 32512}};
  int previous = editor.UI()->CursorKind();
  for (const auto& c : cases)
  {
    EXPECT_EQ(editor.UI()->SetPointerShape(c.kind), previous);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, MAKEINTRESOURCEW(c.cursor))) << c.kind;
    previous = c.kind;
  }
  editor.Close();
}

TEST(IGraphicsWinInput, HiddenLockedPointerReturnsToWhereItWasHidden)
{
  for (const float zoom : {1.f, 1.5f})
  {
    HostWindow host(400, 300);
    TestEditor editor(200, 100, 18, zoom);
    HWND w = editor.Open(host.Parent());
    ASSERT_NE(w, nullptr);
    IGraphicsWin& g = *editor.UI();

    g.WarpPointer(30.2f, 20.f);
    const POINT warped = ScreenPoint(w, static_cast<int>(std::lround(30.2f * zoom)), static_cast<int>(20 * zoom));
    EXPECT_EQ(CursorNow().x, warped.x) << zoom;
    EXPECT_EQ(CursorNow().y, warped.y);
    float x, y;
    g.GetPointerPosition(x, y);
    EXPECT_FLOAT_EQ(x, std::lround(30.2f * zoom) / zoom);
    EXPECT_FLOAT_EQ(y, 20.f);

    const int shown = CursorDisplayCount();
    g.SetPointerHidden(true, true);
    EXPECT_TRUE(g.CursorHidden());
    EXPECT_TRUE(g.CursorLocked());
    EXPECT_EQ(CursorDisplayCount(), shown - 1);
    g.SetPointerHidden(true, true); // already hidden: nothing
    EXPECT_EQ(CursorDisplayCount(), shown - 1);

    SetCursorPos(warped.x + 50, warped.y + 40); // a drag moved it meanwhile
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
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(tip, GWL_STYLE)) & 0x86000003u, 0x86000003u);
  EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 250);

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
  editor.UI()->ShowTooltip("Resonance \xE2\x99\xAA", 0.f, 0.f);
  EXPECT_TRUE(editor.UI()->TooltipShown());
  EXPECT_EQ(tipText(), "Resonance \xE2\x99\xAA");
  editor.UI()->HideTooltip();
  EXPECT_FALSE(editor.UI()->TooltipShown());
  EXPECT_EQ(tipText(), "");

  editor.Close();
  EXPECT_FALSE(IsWindow(tip));
}

// What the menu looked like while it was open, read from inside its modal loop.
struct MenuSeen
{
  int items = -1;
  int columnBreaks = 0;
  bool fifthChecked = false;
  bool secondGrayed = false;
  std::string firstText;
  int downs = 0; // VK_DOWN presses to post before the final key
  WPARAM finalKey = VK_RETURN;
};
MenuSeen sMenuSeen;

void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR id, DWORD)
{
  HWND menuWindow = FindWindowW(L"#32768", nullptr);
  if (!menuWindow || !IsWindowVisible(menuWindow))
    return;
  KillTimer(nullptr, id);
  auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  sMenuSeen.items = GetMenuItemCount(menu);
  for (int i = 0; i < sMenuSeen.items; ++i)
    if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_MENUBARBREAK | MF_MENUBREAK))
      ++sMenuSeen.columnBreaks;
  sMenuSeen.fifthChecked = GetMenuState(menu, 4, MF_BYPOSITION) & MF_CHECKED;
  sMenuSeen.secondGrayed = GetMenuState(menu, 150, MF_BYPOSITION) & MF_GRAYED;
  WCHAR text[64] = {};
  GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
  sMenuSeen.firstText = ToUTF8(text);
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
  for (int i = 0; i < 200; ++i)
    menu.AddItem("Preset & " + std::to_string(i), i == 4 ? IPopupMenu::kItemChecked : (i == 150 ? 1 : 0));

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
    SetTimer(nullptr, 0, 50, AnswerMenu);
    IPopupMenu* answered = editor.UI()->OpenNativeMenu(menu, IBounds(10.f, 10.f, 60.f, 30.f), false);
    EXPECT_EQ(answered, &menu);
    EXPECT_EQ(menu.ChosenItemIdx(), c.chosen);
    EXPECT_EQ(sMenuSeen.items, 200);
    EXPECT_EQ(sMenuSeen.columnBreaks, 0);
    EXPECT_TRUE(sMenuSeen.fifthChecked);
    EXPECT_TRUE(sMenuSeen.secondGrayed);
    EXPECT_EQ(sMenuSeen.firstText, "Preset && 0");
  }
  editor.Close();
}

} // namespace
} // namespace igraphics::test
