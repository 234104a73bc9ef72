// The real editor of a real plug-in instance on the window-less platform: the composition, what
// follows a zoom change, and that every parameter control can be reached over its whole frame.

#include "editor/IRasterScaleCornerDragControl.h"
#include "editor/OrvaneEditor.h"
#include "editor/OrvaneFreqBarControl.h"
#include "editor/OrvaneKeyboardControl.h"
#include "editor/OrvaneLEDControl.h"
#include "editor/OrvaneResKnobControl.h"
#include "editor/OrvaneResNumControl.h"
#include "effect/Orvane.h"
#include "graphics/IBKnobControl.h"
#include "graphics/IBSwitchControl.h"
#include "graphics/ITextControl.h"
#include "graphics/headless/IGraphicsHeadless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

namespace orvane
{
namespace
{
using igraphics::IBounds;
using igraphics::IControl;

class Layout : public ::testing::Test
{
protected:
  void SetUp() override
  {
    InstallOrvaneEditor();
    mPlugin.OpenEditorView(nullptr);
    mGraphics = dynamic_cast<igraphics::IGraphicsHeadless*>(mPlugin.GetUI());
    ASSERT_NE(mGraphics, nullptr);
    mPlugin.ArrangeEditor(mGraphics);
    mPlugin.OnEditorOpened();
  }
  void TearDown() override { mPlugin.CloseEditorView(); }

