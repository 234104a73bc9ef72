/*
 * Exercises the graphics controls against RecordingGraphics, which records each draw call as a
 * text line in mLog, and ParamDelegate, whose Take returns the parameter changes recorded so far
 * and is also called just to discard them. The tests cover bitmap and value switches, knob
 * dragging and wheeling with and without steps, and disabled drawing and hit testing. They also
 * cover user values, default resets and multi-slot controls, moving and resizing a control, and a
 * text control that sizes itself to its label.
 */
#include "ParamDelegate.h"
#include "RecordingGraphics.h"
#include "graphics/IBSwitchControl.h"
#include "graphics/IKnobControlBase.h"
#include "graphics/ISwitchControlBase.h"
#include "graphics/ITextControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvane::test
{
namespace
{

// Paint is overridden to do nothing, so the base class's pointer and value handling can be tested
// without drawing.
class TestKnob : public IKnobControlBase
{
public:
  using IKnobControlBase::IKnobControlBase;
  void Paint(IGraphics&) override {}
};

class TestSwitch : public ISwitchControlBase
{
public:
  using ISwitchControlBase::ISwitchControlBase;
  void Paint(IGraphics&) override {}
};

class ControlsTest : public ::testing::Test
{
protected:
  ParamDelegate mDelegate;
  // Declared after mDelegate, which it takes, because members are constructed in declaration
  // order.
  RecordingGraphics mGraphics{mDelegate, 200, 100};
  IMouseKeys mNoKeys;

  // AddControl returns the control as an IControl*; the cast gives back the caller's concrete
  // type.
  template <typename T> T* Add(T* control) { return static_cast<T*>(mGraphics.AddControl(control)); }
};

TEST_F(ControlsTest, SwitchesStepThroughTheirStatesAndDrawTheMatchingFrame)
{
  // Frames are stacked vertically, 10 units high each: the two-frame bitmap draws from y 0 or 10,
  // and the three-frame one from y 0, 10 or 20.
  FakeBitmap twoFrames(10, 20, 1.f, 1.f);
  FakeBitmap threeFrames(10, 30, 1.f, 1.f);
  struct Case
  {
    const char* what;
    std::function<IControl*()> make;
    std::vector<double> values;       // after each click
    std::vector<const char*> sources; // the frame drawn after each click (bitmap switches)
  };
  // The two-frame switch toggles 1, 0, 1. The three-frame switch steps through 0.5, 1 and 0 and
  // wraps round. The four-value parameter steps by 1/3 and wraps from 1 to 0.
  const Case cases[] = {
      {"two-frame bitmap switch",
       [&] { return new IBSwitchControl(0, 0, IFramedBitmap(&twoFrames, 2, false), ParamDelegate::kLevel); },
       {1.0, 0.0, 1.0},
       {"src 0,10", "src 0,0", "src 0,10"}},
      {"three-frame bitmap switch",
       [&] { return new IBSwitchControl(0, 0, IFramedBitmap(&threeFrames, 3, false), ParamDelegate::kLevel); },
       {0.5, 1.0, 0.0, 0.5},
       {"src 0,10", "src 0,20", "src 0,0", "src 0,10"}},
      {"switch on a parameter of four values",
       [] {
         return new TestSwitch({0, 0, 10, 10}, ParamDelegate::kCount);
       },
       {1.0 / 3, 2.0 / 3, 1.0, 0.0},
       {}},
  };
  for (const Case& c : cases)
  {
    mGraphics.DropAllControls();
    // Discards the changes left by the previous case, so the count at the end covers only this
    // case's clicks.
    mDelegate.Take();
    IControl* control = Add(c.make());
    EXPECT_TRUE(control->DblAsSingleClick()) << c.what;
    for (std::size_t i = 0; i < c.values.size(); ++i)
    {
      control->OnPointerDown(5, 5, mNoKeys);
      control->OnPointerUp(5, 5, mNoKeys);
      EXPECT_NEAR(control->SlotValue(), c.values[i], 1e-12) << c.what << ", click " << i + 1;
      if (i < c.sources.size())
      {
        mGraphics.ClearLog();
        control->Paint(mGraphics);
        ASSERT_EQ(mGraphics.mLog.size(), 1u);
        EXPECT_NE(mGraphics.mLog[0].find(c.sources[i]), std::string::npos) << c.what << ": " << mGraphics.mLog[0];
      }
    }
    EXPECT_EQ(mDelegate.Take().size(), c.values.size()) << c.what << ": every click is a user change";
  }
}

TEST_F(ControlsTest, KnobDragCoversTheRangeInHitHeightTimesGearing)
{
  struct Case
  {
    const char* what;
    EDirection direction;
    bool shift, control;
    float dX, dY;
    double change;
  };
  // Vertical drag covers the whole range over the hit height times the gearing, 76 × 10 = 760
  // units, so 10 units up adds 10/760. Shift or Control makes it ten times finer. A horizontal
  // knob uses the width instead, 40 × 10 = 400.
  const Case cases[] = {
      {"10 up", kVertical, false, false, 0, -10, 10.0 / 760},
      {"10 down", kVertical, false, false, 0, 10, -10.0 / 760},
      {"10 up with Shift", kVertical, true, false, 0, -10, 1.0 / 760},
      {"10 up with Control", kVertical, false, true, 0, -10, 1.0 / 760},
      {"sideways moves a vertical knob not", kVertical, false, false, 10, 0, 0.0},
      {"10 right, horizontal", kHorizontal, false, false, 10, 0, 10.0 / 400},
  };
  for (const Case& c : cases)
  {
    mGraphics.DropAllControls();
    auto* knob = Add(new TestKnob({0, 0, 40, 76}, ParamDelegate::kLevel, c.direction, 10.0));
    knob->StoreValue(0.5);
    IMouseKeys mod;
    mod.S = c.shift;
    mod.C = c.control;
    knob->OnPointerDown(20, 40, mod);
    EXPECT_TRUE(mGraphics.CursorHidden()) << c.what;
    knob->OnPointerDrag(20 + c.dX, 40 + c.dY, c.dX, c.dY, mod);
    EXPECT_NEAR(knob->SlotValue(), 0.5 + c.change, 1e-12) << c.what;
    // The delegate's parameter value is checked with a looser tolerance than the slot value.
    EXPECT_NEAR(mDelegate.GetParam(ParamDelegate::kLevel)->CurrentValue(), 0.5 + c.change, 0.0005 + 1e-12) << c.what;
    knob->OnPointerUp(20, 40, mod);
    EXPECT_FALSE(mGraphics.CursorHidden()) << c.what;
    EXPECT_FALSE(knob->MouseIsDown());
  }
}

TEST_F(ControlsTest, SteppedKnobSnapsWhileDraggingAndWheelsOneStepPerNotch)
{
  auto* knob = Add(new TestKnob({0, 0, 40, 76}, ParamDelegate::kCount, kVertical, 1.0));
  knob->StoreValue(1.0 / 3); // count 2
  knob->OnPointerDown(20, 40, mNoKeys);
  // Each 10 units up adds 10/76 to the unsnapped drag value; the knob shows the nearest step.
  for (double expected : {1.0 / 3, 2.0 / 3, 2.0 / 3, 1.0, 1.0})
  {
    // The drag sum grows by 10/76 ≈ 0.132 each time: 0.465 snaps to 1/3, 0.596 and 0.728 snap to
    // 2/3, and 0.859 and 0.991 snap to 1.
    knob->OnPointerDrag(20, 30, 0, -10, mNoKeys);
    EXPECT_NEAR(knob->SlotValue(), expected, 1e-12);
  }
  knob->OnPointerUp(20, 30, mNoKeys);

  knob->StoreValue(1.0 / 3);
  // Each wheel event moves one step in the direction of the delta's sign, whatever its size; -3
  // moves from 2/3 to 1/3. Steps stop at 1.
  for (auto [delta, expected] : {std::pair{1.f, 2.0 / 3}, {1.f, 1.0}, {1.f, 1.0}, {-1.f, 2.0 / 3}, {-3.f, 1.0 / 3}})
  {
    knob->OnWheel(20, 40, mNoKeys, delta);
    EXPECT_NEAR(knob->SlotValue(), expected, 1e-12) << "after a wheel delta of " << delta;
  }

  // Unstepped: 0.01 per notch, 0.001 with Shift, clamped to the range.
  auto* fine = Add(new TestKnob({50, 0, 90, 76}, ParamDelegate::kLevel, kVertical, 1.0));
  fine->StoreValue(0.5);
  IMouseKeys shift;
  shift.S = true;
  // Two notches add 0.02 to give 0.52, and one Shift notch down gives 0.519; 100 notches would
  // pass 1.0, so the value is clamped there.
  fine->OnWheel(60, 40, mNoKeys, 2.f);
  EXPECT_NEAR(fine->SlotValue(), 0.52, 1e-12);
  fine->OnWheel(60, 40, shift, -1.f);
  EXPECT_NEAR(fine->SlotValue(), 0.519, 1e-12);
  fine->OnWheel(60, 40, mNoKeys, 100.f);
  EXPECT_EQ(fine->SlotValue(), 1.0);
}

TEST_F(ControlsTest, DisabledControlDrawsAtQuarterWeightAndIsNotHit)
{
  FakeBitmap bitmap(20, 20, 1.f, 1.f);
  IControl* background = Add(new LoggingControl({0, 0, 200, 100}, "background"));
  // Added after the background, so it lies on top of it at (15, 15).
  auto* control = Add(new IBitmapControl(10, 10, IFramedBitmap(&bitmap, 1, false)));
  control->SetInactive(true);
  mGraphics.ClearLog();
  control->Paint(mGraphics);
  ASSERT_EQ(mGraphics.mLog.size(), 1u);
  EXPECT_NE(mGraphics.mLog[0].find("w0.25"), std::string::npos) << mGraphics.mLog[0];
  // An inactive control is skipped by hit testing, so the pointer falls through to the background.
  EXPECT_EQ(mGraphics.ControlUnderPointer(15, 15), background);

  control->SetMouseEventsWhenDisabled(true);
  EXPECT_EQ(mGraphics.ControlUnderPointer(15, 15), control);

  control->SetInactive(false);
  mGraphics.ClearLog();
  control->Paint(mGraphics);
  EXPECT_NE(mGraphics.mLog[0].find("w1"), std::string::npos) << mGraphics.mLog[0];
}

TEST_F(ControlsTest, UserValuesResetsAndSlots)
{
  auto* control = Add(new TestKnob({0, 0, 10, 10}, ParamDelegate::kLevel));
  control->ApplyUserValue(0.25);
  control->ApplyUserValue(0.25);
  // The delegate logs the parameter index and value; the second call with the same value sends
  // nothing.
  EXPECT_EQ(mDelegate.Take(), std::vector<std::string>{"set 3 0.25"}) << "an unchanged value is not sent again";

  control->ResetToDefault();
  EXPECT_EQ(control->SlotValue(), 0.5);
  EXPECT_EQ(mDelegate.Take(), std::vector<std::string>{"set 3 0.5"});

  // A second slot: prompts no longer know which slot the pointer means.
  EXPECT_EQ(control->SlotAtPoint(5, 5), 0);
  // The new slot starts at 0.9; with two slots, SlotAtPoint answers -1 instead of a slot.
  const int second = control->AddSlot(ParamDelegate::kFreq, 0.9);
  EXPECT_EQ(control->SlotAtPoint(5, 5), -1);
  control->StoreValue(0.9, 0);
  // -1 resets every slot and sends one change each, in slot order: slot 0 returns to 0.5 and the
  // second slot to 1/3.
  control->ResetToDefault(-1);
  EXPECT_EQ(control->SlotValue(0), 0.5);
  EXPECT_NEAR(control->SlotValue(second), 300.0 / 900, 1e-12);
  EXPECT_EQ(mDelegate.Take(), (std::vector<std::string>{"set 3 0.5", "set 0 0.333333"}));

  // Rebinding the second slot to kCount leaves no slot on kFreq, so SlotOfParam(kFreq) returns -1.
  control->BindParam(ParamDelegate::kCount, second);
  EXPECT_EQ(control->ParamOfSlot(second), ParamDelegate::kCount);
  EXPECT_EQ(control->SlotOfParam(ParamDelegate::kFreq), -1);
}

TEST_F(ControlsTest, MoveToAndSetExtentKeepBothRectanglesTogether)
{
  auto* control = Add(new LoggingControl({10, 10, 30, 20}, "c"));
  control->SetTargetRECT({5, 5, 35, 25});
  const int boundsChanges = control->mBoundsChanges;
  control->OnHover(12, 12, mNoKeys);
  ASSERT_TRUE(control->MouseIsOver());

  // x is clamped to 0, the 20 × 10 size is kept, and the hover state is cleared. The target
  // rectangle moves by the same (-10, +30) offset as the control's rectangle and is not clamped,
  // giving (-5, 35, 25, 55).
  control->MoveTo(-4, 40);
  EXPECT_EQ(control->GetRECT(), IBounds(0, 40, 20, 50)) << "negative positions stop at 0";
  EXPECT_EQ(control->GetTargetRECT(), IBounds(-5, 35, 25, 55)) << "the offset between the rectangles is kept";
  EXPECT_FALSE(control->MouseIsOver());

  // The width is clamped to 0 and the height of 8 is kept; the target rectangle is set equal to
  // the control's. Each of the two calls counts as one bounds change.
  control->SetExtent(-3, 8);
  EXPECT_EQ(control->GetRECT(), IBounds(0, 40, 0, 48));
  EXPECT_EQ(control->GetTargetRECT(), IBounds(0, 40, 0, 48));
  EXPECT_EQ(control->mBoundsChanges, boundsChanges + 2);
  EXPECT_FALSE(control->HitTest(0, 44)) << "a rectangle without width hits nothing";
}

TEST_F(ControlsTest, TextControlFitsItsBoundsToTheStringAndHidesItInTextEntry)
{
  // The recording backend measures a string as (characters x size / 2) by size.
  ITextStyle style = kDefaultTextStyle;
  style.mSize = 14.f;
  auto* text = Add(new ITextControl({0, 0, 100, 40}, "abcd", style, kColorBlue, true));
  EXPECT_TRUE(text->IgnoresMouse());
  // "abcd" measures 4 × 14 / 2 = 28 by 14, centred in the 100 × 40 bounds at (36, 13, 64, 27).
  // "ab" measures 14 by 14, giving (43, 13, 57, 27).
  EXPECT_EQ(text->GetRECT(), IBounds(36, 13, 64, 27));
  text->SetLabel("ab");
  EXPECT_EQ(text->GetRECT(), IBounds(43, 13, 57, 27));
  EXPECT_EQ(text->GetTargetRECT(), text->GetRECT());
  text->SetLabelFormatted(5, "%d-%s", 12345, "xyz");
  // The first argument limits the label to 5 characters, so "12345-xyz" is cut to "12345".
  EXPECT_EQ(text->GetLabel(), "12345");

  mGraphics.ClearLog();
  text->Paint(mGraphics);
  EXPECT_EQ(mGraphics.mLog.back(), "Text '12345' " + Str(text->GetRECT()));

  mGraphics.OpenTextField(*text, style, text->GetRECT(), "12345", 0);
  mGraphics.ClearLog();
  text->Paint(mGraphics);
  // While the text entry is open, only the background fill is drawn and the label is left out.
  EXPECT_EQ(mGraphics.mLog.back(), "Fill 255,0,0,255 w1") << "only the background while the entry is open";
  mGraphics.DismissTextField();
  EXPECT_EQ(mGraphics.ControlInTextEntry(), nullptr);

  text->ClearLabel();
  EXPECT_EQ(text->GetLabel(), "");
  // An empty label shrinks the bounds to a zero-size rectangle at the centre, (50, 20).
  EXPECT_EQ(text->GetRECT(), IBounds(50, 20, 50, 20));
}

} // namespace
} // namespace orvane::test
