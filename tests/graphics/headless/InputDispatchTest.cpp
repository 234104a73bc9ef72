/*
 * Tests how a headless editor routes pointer, hover, key, double-click, drop and resize input to
 * its controls. Each test starts from a 200 x 100 editor whose first control is a full-size
 * background Probe. Probes append "<name> <event>" to one shared log, which TakeLog drains, so
 * each check sees only the events since the last one. Knob and Switch are paint-free subclasses of
 * the stock control bases, so their value and gesture calls reach ParamDelegate, whose Take
 * returns the recorded begin/set/end calls. HostContainer records each parameter click it is
 * offered and answers whether it takes it.
 */
#include "graphics/IKnobControlBase.h"
#include "graphics/IPopupMenu.h"
#include "graphics/ISwitchControlBase.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "tests/graphics/ParamDelegate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvane::test
{
namespace
{
using namespace igraphics;

// A control that writes down every event it hears as "<name> <event>".
class Probe : public IControl
{
public:
  // Holds a reference to the fixture's log, so the log must outlive every Probe; paramIdx -1 gives
  // a control with no parameter.
  Probe(std::vector<std::string>& log, const char* name, const IBounds& r, int paramIdx = -1)
      : IControl(r, paramIdx), mLog(log), mName(name)
  {
  }
  void Paint(IGraphics&) override {}
  // Logs first, then forwards to IControl so the base handling of a press still runs.
  void OnPointerDown(float x, float y, const IMouseKeys& mod) override
  {
    Note("down");
    IControl::OnPointerDown(x, y, mod);
  }
  void OnPointerUp(float, float, const IMouseKeys&) override { Note("up"); }
  void OnPointerDrag(float, float, float dX, float dY, const IMouseKeys&) override
  {
    Note("drag " + std::to_string(static_cast<int>(dX)) + "," + std::to_string(static_cast<int>(dY)));
  }
  void OnDoubleClick(float, float, const IMouseKeys&) override { Note("double"); }
  void OnWheel(float, float, const IMouseKeys&, float) override { Note("wheel"); }
  // The return value tells the dispatcher whether the key was used; a false return lets the
  // fallback key handler take it, as the key test checks.
  bool OnKeyDown(float, float, const IKeyPress&) override
  {
    Note("key");
    return mHandlesKeys;
  }
  // The flag is read before the base call, so only the hover that enters the control is logged
  // while MouseIsOver is still false, and later moves over it are not.
  void OnHover(float x, float y, const IMouseKeys& mod) override
  {
    if (!MouseIsOver())
      Note("hover");
    IControl::OnHover(x, y, mod);
  }
  void OnHoverEnd() override
  {
    if (MouseIsOver())
      Note("hover end");
    IControl::OnHoverEnd();
  }
  void OnDropText(const char* str) override { Note(std::string("drop ") + str); }
  bool AcceptsDrops() const override { return mAcceptsDrops; }
  // Adds mMenuItems as they are; with an empty list no menu is opened, as the "empty menu" case
  // checks.
  void FillContextMenu(IPopupMenu& menu) override
  {
    for (const auto& item : mMenuItems)
      menu.AddItem(item);
  }
  void OnContextMenuChoice(int itemIdx) override { Note("context " + std::to_string(itemIdx)); }
  void OnTextFieldDone(const char* str, int valueSlot) override
  {
    Note(std::string("typed '") + str + "' slot " + std::to_string(valueSlot));
  }

  // Prefixes the probe's name so one log can hold events from several controls in order.
  void Note(const std::string& what) { mLog.push_back(mName + " " + what); }

  std::vector<std::string>& mLog;
  std::string mName;
  bool mHandlesKeys = false;
  bool mAcceptsDrops = false;
  std::vector<std::string> mMenuItems;
};

// Paint does nothing, so only IKnobControlBase's drag-to-value and gesture handling is exercised.
class Knob : public IKnobControlBase
{
public:
  using IKnobControlBase::IKnobControlBase;
  void Paint(IGraphics&) override {}
};

class Switch : public ISwitchControlBase
{
public:
  using ISwitchControlBase::ISwitchControlBase;
  void Paint(IGraphics&) override {}
};

// A host view container that takes parameter clicks when told to.
class HostContainer : public IHostViewContainer
{
public:
  // The host's modifiers are merged into the offer: with no keys held and 8 reported here, the
  // offer reads "4 8".
  std::uint32_t HostModifiers() override { return mHostModifiers; }
  // Records each offer as "<paramID> <modifiers>" and returns mHandles, which decides whether the
  // click still reaches the control.
  bool HandleParameterMouseDown(const char* paramID, std::uint32_t modifiers) override
  {
    mOffers.push_back(std::string(paramID) + " " + std::to_string(modifiers));
    return mHandles;
  }
  std::uint32_t mHostModifiers = 0;
  bool mHandles = false;
  std::vector<std::string> mOffers;
};

// Builds a pointer state with a position and a drag delta; buttons and modifiers keep their
// defaults.
IMouseState At(float x, float y, float dX = 0, float dY = 0)
{
  IMouseState p;
  p.x = x;
  p.y = y;
  p.dX = dX;
  p.dY = dY;
  return p;
}

IMouseState RightAt(float x, float y)
{
  IMouseState p = At(x, y);
  p.ms.R = true;
  return p;
}

// An editor of 200 x 100 units: a background probe, and what each test adds over it.
class InputDispatchTest : public ::testing::Test
{
protected:
  // The background is added first, so it takes index 0 and the next control added takes index 1.
  InputDispatchTest() { mBackground = Add(new Probe(mLog, "background", {0, 0, 200, 100})); }

  // AddControl hands back the control it added; the cast restores the caller's type for typed
  // access.
  template <typename T> T* Add(T* control) { return static_cast<T*>(mGraphics->AddControl(control)); }
  Probe* AddProbe(const char* name, const IBounds& r, int paramIdx = -1)
  {
    return Add(new Probe(mLog, name, r, paramIdx));
  }
  // std::exchange returns the gathered entries and leaves the log empty for the next step.
  std::vector<std::string> TakeLog() { return std::exchange(mLog, {}); }

  ParamDelegate mDelegate;
  std::vector<std::string> mLog;
  // Declared after mDelegate and mLog, so the editor is destroyed before them; its destructor can
  // still report gesture ends and touch Probes' log.
  std::unique_ptr<IGraphicsHeadless> mGraphics = std::make_unique<IGraphicsHeadless>(mDelegate, 200, 100);
  Probe* mBackground = nullptr;
  IMouseKeys mNoKeys;
};

TEST_F(InputDispatchTest, HoverNeverReportsTheBackgroundWhileClicksReachIt)
{
  Probe* button = AddProbe("button", {10, 10, 30, 30});
  // Hover tracking starts off, so OnHover reports nothing until it is enabled.
  EXPECT_FALSE(mGraphics->OnHover(150, 80, mNoKeys)) << "hover tracking is off";
  mGraphics->SetHoverTracking(true);

  // The background is hit but never reported as hovered, so the hover index stays -1.
  EXPECT_FALSE(mGraphics->OnHover(150, 80, mNoKeys));
  EXPECT_EQ(mGraphics->MouseOverControl(), nullptr);
  EXPECT_EQ(mGraphics->MouseOverIndex(), -1);
  mGraphics->OnPointerDown({At(150, 80)});
  mGraphics->OnPointerUp({At(150, 80)});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"background down", "background up"}));

  EXPECT_TRUE(mGraphics->OnHover(20, 20, mNoKeys));
  EXPECT_EQ(mGraphics->MouseOverControl(), button);
  // Index 1, as the background holds index 0.
  EXPECT_EQ(mGraphics->MouseOverIndex(), 1);
  mGraphics->OnHover(150, 80, mNoKeys);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"button hover", "button hover end"}));

  button->SetHidden(true);
  // A hidden control is skipped by hit testing, so the point falls through to the background.
  EXPECT_FALSE(mGraphics->OnHover(20, 20, mNoKeys));
  EXPECT_EQ(mGraphics->ControlUnderPointer(20, 20), mBackground) << "hidden controls are not hit";
}