  Orvane mPlugin;
  igraphics::IGraphicsHeadless* mGraphics = nullptr;
};

template <typename T> bool Is(const IControl* c)
{
  return c && typeid(*c) == typeid(T);
}

TEST_F(Layout, ComposesTheEighteenControlsInOrder)
{
  struct Row
  {
    bool (*mIs)(const IControl*);
    IBounds mRect;
    int mParam;
  };
  const Row rows[] = {
      {Is<igraphics::IBitmapControl>, {0, 0, 650, 250}, -1},
      {Is<OrvaneLEDControl>, {110, 211, 132, 235}, -1},
      {Is<OrvaneLEDControl>, {181, 211, 203, 235}, -1},
      {Is<OrvaneResKnobControl>, {284, 174, 345, 249}, kFxLevel},
      {Is<OrvaneResKnobControl>, {206, 174, 267, 249}, kResonance},
      {Is<OrvaneResKnobControl>, {126, 174, 187, 249}, kThreshold},
      {Is<OrvaneResKnobControl>, {363, 174, 424, 249}, kAttack},
      {Is<OrvaneResKnobControl>, {442, 174, 503, 249}, kRelease},
      {Is<igraphics::IBKnobControl>, {20, 36, 81, 111}, kHighFreq},
      {Is<igraphics::IBKnobControl>, {20, 119, 81, 194}, kLowFreq},
      {Is<igraphics::IBSwitchControl>, {588, 190, 620, 235}, kFilterType},
      {Is<igraphics::IBSwitchControl>, {19, 194, 51, 239}, kCpuKiller},
      {Is<igraphics::IBSwitchControl>, {551, 190, 583, 235}, kLimit},
      {Is<OrvaneResNumControl>, {537, 140, 633, 185}, kResonators},
      {Is<OrvaneFreqBarControl>, {124, 92, 505, 114}, -1},
      {Is<OrvaneKeyboardControl>, {118, 21, 508, 91}, -1},
      {Is<igraphics::ITextControl>, {532, 93, 582, 106}, -1},
      {Is<igraphics::IRasterScaleCornerDragControl>, {539, 139, 649, 249}, -1},
  };
  ASSERT_EQ(mGraphics->NControls(), 18);
  for (int i = 0; i < 18; ++i)
  {
    const IControl* c = mGraphics->ControlAt(i);
    EXPECT_TRUE(rows[i].mIs(c)) << i << " is a " << typeid(*c).name();
    EXPECT_EQ(c->GetTargetRECT(), rows[i].mRect) << i;
    EXPECT_EQ(c->ParamOfSlot(0), rows[i].mParam) << i;
  }
  // The resonator knobs draw their read-outs 58 units above the knob.
  EXPECT_EQ(mGraphics->ControlAt(3)->GetRECT(), IBounds(284, 116, 345, 249));

  // Tag 1 reaches both lamps through the red one; tag 2 is the keyboard.
  EXPECT_EQ(mGraphics->FindControlByTag(kCtrlTagActivity), mGraphics->ControlAt(1));
  EXPECT_EQ(mGraphics->FindControlByTag(kCtrlTagKeyboard), mGraphics->ControlAt(15));
  mPlugin.GetActivitySender().PushData({kCtrlTagActivity, 1, 0, {1.f}});
  mPlugin.OnTimer();
  EXPECT_FALSE(static_cast<OrvaneLEDControl*>(mGraphics->ControlAt(1))->IsLit());
  EXPECT_TRUE(static_cast<OrvaneLEDControl*>(mGraphics->ControlAt(2))->IsLit());

  // The plug-in holds the bar, placed for the current range; the label says the version.
  EXPECT_EQ(mPlugin.GetFreqBar(), mGraphics->ControlAt(14));
  EXPECT_EQ(mPlugin.GetFreqBar()->LowOffset(), 0);
  EXPECT_EQ(mPlugin.GetFreqBar()->HighOffset(), 381);
  EXPECT_EQ(static_cast<igraphics::ITextControl*>(mGraphics->ControlAt(16))->GetLabel(), "v4.1.0");

  // Parameter values reached the controls when the editor opened.
  EXPECT_DOUBLE_EQ(mGraphics->ControlAt(3)->SlotValue(), 0.75);
  EXPECT_DOUBLE_EQ(mGraphics->ControlAt(13)->SlotValue(), 1.0);
}

TEST_F(Layout, TheBackgroundFillsTheEditorAtZoomOne)
{
  const auto* bg = dynamic_cast<igraphics::IBitmapControl*>(mGraphics->ControlAt(0));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->GetBitmap().W(), 650);
  EXPECT_EQ(bg->GetBitmap().H(), 250);
  EXPECT_EQ(bg->GetBitmap().Scale(), 1.f);
}

TEST_F(Layout, AZoomChangeReloadsThePicturesThatFollowTheValueButNotTheOthers)
{
  mGraphics->ResizeEditor(650, 250, 2.f);
  mGraphics->FinishDragResize();
  auto scaleOf = [&](int i) -> float
  {
    const IControl* c = mGraphics->ControlAt(i);
    if (const auto* b = dynamic_cast<const igraphics::IBitmapBase*>(c))
      return b->GetBitmap().Scale();
    return 0.f;
  };
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
    EXPECT_EQ(scaleOf(i), 2.f) << i;
  EXPECT_EQ(static_cast<OrvaneResKnobControl*>(mGraphics->ControlAt(3))->DigitBitmap().Scale(), 1.f);
  EXPECT_EQ(static_cast<OrvaneFreqBarControl*>(mGraphics->ControlAt(14))->BarBitmap().Scale(), 1.f);
  EXPECT_EQ(static_cast<OrvaneKeyboardControl*>(mGraphics->ControlAt(15))->GlowBitmap().Scale(), 1.f);
}

TEST_F(Layout, EveryParameterControlIsReachableOverItsWholeFrameAndTheHandleStaysGrabbable)
{
  for (float zoom : {1.f, 1.5f, 2.f})
  {
    mGraphics->ResizeEditor(650, 250, zoom);
    for (int i = 0; i < mGraphics->NControls(); ++i)
    {
      IControl* c = mGraphics->ControlAt(i);
      if (c->ParamOfSlot(0) < 0)
        continue;
      const IBounds& r = c->GetTargetRECT();
      int missed = 0;
      for (float y = r.T + 0.5f; y < r.B; y += 1.f)
        for (float x = r.L + 0.5f; x < r.R; x += 1.f)
          missed += mGraphics->ControlUnderPointer(x, y, false, false, 0) != c;
      EXPECT_EQ(missed, 0) << "control " << i << " at zoom " << zoom;
    }
    EXPECT_TRUE(
        Is<igraphics::IRasterScaleCornerDragControl>(mGraphics->ControlUnderPointer(645.f, 245.f, false, false, 0)))
        << zoom;
  }
  // The version label, lamps, bar and keyboard do not take the pointer away from the background.
  EXPECT_EQ(mGraphics->ControlUnderPointer(540.f, 100.f, false, false, 0), mGraphics->ControlAt(0));
}

// Every value a read-out can be given shows as its own digits, reached the way host values
// reach the editor: the 1001 values of the 0.001 grid on a normalised read-out, the threshold's
// 601 steps of 0.1 dB on the absolute one (to the nearest whole dB, a half rounding away from
// zero), and the factory presets whose last digit used to come out one low.
TEST_F(Layout, ReadOutsShowEveryValueAsItsOwnDigits)
{
  struct Row
  {
    std::string mWhat;
    int mParam;
    double mValue; // in the parameter's own units; NaN: the preset's stored value
    std::vector<int> mDigits;
  };
  const double kPreset = std::numeric_limits<double>::quiet_NaN();
  std::vector<Row> rows = {
      {"Drum Break", kAttack, kPreset, {0, 0, 1, 2}},
      {"Drum Break", kThreshold, kPreset, {5, 7}},
      {"Gritty Chords Velocity", kRelease, kPreset, {0, 7, 0, 2}},
      {"threshold -43", kThreshold, -43.0, {4, 3}},
  };
  for (int k = 0; k <= 1000; ++k)
    rows.push_back({"grid", kFxLevel, k / 1000.0, {k / 1000, k / 100 % 10, k / 10 % 10, k % 10}});
  for (int k = 0; k <= 600; ++k)
  {
    const int wholeDB = (k + 5) / 10;
    rows.push_back({"threshold step", kThreshold, -k / 10.0, {wholeDB / 10, wholeDB % 10}});
  }

  auto readoutOf = [&](int param) -> std::vector<int>
  {
    for (int i = 0; i < mGraphics->NControls(); ++i)
      if (auto* knob = dynamic_cast<OrvaneResKnobControl*>(mGraphics->ControlAt(i));
          knob && knob->ParamOfSlot(0) == param)
      {
        const auto d = knob->Readout();
        return std::vector<int>(d.mDigit.begin(), d.mDigit.begin() + d.mCount);
      }
    return {};
  };
  int wrong = 0;
  for (const Row& row : rows)
  {
    if (std::isnan(row.mValue))
    {
      int preset = 0;
      while (preset < mPlugin.NPresets() && row.mWhat != mPlugin.GetPresetName(preset))
        ++preset;
      ASSERT_LT(preset, mPlugin.NPresets()) << row.mWhat;
      mPlugin.LoadState(mPlugin.GetPreset(preset)->mChunk, 0);
      mPlugin.OnStateRestored();
    }
    else
    {
      mPlugin.GetParam(row.mParam)->AssignValue(row.mValue);
      mPlugin.QueueParamValueForEditor(row.mParam, mPlugin.GetParam(row.mParam)->CurrentValue(), false);
    }
    mPlugin.OnTimer();
    const std::vector<int> shown = readoutOf(row.mParam);
    if (shown != row.mDigits && ++wrong <= 10)
      ADD_FAILURE() << row.mWhat << " " << mPlugin.GetParam(row.mParam)->Name() << " "
                    << mPlugin.GetParam(row.mParam)->CurrentValue() << " shows " << ::testing::PrintToString(shown)
                    << ", not " << ::testing::PrintToString(row.mDigits);
  }
  EXPECT_EQ(wrong, 0) << "of " << rows.size() << " values";
}

} // namespace
} // namespace orvane
