// The prompts of the X11 editor (its own text field and popup menu windows) and the clipboard as X
// selections, driven through the server: XTest types and clicks, other clients own or read the
// selections.
#include "tests/graphics/x11/X11EditorFixture.h"

// (After gtest: Xlib's macros would break its headers.)
#include "graphics/x11/X11PopupMenu.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane
{
namespace
{
using namespace igraphics;
using namespace test;

// Another client that owns a selection with a text and answers requests for it (UTF8_STRING,
// STRING, TARGETS) when told to.
class SelectionOwner
{
public:
  // Its own connection makes it a separate client. Requests for the selection queue until Serve is
  // called.
  SelectionOwner(const std::string& display, const char* selection, std::string text) : mText(std::move(text))
  {
    mDisplay = XOpenDisplay(display.c_str());
    mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
    mSelection = XInternAtom(mDisplay, selection, False);
    XSetSelectionOwner(mDisplay, mSelection, mWindow, CurrentTime);
    XSync(mDisplay, False);
  }
  ~SelectionOwner()
  {
    XDestroyWindow(mDisplay, mWindow);
    XCloseDisplay(mDisplay);
  }
  SelectionOwner(const SelectionOwner&) = delete;
  SelectionOwner& operator=(const SelectionOwner&) = delete;

  bool Owns() { return XGetSelectionOwner(mDisplay, mSelection) == mWindow; }

  // Answers the requests that arrived; how many.
  int Serve()
  {
    // Syncing first ensures requests sent so far are in the queue.
    XSync(mDisplay, False);
    int served = 0;
    while (XPending(mDisplay) > 0)
    {
      XEvent e;
      XNextEvent(mDisplay, &e);
      // Other events are skipped and not counted.
      if (e.type != SelectionRequest)
        continue;
      const XSelectionRequestEvent& r = e.xselectionrequest;
      const Atom utf8 = XInternAtom(mDisplay, "UTF8_STRING", False);
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = r.requestor;
      reply.xselection.selection = r.selection;
      reply.xselection.target = r.target;
      reply.xselection.time = r.time;
      reply.xselection.property = None;
      // Only UTF8_STRING and STRING get the text, written raw as 8-bit data. Every other target
      // gets a reply with property None, which the requestor reads as a refusal.
      if (r.target == utf8 || r.target == XA_STRING)
      {
        XChangeProperty(mDisplay, r.requestor, r.property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(mText.data()), static_cast<int>(mText.size()));
        reply.xselection.property = r.property;
      }
      XSendEvent(mDisplay, r.requestor, False, 0, &reply);
      // Counts every request, whether answered or refused.
      ++served;
    }
    XSync(mDisplay, False);
    return served;
  }

private:
  Display* mDisplay = nullptr;
  Window mWindow = 0;
  Atom mSelection = 0;
  std::string mText;
};

// Adds helpers for the editor's own prompt windows to the X11Editor fixture. Open must run before
// OpenField or OpenMenu.
class X11Prompts : public X11Editor
{
public:
  // (Editor units: the field sits below the pad.)
  const IBounds kField{300, 170, 420, 194};

  void OpenField(const char* text, IControl* control = nullptr, int valueSlot = -1)
  {
    ITextStyle style;
    // With no control given the field belongs to the pad, whose OnTextFieldDone logs "text ...".
    mEditor->OpenTextField(control ? *control : *mPad, style, kField, text, valueSlot);
    Pump();
    // A fatal failure here ends only this helper, and the calling test goes on.
    ASSERT_NE(mEditor->TextFieldWindow(), 0u);
  }

  // One key (with Shift and/or Control held) typed through the server.
  void Key(KeySym sym, bool shift = false, bool control = false)
  {
    // Modifiers go down before the key and come up after it, in reverse order, as a user holds
    // them.
    const KeyCode shiftKey = XKeysymToKeycode(mUser, XK_Shift_L), controlKey = XKeysymToKeycode(mUser, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(mUser, sym);
    if (shift)
      XTestFakeKeyEvent(mUser, shiftKey, True, 0);
    if (control)
      XTestFakeKeyEvent(mUser, controlKey, True, 0);
    XTestFakeKeyEvent(mUser, code, True, 0);
    XTestFakeKeyEvent(mUser, code, False, 0);
    if (control)
      XTestFakeKeyEvent(mUser, controlKey, False, 0);
    if (shift)
      XTestFakeKeyEvent(mUser, shiftKey, False, 0);
    XSync(mUser, False);
    Pump();
  }
  void Type(const std::string& text)
  {
    for (char c : text)
      Key(c == '.' ? XK_period : c == '-' ? XK_minus : static_cast<KeySym>(c));
  }
  void Click(float x, float y, unsigned button = 1)
  {
    // Press and release go out with no Pump between, so two Clicks in a row arrive close together,
    // as in a double click.
    MoveTo(x, y);
    Button(button, true);
    Button(button, false);
    Pump();
  }
  std::vector<std::string> Logged(const char* prefix)
  {
    std::vector<std::string> found;
    for (const std::string& s : mLog)
      if (s.rfind(prefix, 0) == 0)
        found.push_back(s);
    return found;
  }

  // The menu window's top-left on the screen, and the centre of its item i (screen pixels).
  void MenuItemAt(int i, int& x, int& y)
  {
    XWindowAttributes a{};
    // x and y are left unchanged when there is no menu window or its attributes cannot be read, so
    // callers start them at 0.
    if (!mEditor->MenuWindow() || !XGetWindowAttributes(mUser, mEditor->MenuWindow(), &a))
      return;
    // An item's centre lies kPadding + (i + 0.5) * kItemHeight editor units from the window's top,
    // scaled to pixels by PixelScale, at the window's horizontal middle.
    const float p = mEditor->PixelScale();
    x = a.x + a.width / 2;
    y = a.y +
        static_cast<int>(p * (X11PopupMenu::kPadding + (static_cast<float>(i) + 0.5f) * X11PopupMenu::kItemHeight));
  }
  void OpenMenu(bool asContext = false)
  {
    IPopupMenu& menu = mEditor->PromptMenu();
    // The prompt menu is reused between openings, so it is cleared before the three items go in.
    menu.Clear();
    for (const char* item : {"soft", "hard", "off"})
      menu.AddItem(item);
    // Anchored by a zero-height rect on the pad's bottom edge. asContext decides whether the
    // answer arrives as OnContextMenuChoice ("context n") or OnMenuChoice ("menu n").
    mEditor->OpenMenuFor(*mPad, menu, IBounds(300, 150, 400, 150), -1, asContext);
    Pump();
    ASSERT_NE(mEditor->MenuWindow(), 0u);
  }
};

// How the entry ends, and what editing keys and the mouse make of its text ("12.5", all selected
// when it opens). nullopt-like: an empty expectation means the entry was cancelled.
TEST_F(X11Prompts, TheTextFieldCommitsOrCancelsAndEditsAsAUserExpects)
{
  struct Case
  {
    const char* mName;
    std::function<void(X11Prompts&)> mDo;
    const char* mResult; // what the control heard, null when the entry was cancelled
  };
  // 182, the field's vertical middle.
  const float fieldY = (kField.T + kField.B) / 2;
  const Case cases[] = {
      {"Return commits what was typed over the selection",
       [](X11Prompts& t)
       {
         t.Type("7");
         t.Key(XK_Return);
       },
       "text 7"},
      {"Escape cancels",
       [](X11Prompts& t)
       {
         t.Type("7");
         t.Key(XK_Escape);
       },
       nullptr},
      {"a click on the editor outside the field cancels",
       [](X11Prompts& t)
       {
         t.Type("7");
         // (50, 200) lies on the background, outside the field's 300..420 x 170..194.
         t.Click(50, 200);
       },
       nullptr},
      {"losing the focus commits",
       [](X11Prompts& t)
       {
         t.Type("7");
         // Focus goes to the host's window.
         XSetInputFocus(t.mUser, t.mParent, RevertToParent, CurrentTime);
         XSync(t.mUser, False);
         t.Pump();
       },
       "text 7"},
      {"End and Backspace",
       [](X11Prompts& t)
       {
         // End drops the selection with the caret after "12.5". Backspace removes "5", and "3"
         // gives "12.3".
         t.Key(XK_End);
         t.Key(XK_BackSpace);
         t.Type("3");
         t.Key(XK_Return);
       },
       "text 12.3"},
      {"Home and Delete",
       [](X11Prompts& t)
       {
         // Home then Delete removes "1", leaving "2.5".
         t.Key(XK_Home);
         t.Key(XK_Delete);
         t.Key(XK_Return);
       },
       "text 2.5"},
      {"Left goes to the start of the selection",
       [](X11Prompts& t)
       {
         // Left collapses the selection to its start, caret at 0, so "1" gives "112.5".
         t.Key(XK_Left);
         t.Type("1");
         t.Key(XK_Return);
       },
       "text 112.5"},
      {"Shift and the arrows select",
       [](X11Prompts& t)
       {
         // From the end, two Shift+Left select ".5", and "9" replaces it: "129".
         t.Key(XK_End);
         t.Key(XK_Left, true);
         t.Key(XK_Left, true);
         t.Type("9");
         t.Key(XK_Return);
       },
       "text 129"},
      {"Shift+Home selects to the start",
       [](X11Prompts& t)
       {
         // End then Left puts the caret before "5". Shift+Home selects "12.", and Backspace
         // deletes it, leaving "5".
         t.Key(XK_End);
         t.Key(XK_Left);
         t.Key(XK_Home, true);
         t.Key(XK_BackSpace);
         t.Key(XK_Return);
       },
       "text 5"},
      {"the control's length limits typing",
       [](X11Prompts& t)
       {
         // Typing replaces the selection, and only seven of the nine digits are kept.
         t.Type("123456789");
         t.Key(XK_Return);
       },
       "text 1234567"},
      {"a double click selects all",
       [fieldY](X11Prompts& t)
       {
         t.Key(XK_End);
         // Two quick clicks select all again after End cleared the selection, so "4" replaces
         // everything.
         t.Click(360, fieldY);
         t.Click(360, fieldY);
         t.Type("4");
         t.Key(XK_Return);
       },
       "text 4"},
      {"a drag across the field selects",
       [fieldY](X11Prompts& t)
       {
         t.Key(XK_End);
         // A press just inside the left edge dragged to just inside the right edge spans the whole
         // text.
         t.MoveTo(t.kField.L + 1, fieldY);
         t.Button(1, true);
         t.Pump();
         t.MoveTo(t.kField.R - 1, fieldY);
         t.Pump();
         t.Button(1, false);
         t.Pump();
         t.Type("8");
         t.Key(XK_Return);
       },
       "text 8"},
      {"a click in the field moves the caret and keeps the entry",
       [fieldY](X11Prompts& t)
       {
         // A click near the right edge puts the caret at the end, and the entry stays open.
         t.Click(t.kField.R - 1, fieldY);
         t.Type("1");
         t.Key(XK_Return);
       },
       "text 12.51"},
      {"Ctrl+V pastes the CLIPBOARD of another client",
       [](X11Prompts& t)
       {
         // The owner lives only for this case. Ctrl+V must send exactly one request, and the Pump
         // after Serve lets the editor take the reply before Return.
         SelectionOwner owner(sServer->Display(), "CLIPBOARD", "0.75");
         t.Key(XK_v, false, true);
         EXPECT_EQ(owner.Serve(), 1);
         t.Pump();
         t.Key(XK_Return);
       },
       "text 0.75"},
      {"a middle click pastes PRIMARY where it points",
       [fieldY](X11Prompts& t)
       {
         SelectionOwner owner(sServer->Display(), "PRIMARY", "55");
         // The middle click near the right edge inserts at the end: "12.5" + "55".
         t.Click(t.kField.R - 1, fieldY, 2);
         EXPECT_EQ(owner.Serve(), 1);
         t.Pump();
         t.Key(XK_Return);
       },
       "text 12.555"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mName);
    // A fresh editor per case, reset at the end. mLog is cleared after the field opens, so only
    // what the case does is checked.
    Open();
    OpenField("12.5");
    mLog.clear();
    c.mDo(*this);
    EXPECT_EQ(mEditor->TextFieldWindow(), 0u) << "the field closed";
    EXPECT_EQ(mEditor->ControlInTextEntry(), nullptr);
    if (c.mResult)
      EXPECT_EQ(Logged("text"), std::vector<std::string>{c.mResult});
    else
      EXPECT_TRUE(Logged("text").empty());
    EXPECT_TRUE(Logged("down").empty()) << "no click reached a control while the field was open";
    mEditor.reset();
  }
}

TEST_F(X11Prompts, TheTextFieldOfAParameterTakesOnlyWhatItsTypeReadsAndSetsTheValue)
{
  Open();
  mDelegate.Take();
  // The knob on "level" (double 0..1).
  IControl* knob = mEditor->ControlAt(1);
  // Slot 0 ties the field to the knob's parameter, so the text sets the parameter instead of
  // reaching the control.
  OpenField("0.5", knob, 0);
  // The 'x' is not taken, so "0.25" is what reaches the parameter.
  Type("0.2x5");
  Key(XK_Return);
  EXPECT_EQ(mEditor->TextFieldWindow(), 0u);
  const std::vector<std::string> calls = mDelegate.Take();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "set 3 0.25"), calls.end());
}

TEST_F(X11Prompts, ClosingTheEditorWithTheFieldOpenCancelsIt)
{
  Open();
  OpenField("12.5");
  // Closing with the field open must deliver no text.
  mEditor->CloseEditorWindow();
  EXPECT_EQ(mEditor->ControlInTextEntry(), nullptr);
  EXPECT_TRUE(Logged("text").empty());
}

TEST_F(X11Prompts, TheMenuAnswersAClickOrTheKeysAndClosesOnEscapeOrAClickOutside)
{
  struct Case
  {
    const char* mName;
    bool mContext;
    std::function<void(X11Prompts&)> mDo;
    const char* mResult;
  };
  const Case cases[] = {
      {"a click on an item", false,
       [](X11Prompts& t)
       {
         int x = 0, y = 0;
         // Item 2 is "off", the last of the three.
         t.MenuItemAt(2, x, y);
         t.Click(static_cast<float>(x), static_cast<float>(y));
       },
       "menu 2"},
      {"a click on an item of a context menu", true,
       [](X11Prompts& t)
       {
         int x = 0, y = 0;
         t.MenuItemAt(1, x, y);
         t.Click(static_cast<float>(x), static_cast<float>(y));
       },
       "context 1"},
      {"Down, Down, Return", false,
       [](X11Prompts& t)
       {
         // The first Down highlights item 0 and the second item 1.
         t.Key(XK_Down);
         t.Key(XK_Down);
         t.Key(XK_Return);
       },
       "menu 1"},
      {"Up from nothing goes to the last item", false,
       [](X11Prompts& t)
       {
         t.Key(XK_Up);
         t.Key(XK_Return);
       },
       "menu 2"},
      {"the pointer highlights what Return takes", false,
       [](X11Prompts& t)
       {
         int x = 0, y = 0;
         t.MenuItemAt(1, x, y);
         t.MoveTo(static_cast<float>(x), static_cast<float>(y));
         t.Pump();
         t.Key(XK_Return);
       },
       "menu 1"},
      {"Escape", false, [](X11Prompts& t) { t.Key(XK_Escape); }, "menu -1"},
      {"Escape on a context menu", true, [](X11Prompts& t) { t.Key(XK_Escape); }, "context -1"},
      {"a click outside", false, [](X11Prompts& t) { t.Click(50, 200); }, "menu -1"},
      {"the release of the press that opened it chooses nothing", false,
       [](X11Prompts& t)
       {
         int x = 0, y = 0;
         t.MenuItemAt(0, x, y);
         // The press was made at (305, 152), just below the menu's anchor, before the menu opened.
         // Its release must leave the menu open and choose nothing.
         t.Button(1, false); // pressed before the menu opened, over where its first item is
         t.Pump();
         EXPECT_NE(t.mEditor->MenuWindow(), 0u);
         t.Key(XK_Escape);
       },
       "menu -1"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mName);
    Open();
    // The case's name selects this setup.
    if (std::string(c.mName).find("release") != std::string::npos)
    {
      MoveTo(305, 152);
      Button(1, true);
      Pump();
    }
    OpenMenu(c.mContext);
    mLog.clear();
    c.mDo(*this);
    EXPECT_EQ(mEditor->MenuWindow(), 0u) << "the menu closed";
    EXPECT_EQ(mEditor->ControlInPopupMenu(), nullptr);
    std::vector<std::string> answers = Logged(c.mContext ? "context" : "menu");
    EXPECT_EQ(answers, std::vector<std::string>{c.mResult});
    EXPECT_TRUE(Logged("down").empty()) << "no click reached a control while the menu was open";
    mEditor.reset();
  }
}

// What another client reads from the CLIPBOARD the editor owns, for each target it asks for.
TEST_F(X11Prompts, TextCopiedToTheClipboardIsReadByAnotherClient)
{
  Open();
  const std::string text = "0.42 Hz \xc3\xbc"; // "...ü"
  ASSERT_TRUE(mEditor->SetTextInClipboard(text.c_str()));
  Display* reader = XOpenDisplay(sServer->Display().c_str());
  const Window window = XCreateSimpleWindow(reader, DefaultRootWindow(reader), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(reader, "CLIPBOARD", False);
  const Atom property = XInternAtom(reader, "READ_BACK", False);
  EXPECT_EQ(XGetSelectionOwner(reader, clipboard), mEditor->EditorWindow());

  // The property the owner wrote (type, bytes), or type None when it refused.
  auto read = [&](const char* target, Atom& type) -> std::string
  {
    // Every request uses the same property on the same window. Reading deletes it, so each case
    // starts empty.
    XConvertSelection(reader, clipboard, XInternAtom(reader, target, False), property, window, CurrentTime);
    XSync(reader, False);
    // The Pump between the syncs lets the editor, as the owner, answer the request.
    Pump();
    XSync(reader, False);
    XEvent e;
    type = None;
    // No SelectionNotify, or a refusal, yields type None and no bytes.
    if (!XCheckTypedWindowEvent(reader, window, SelectionNotify, &e) || e.xselection.property == None)
      return {};
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 1 << 16 units and deletes the property afterwards.
    XGetWindowProperty(reader, window, property, 0, 1 << 16, True, AnyPropertyType, &type, &format, &count, &after,
                       &data);
    std::string bytes;
    if (data)
    {
      // Xlib returns format-32 data as longs, so it occupies count * sizeof(long) bytes. 8-bit
      // data is count bytes.
      bytes.assign(reinterpret_cast<const char*>(data), format == 32 ? count * sizeof(long) : count);
      XFree(data);
    }
    return bytes;
  };
  struct Case
  {
    const char* mTarget;
    const char* mType;
    std::string mBytes;
  };
  const Case cases[] = {
      {"UTF8_STRING", "UTF8_STRING", text},
      {"TEXT", "UTF8_STRING", text},
      {"STRING", "STRING", "0.42 Hz \xfc"},
      {"image/png", nullptr, ""},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mTarget);
    Atom type = None;
    const std::string bytes = read(c.mTarget, type);
    EXPECT_EQ(type, c.mType ? XInternAtom(reader, c.mType, False) : None);
    EXPECT_EQ(bytes, c.mBytes);
  }
  Atom type = None;
  const std::string targets = read("TARGETS", type);
  EXPECT_EQ(type, XA_ATOM);
  // The TARGETS reply is read as an array of longs, one atom each.
  std::vector<Atom> offered(targets.size() / sizeof(long));
  for (std::size_t i = 0; i < offered.size(); ++i)
    offered[i] = static_cast<Atom>(reinterpret_cast<const long*>(targets.data())[i]);
  for (const char* name : {"TARGETS", "UTF8_STRING", "TEXT", "STRING"})
    EXPECT_NE(std::find(offered.begin(), offered.end(), XInternAtom(reader, name, False)), offered.end()) << name;

  // The editor reads back its own text without asking the server.
  std::string own;
  // Returns the editor's own text.
  EXPECT_TRUE(mEditor->GetTextFromClipboard(own));
  EXPECT_EQ(own, text);
  XDestroyWindow(reader, window);
  XCloseDisplay(reader);
}

// Reading the clipboard waits for an owner in another process, and says "nothing" when there is no
// owner, without waiting long.
TEST_F(X11Prompts, TheClipboardOfAnotherProcessIsReadAndNoOwnerIsNoText)
{
  Open();
  // The child reports through the pipe whether it took ownership, so the parent asks only once a
  // real owner exists.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The owner runs in another process because it must keep serving while the editor waits inside
  // GetTextFromClipboard.
  const pid_t child = fork();
  if (child == 0)
  {
    close(ready[0]);
    SelectionOwner owner(sServer->Display(), "CLIPBOARD", "from elsewhere");
    const char byte = owner.Owns() ? 1 : 0;
    if (write(ready[1], &byte, 1) != 1)
      _exit(1);
    // Serves for about 5 s (500 rounds of 10 ms) and then leaves.
    for (int i = 0; i < 500; ++i)
    {
      owner.Serve();
      usleep(10000);
    }
    // _exit leaves without running the parent's exit handlers or destructors in the child.
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  ASSERT_EQ(byte, 1);
  std::string text;
  EXPECT_TRUE(mEditor->GetTextFromClipboard(text));
  EXPECT_EQ(text, "from elsewhere");
  // Killing the child closes its connection, and the server drops its ownership with it.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  XSync(mUser, False);

  // The owner's connection is gone, and the selection with it.
  const auto start = std::chrono::steady_clock::now();
  text = "stale";
  // With no owner the call fails, empties the text and returns in under 100 ms.
  EXPECT_FALSE(mEditor->GetTextFromClipboard(text));
  EXPECT_EQ(text, "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

} // namespace
} // namespace orvane