TEST_F(InputDispatchTest, OnlyMovingDragsReachTheCapturedControl)
{
  AddProbe("button", {10, 10, 30, 30});
  mGraphics->OnPointerDown({At(20, 20)});
  // A zero delta is not delivered, so only the moving drags appear in the log.
  mGraphics->OnPointerDrag({At(20, 20, 0, 0)});
  mGraphics->OnPointerDrag({At(20, 23, 0, 3)});
  mGraphics->OnPointerDrag({At(120, 23, 100, 0)}); // the capture holds outside the control
  mGraphics->OnPointerUp({At(120, 23)});
  // After the mouse-up the capture is gone, so this drag reaches no control.
  mGraphics->OnPointerDrag({At(20, 26, 0, 3)});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"button down", "button drag 0,3", "button drag 100,0", "button up"}));
}

TEST_F(InputDispatchTest, RightClickOnAParameterControlOpensTheContextMenuInstead)
{
  struct Case
  {
    const char* what;
    int paramIdx;
    std::vector<std::string> items;
    std::vector<std::string> log;
    int menus;
  };
  // With items the right click opens the menu and the queued reply chooses item 1; with none
  // nothing is logged; without a parameter the right click is a plain press.
  const Case cases[] = {
      {"menu with items", ParamDelegate::kLevel, {"Learn", "Reset"}, {"knob context 1"}, 1},
      {"empty menu", ParamDelegate::kLevel, {}, {}, 0},
      {"no parameter", -1, {"Learn"}, {"knob down"}, 0},
  };
  for (const Case& c : cases)
  {
    mGraphics->DropAllControls();
    mGraphics->SetHoverTracking(false);
    Probe* knob = AddProbe("knob", {10, 10, 30, 30}, c.paramIdx);
    knob->mMenuItems = c.items;
    const int menusBefore = mGraphics->MenusOpened();
    // Set before the press, since the menu opens while the pointer-down is handled.
    if (c.menus)
      mGraphics->ReplyToMenu(1);
    mGraphics->OnPointerDown({RightAt(15, 25)});
    mGraphics->OnPointerUp({At(15, 25)});
    // The mouse-up is logged in every case and is not what is compared here.
    std::erase(mLog, "knob up");
    EXPECT_EQ(TakeLog(), c.log) << c.what;
    EXPECT_EQ(mGraphics->MenusOpened() - menusBefore, c.menus) << c.what;
    if (c.menus)
    {
      // The menu is anchored at a zero-size rectangle at the press point.
      EXPECT_EQ(mGraphics->LastMenuBounds(), IBounds(15, 25, 15, 25)) << c.what;
    }
    // rfind with position 0 matches only a "begin" prefix.
    for (const auto& call : mDelegate.Take())
      EXPECT_EQ(call.rfind("begin", 0), std::string::npos) << c.what << ": no gesture begins on a right click";
  }
}

