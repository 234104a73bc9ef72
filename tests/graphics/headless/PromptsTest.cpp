/*
 * Drives the value prompts of a knob through a headless graphics object. Each test queues a reply
 * first (ReplyToMenu, ReplyToTextField or ReplyCancelled), so a prompt opens and completes within
 * the call that triggers it. The fixture's ParamDelegate holds the parameters and logs set and end
 * calls, and Take returns the calls made since the previous Take. A test triggers the prompt by
 * double click or AskForValue, then checks what opened, the parameter, the knob's slot value and
 * the logged calls.
 */
#include "graphics/IKnobControlBase.h"
#include "graphics/IPopupMenu.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "tests/graphics/ParamDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::test
{
namespace
{
using namespace igraphics;

// A knob with prompts on and no drawing. Text that reaches the control itself, rather than a
// parameter, is recorded with its slot, e.g. "hello @0".
class Knob : public IKnobControlBase
{
public:
  Knob(const IBounds& r, int paramIdx) : IKnobControlBase(r, paramIdx) { SetPromptEnabled(true); }
  void Paint(IGraphics&) override {}
  void OnTextFieldDone(const char* str, int valueSlot) override
  {
    mTyped.push_back(std::string(str) + " @" + std::to_string(valueSlot));
  }
  std::vector<std::string> mTyped;
};

class PromptsTest : public ::testing::Test
{
protected:
  Knob* AddKnob(int paramIdx)
  {
    // AddControl hands back the base type, and the cast holds because a Knob was added. The slot
    // is then seeded from the parameter's normalised value, since nothing else sends it one. When
    // GetParam finds no parameter, the slot keeps its initial value.
    auto* knob = static_cast<Knob*>(mGraphics.AddControl(new Knob({20, 20, 60, 80}, paramIdx)));
    if (const iplug::IParam* param = mDelegate.GetParam(paramIdx))
      knob->StoreValue(param->NormalisedValue());
    return knob;
  }

  ParamDelegate mDelegate;
  // Declared after mDelegate because members are built in declaration order, and the graphics
  // object takes the delegate at construction.
  IGraphicsHeadless mGraphics{mDelegate, 200, 100};
  IMouseKeys mNoKeys;
};

TEST_F(PromptsTest, AnEnumeratedParameterIsPromptedWithAMenuCheckedAtTheCurrentItem)
{
  Knob* knob = AddKnob(ParamDelegate::kMode); // "hard"
  // The menu answers item 2 as soon as it opens. Item 1 ("hard") is checked because it is the
  // current value. Choosing the third of three items sets the value to 2, which is 1 when
  // normalised over 0..2.
  mGraphics.ReplyToMenu(2);
  EXPECT_TRUE(mGraphics.OnDoubleClick(40, 50, mNoKeys));
  const IPopupMenu& menu = mGraphics.PromptMenu();
  ASSERT_EQ(menu.NItems(), 3);
  EXPECT_EQ(menu.GetItem(0).mText, "soft");
  EXPECT_FALSE(menu.GetItem(0).Checked());
  EXPECT_TRUE(menu.GetItem(1).Checked());
  EXPECT_FALSE(menu.GetItem(2).Checked());
  EXPECT_EQ(mGraphics.LastMenuBounds(), knob->GetRECT()) << "a parameter with texts is prompted over the control";
  EXPECT_EQ(mDelegate.GetParam(ParamDelegate::kMode)->CurrentValue(), 2.0);
  EXPECT_EQ(knob->SlotValue(), 1.0);
  EXPECT_EQ(mDelegate.Take(), (std::vector<std::string>{"set 2 1", "end 2"}));

  // The second menu still opens, now with item 2 checked. The cancelled reply logs only an end and
  // leaves the value.
  mGraphics.ReplyCancelled();
  knob->AskForValue(0);
  EXPECT_EQ(mGraphics.MenusOpened(), 2);
  EXPECT_TRUE(mGraphics.PromptMenu().GetItem(2).Checked());
  EXPECT_EQ(mDelegate.GetParam(ParamDelegate::kMode)->CurrentValue(), 2.0) << "dismissed: unchanged";
  EXPECT_EQ(mDelegate.Take(), std::vector<std::string>{"end 2"});
}

TEST_F(PromptsTest, ANumericParameterIsPromptedWithATextFieldOfItsDisplayText)
{
  Knob* knob = AddKnob(ParamDelegate::kFreq); // 400 Hz
  knob->OnDoubleClick(40, 50, mNoKeys);
  ASSERT_EQ(mGraphics.TextFieldsOpened(), 1);
  EXPECT_EQ(mGraphics.LastTextField().mParamIdx, ParamDelegate::kFreq);
  EXPECT_EQ(mGraphics.LastTextField().mText, "400");
  EXPECT_EQ(mGraphics.LastTextField().mBounds, IBounds(20, 42, 60, 58)) << "40 x 16 about the centre";
  EXPECT_EQ(mGraphics.LastTextField().mLength, 7);
  EXPECT_EQ(mGraphics.ControlInTextEntry(), knob) << "no reply yet: the entry stays open";
  mGraphics.DismissTextField();

  // With the label shown, the field text gains the parameter's unit: "400" becomes "400 Hz".
  knob->SetPromptShowsParamLabel(true);
  knob->AskForValue(0);
  EXPECT_EQ(mGraphics.LastTextField().mText, "400 Hz");
  mGraphics.DismissTextField();

  // Prompts disabled, or no single slot to prompt for: nothing opens.
  knob->SetPromptEnabled(false);
  // Neither double click opens anything: the first because prompts are off, the second because the
  // knob now has two slots. The two text fields counted below are the ones opened earlier.
  mGraphics.OnDoubleClick(40, 50, mNoKeys);
  knob->SetPromptEnabled(true);
  knob->AddSlot(ParamDelegate::kLevel);
  mGraphics.OnDoubleClick(40, 50, mNoKeys);
  EXPECT_EQ(mGraphics.TextFieldsOpened(), 2);
  EXPECT_EQ(mGraphics.MenusOpened(), 0);
}

TEST_F(PromptsTest, TypedTextIsReadThroughTheParameterAndNonNumbersLeaveTheValue)
{
  struct Case
  {
    const char* typed; // null: the entry is dismissed
    double value;      // Hz afterwards
  };
  // The range is 100..1000 Hz, so 5000 clamps to 1000 and -3 clamps to 100. Empty text, "nan",
  // "inf" and text that does not start with a number keep 400.
  const Case cases[] = {
      {"250", 250.0}, {"250 Hz", 250.0}, {" 612.4", 612.4}, {"5000", 1000.0},  {"-3", 100.0},    {"abc", 400.0},
      {"", 400.0},    {"nan", 400.0},    {"inf", 400.0},    {"Hz 250", 400.0}, {nullptr, 400.0},
  };
  Knob* knob = AddKnob(ParamDelegate::kFreq);
  for (const Case& c : cases)
  {
    const std::string what = c.typed ? std::string("'") + c.typed + "'" : "dismissed";
    mDelegate.GetParam(ParamDelegate::kFreq)->AssignValue(400.0);
    // 300/900 is 400 Hz on the 100..1000 range, so every case starts with the knob agreeing with
    // the parameter.
    knob->StoreValue(300.0 / 900);
    if (c.typed)
      mGraphics.ReplyToTextField(c.typed);
    else
      mGraphics.ReplyCancelled();
    knob->AskForValue(0);
    EXPECT_EQ(mGraphics.ControlInTextEntry(), nullptr) << what;
    EXPECT_NEAR(mDelegate.GetParam(ParamDelegate::kFreq)->CurrentValue(), c.value, 1e-9) << what;
    // (Hz - 100) / 900 maps the value onto the slot, e.g. 250 -> 0.1667. This shows the knob
    // follows the parameter even when the entry is rejected.
    EXPECT_NEAR(knob->SlotValue(), (c.value - 100.0) / 900, 1e-12) << what;
  }
}

TEST_F(PromptsTest, TextForASlotWithoutAParameterGoesToTheControl)
{
  // -1 gives a slot with no parameter, so the typed text reaches the knob's OnTextFieldDone with
  // slot 0.
  Knob* knob = AddKnob(-1);
  mGraphics.ReplyToTextField("hello");
  mGraphics.OpenTextField(*knob, kDefaultTextStyle, knob->GetRECT(), "", 0);
  EXPECT_EQ(mGraphics.LastTextField().mParamIdx, -1);
  EXPECT_EQ(knob->mTyped, std::vector<std::string>{"hello @0"});
  // A result that arrives with no entry open is dropped, so the knob still holds one text.
  mGraphics.ApplyTextFieldResult("late"); // no entry is open any more
  EXPECT_EQ(knob->mTyped.size(), 1u);
}

} // namespace
} // namespace orvane::test