TEST_F(InputDispatchTest, KeysGoToTheControlUnderThePointerThenToTheFallbackHandler)
{
  Probe* handles = AddProbe("handles", {10, 10, 30, 30});
  handles->mHandlesKeys = true;
  AddProbe("ignores", {40, 10, 60, 30});
  std::vector<std::string> fallback;
  mGraphics->SetFallbackKeyHandler(
      [&](const IKeyPress& key, bool isUp)
      {
        fallback.push_back(std::string(key.utf8) + (isUp ? " up" : " down"));
        return true;
      });
  IKeyPress key;
  key.utf8[0] = 'k';

  // The background never hears keys; the fallback takes this press, so the call reports true.
  EXPECT_TRUE(mGraphics->OnKeyDown(150, 80, key));
  EXPECT_TRUE(mLog.empty()) << "the background never hears keys";
  EXPECT_TRUE(mGraphics->OnKeyDown(20, 20, key));
  // "ignores" returns false, so the fallback also hears this press; the one "handles" took in the
  // previous call never reached it.
  EXPECT_TRUE(mGraphics->OnKeyDown(50, 20, key));
  EXPECT_TRUE(mGraphics->OnKeyUp(150, 80, key));
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"handles key", "ignores key"}));
  EXPECT_EQ(fallback, (std::vector<std::string>{"k down", "k down", "k up"}));

  mGraphics->SetFallbackKeyHandler(nullptr);
  // With no fallback, a key no control takes is reported unhandled.
  EXPECT_FALSE(mGraphics->OnKeyDown(150, 80, key));
}

TEST_F(InputDispatchTest, DoubleClickOnASwitchIsAMouseDown)
{
  auto* toggle = Add(new Switch({10, 10, 30, 30}, ParamDelegate::kCount));
  Probe* other = AddProbe("other", {40, 10, 60, 30});

  // One double-click steps the switch to 1/3 and begins a gesture, which ends only at the
  // mouse-up.
  EXPECT_TRUE(mGraphics->OnDoubleClick(20, 20, mNoKeys));
  EXPECT_NEAR(toggle->SlotValue(), 1.0 / 3, 1e-12);
  EXPECT_TRUE(mGraphics->ControlIsCaptured(toggle)) << "held until the mouse-up";
  mGraphics->OnPointerUp({At(20, 20)});
  EXPECT_EQ(mDelegate.Take(), (std::vector<std::string>{"begin 1", "set 1 0.333333", "end 1"}));

  EXPECT_TRUE(mGraphics->OnDoubleClick(50, 20, mNoKeys));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"other double"});
  EXPECT_FALSE(mGraphics->ControlIsCaptured(other));
  // The background counts as a hit, so the call reports true even there.
  EXPECT_TRUE(mGraphics->OnDoubleClick(150, 20, mNoKeys)) << "the background counts as hit";
  other->SetHidden(true);
  mBackground->SetHidden(true);
  // With both hidden nothing is hit and the double-click is unhandled.
  EXPECT_FALSE(mGraphics->OnDoubleClick(50, 20, mNoKeys));
}

TEST_F(InputDispatchTest, DragResizeFollowsThePointerAndSnapsOnRelease)
{
  // Scale mode: the smaller of the two ratios of the pointer's distance from the top-left.
  mGraphics->OnPointerDown({At(100, 50)});
  mGraphics->SetResizingInProgress(true);
  IMouseState drag = At(150, 100, 50, 50);
  drag.ms.S = true;
  mGraphics->OnPointerDrag({drag});
  // Press at (100, 50), drag to (150, 100): the ratios are 150/100 = 1.5 and 100/50 = 2, and the
  // smaller, 1.5, wins.
  EXPECT_FLOAT_EQ(mGraphics->ZoomFactor(), 1.5f);
  EXPECT_TRUE(mGraphics->ShiftDuringResize());
  // The drag went to the resize, so the background logged only its press.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"background down"}) << "no control is dragged while resizing";

  // The corner handle leaves a snapped scale; the mouse-up applies and clears it.
  mGraphics->SetPendingSnapScale(1.25f);
  mGraphics->OnPointerUp({At(150, 100)});
  EXPECT_FLOAT_EQ(mGraphics->ZoomFactor(), 1.25f);
  EXPECT_EQ(mGraphics->PendingSnapScale(), 0.f);
  EXPECT_FALSE(mGraphics->ResizingInProgress());
  EXPECT_FALSE(mGraphics->ShiftDuringResize());

  // Size mode: the pointer is the new bottom-right corner.
  mGraphics->SetResizerMode(kResizeSize);
  mGraphics->OnPointerDown({At(100, 50)});
  mGraphics->SetResizingInProgress(true);
  mGraphics->OnPointerDrag({At(300.7f, 120.2f, 200, 70)});
  mGraphics->OnPointerUp({At(300, 120)});
  EXPECT_EQ(mGraphics->Width(), 300);
  EXPECT_EQ(mGraphics->Height(), 120);
  // Width and height come out as the whole numbers 300 and 120, and the zoom keeps the 1.25 left
  // by the snap.
  EXPECT_FLOAT_EQ(mGraphics->ZoomFactor(), 1.25f);
}

TEST_F(InputDispatchTest, AHostViewContainerMayTakeParameterClicksFirst)
{
  struct Case
  {
    const char* what;
    bool shift, alt, control, right;
    std::uint32_t hostModifiers;
    bool hostHandles;
    const char* offer;
    std::vector<std::string> log;
  };
  // Each case fixes the modifiers the click carries and whether the host takes it; when the host
  // takes it or it is a right click, the knob logs no press and is not captured.
  const Case cases[] = {
      {"plain click, host declines", false, false, false, false, 0, false, "4 0", {"knob down"}},
      {"Shift+Alt+Control, host takes it", true, true, true, false, 0, true, "4 13", {}},
      {"host adds its own modifiers", false, false, false, false, 8, true, "4 8", {}},
      {"right click, host declines: context menu", false, false, false, true, 0, false, "4 16", {}},
  };
  HostContainer host;
  mGraphics->SetViewContainer(&host);
  Probe* knob = AddProbe("knob", {10, 10, 30, 30}, ParamDelegate::kLevel);
  for (const Case& c : cases)
  {
    host.mOffers.clear();
    host.mHostModifiers = c.hostModifiers;
    host.mHandles = c.hostHandles;
    IMouseState p = At(20, 20);
    p.ms.S = c.shift;
    p.ms.A = c.alt;
    p.ms.C = c.control;
    p.ms.R = c.right;
    mGraphics->OnPointerDown({p});
    EXPECT_EQ(host.mOffers, std::vector<std::string>{c.offer}) << c.what;
    EXPECT_EQ(TakeLog(), c.log) << c.what;
    // The knob is captured exactly when it logged its press.
    EXPECT_EQ(mGraphics->ControlIsCaptured(knob), !c.log.empty()) << c.what;
    mGraphics->OnPointerUp({At(20, 20)});
    TakeLog();
  }
  host.mOffers.clear();
  mGraphics->OnPointerDown({At(150, 80)});
  // The background has no parameter, so no offer is made.
  EXPECT_TRUE(host.mOffers.empty()) << "a control without a parameter is not offered";
  mGraphics->SetViewContainer(nullptr);
}

TEST_F(InputDispatchTest, DropsGoToAControlThatAcceptsThemElseToTheOneHit)
{
  Probe* target = AddProbe("target", {10, 10, 50, 50});
  target->mAcceptsDrops = true;
  AddProbe("cover", {30, 30, 70, 70});
  mGraphics->OnDropText("a", 40, 40);
  mGraphics->OnDropText("b", 60, 60);
  mGraphics->OnDropPaths({"/tmp/x.wav", "/tmp/y.wav"}, 20, 20);
  // At (40, 40) both overlap and the accepting target wins; at (60, 60) only cover is hit and gets
  // the drop; of the two paths only the first is logged.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"target drop a", "cover drop b", "target drop /tmp/x.wav"}));
}

// However a capture ends, the host hears the end of every gesture it was told about, and a
// pointer hidden for the drag comes back where it was hidden.
TEST_F(InputDispatchTest, EveryWayACaptureEndsEndsItsGesturesAndShowsThePointer)
{
  struct Case
  {
    const char* what;
    std::function<void(IGraphicsHeadless&, IControl&)> end;
  };
  const Case cases[] = {
      {"mouse-up", [](IGraphicsHeadless& g, IControl&) { g.OnPointerUp({At(20, 20)}); }},
      {"ReleaseCapturedControls", [](IGraphicsHeadless& g, IControl&) { g.ReleaseCapturedControls(); }},
      {"the control is removed", [](IGraphicsHeadless& g, IControl& c) { EXPECT_TRUE(g.RemoveControl(&c)); }},
      {"the editor closes", [](IGraphicsHeadless& g, IControl&) { g.CloseWindow(); }},
      {"a resize outside a drag-resize", [](IGraphicsHeadless& g, IControl&) { g.ResizeEditor(300, 100, 1.f); }},
  };
  for (const Case& c : cases)
  {
    // A fresh editor per case, since some cases remove the control or close the editor.
    mGraphics = std::make_unique<IGraphicsHeadless>(mDelegate, 200, 100);
    auto* knob = Add(new Knob({10, 10, 30, 30}, ParamDelegate::kLevel, kVertical, 1.0));
    // The second slot makes a second gesture, so ending the capture must end two of them.
    knob->AddSlot(ParamDelegate::kFreq);
    mGraphics->MovePointer(20, 20);
    mGraphics->OnPointerDown({At(20, 20)});
    // The pointer is moved away to check that it is put back at the press point when the capture
    // ends.
    mGraphics->MovePointer(20, 14); // where the platform would have let it go without the lock
    mGraphics->OnPointerDrag({At(20, 14, 0, -6)});
    ASSERT_TRUE(mGraphics->CursorHidden()) << c.what;
    // Only the first call is checked; Take also drops the value sets made by the drag.
    EXPECT_EQ(mDelegate.Take().front(), "begin 3");

    c.end(*mGraphics, *knob);
    EXPECT_EQ(mDelegate.Take(), (std::vector<std::string>{"end 3", "end 0"})) << c.what;
    EXPECT_FALSE(mGraphics->CursorHidden()) << c.what;
    float x = 0, y = 0;
    mGraphics->GetPointerPosition(x, y);
    EXPECT_EQ(x, 20.f) << c.what;
    EXPECT_EQ(y, 20.f) << c.what;

    // Destroying the editor after the capture has ended must report no second end.
    mGraphics.reset();
    EXPECT_TRUE(mDelegate.Take().empty()) << c.what << ": each gesture ends once";
  }

  // Destroying a context mid-drag ends the gestures too.
  mGraphics = std::make_unique<IGraphicsHeadless>(mDelegate, 200, 100);
  Add(new Knob({10, 10, 30, 30}, ParamDelegate::kLevel, kVertical, 1.0));
  // A press alone begins the gesture; destroying the editor must end it with no drag in between.
  mGraphics->OnPointerDown({At(20, 20)});
  mDelegate.Take();
  mGraphics.reset();
  EXPECT_EQ(mDelegate.Take(), std::vector<std::string>{"end 3"});
}

} // namespace
} // namespace orvane::test
