// The controls that take the pointer: the resonator-count selector, the resonator knobs with
// their read-outs, and the corner zoom handle, on a recording context.

#include "RecordingGraphics.h"
#include "editor/IRasterScaleCornerDragControl.h"
#include "editor/OrvaneResKnobControl.h"
#include "editor/OrvaneResNumControl.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvane::test
{
namespace
{

// Two parameters stand in for the plug-in: index 0 counts 1 to 4, and index 1 is a threshold from
// -60 to 0 dB in 0.1 dB steps. Every value a control sends is recorded before being passed on, so
// tests can check both the count and the value.
class Editor : public iplug::IGEditorDelegate
{
public:
  Editor() : IGEditorDelegate(2)
  {
    // Four integer values give the normalised values 0, 1/3, 2/3 and 1 that the selector cases
    // expect.
    GetParam(0)->SetupInt("resonators", 4, 1, 4);
    GetParam(1)->SetupDouble("threshold", -30.0, -60.0, 0.0, 0.1, "dB");
  }
  void SetParamFromEditor(int paramIdx, double value) override
  {
    mSent.push_back({paramIdx, value});
    IGEditorDelegate::SetParamFromEditor(paramIdx, value);
  }
  std::vector<std::pair<int, double>> mSent;
};

class InputControls : public ::testing::Test
{
protected:
  // Without a resource name: attaching a bitmap control reloads its bitmap by name, and this
  // context has no pictures to load.
  IFramedBitmap Bitmap(int w, int h, int frames)
  {
    // The fixture owns the fake bitmaps, and the handle gets only the raw pointer from get(), so
    // each bitmap lives for the whole test.
    mOwned.push_back(std::make_unique<FakeBitmap>(w, h, 1.f, 1.f));
    return IFramedBitmap(mOwned.back().get(), frames, false);
  }
  // A left-button state at (x, y); the same state serves as the down, drag and up event.
  IMouseState At(float x, float y, bool shift = false)
  {
    IMouseState p;
    p.x = x;
    p.y = y;
    p.ms.L = true;
    p.ms.S = shift;
    return p;
  }

  Editor mDelegate;
  std::vector<std::unique_ptr<APIBitmap>> mOwned;
  // Members are built in declaration order, so the delegate and the bitmap store exist before this
  // 650 x 250 context that takes the delegate. The context is also destroyed before them.
  RecordingGraphics mGraphics{mDelegate, 650, 250};
};

TEST_F(InputControls, SelectorStoresTheQuarterClicked)
{
  // The 180-pixel strip holds 4 frames of 45 pixels, so the control is 96 x 45 at (537, 140).
  auto* selector = static_cast<OrvaneResNumControl*>(
      mGraphics.AddControl(std::make_unique<OrvaneResNumControl>(537.f, 140.f, Bitmap(96, 180, 4), 0)));
  ASSERT_EQ(selector->GetRECT(), IBounds(537, 140, 633, 185));
  struct Case
  {
    float mX;
    double mValue;
    int mFrameY;
  };
  // The 96-wide control splits into quarters of 24 that start at 537, 561, 585 and 609. 560.9
  // still lies in the first quarter and 561 opens the second. The frame offset is the quarter's
  // index times 45.
  for (const Case& c : {Case{537.f, 0.0, 0}, Case{560.9f, 0.0, 0}, Case{561.f, 1.0 / 3.0, 45},
                        Case{590.f, 2.0 / 3.0, 90}, Case{632.9f, 1.0, 135}})
  {
    mDelegate.mSent.clear();
    mGraphics.OnPointerDown({At(c.mX, 160.f)});
    mGraphics.OnPointerUp({At(c.mX, 160.f)});
    EXPECT_DOUBLE_EQ(selector->SlotValue(), c.mValue) << c.mX;
    // Each click sends exactly one value, even when it equals the current one, as in the second
    // case.
    ASSERT_EQ(mDelegate.mSent.size(), 1u);
    EXPECT_DOUBLE_EQ(mDelegate.mSent[0].second, c.mValue);
    mGraphics.ClearLog();
    selector->Paint(mGraphics);
    EXPECT_EQ(mGraphics.mLog, std::vector<std::string>{Fmt("Blit  537,140,633,185 src 0,%d w1", c.mFrameY)});
  }
  // Positions outside the span clamp to the first or last quarter.
  EXPECT_DOUBLE_EQ(OrvaneResNumControl::ValueAt(-10.f, 0.f, 96.f), 0.0);
  EXPECT_DOUBLE_EQ(OrvaneResNumControl::ValueAt(200.f, 0.f, 96.f), 1.0);
}

TEST_F(InputControls, ResonatorKnobDrawsItsReadoutAboveAndTakesThePointerOnTheKnobOnly)
{
  // 10200 / 136 gives knob frames of 75 pixels; 120 / 10 gives digit glyphs of 12 pixels.
  const IFramedBitmap knob = Bitmap(61, 10200, 136);
  const IFramedBitmap numbers = Bitmap(8, 120, 10);
  auto* threshold = static_cast<OrvaneResKnobControl*>(
      mGraphics.AddControl(std::make_unique<OrvaneResKnobControl>(126.f, 174.f, knob, numbers, 1, true)));
  // The drawn rect reaches 58 units above the knob to hold the read-out, while the target rect
  // covers only the 61 x 75 knob.
  EXPECT_EQ(threshold->GetRECT(), IBounds(126, 116, 187, 249));
  EXPECT_EQ(threshold->GetTargetRECT(), IBounds(126, 174, 187, 249));
  EXPECT_EQ(threshold->KnobRect(), IBounds(126, 174, 187, 249));
  EXPECT_EQ(threshold->Gearing(), 10.0);

  // -24 dB in the -60..0 range is normalised to (-24 + 60) / 60 = 0.6.
  threshold->ApplyHostValue(mDelegate.GetParam(1)->ToUnit(-24.0));
  mGraphics.ClearLog();
  threshold->Paint(mGraphics);
  // Digits 2 and 4, then knob frame int(0.6 x 135 + 0.5) + 1 = 82 (y 81 x 75).
  EXPECT_EQ(mGraphics.mLog,
            (std::vector<std::string>{"Blit  153,116,161,128 src 0,24 w1", "Blit  164,116,172,128 src 0,48 w1",
                                      "Blit  126,174,187,249 src 0,6075 w1"}));

  // This knob is bound to no parameter (-1) and shows a normalised read-out, so 0.5 reads as the
  // four digits 0, 5, 0, 0.
  auto* fxLevel = static_cast<OrvaneResKnobControl*>(
      mGraphics.AddControl(std::make_unique<OrvaneResKnobControl>(284.f, 174.f, knob, numbers, -1, false)));
  fxLevel->ApplyHostValue(0.5);
  const auto digits = fxLevel->Readout();
  EXPECT_EQ(std::vector<int>(digits.mDigit.begin(), digits.mDigit.end()), (std::vector<int>{0, 5, 0, 0}));

  // The read-out's area above the knob does not take the pointer.
  EXPECT_FALSE(threshold->HitTest(150.f, 130.f));
  EXPECT_TRUE(threshold->HitTest(150.f, 200.f));
}

class CornerHandle : public InputControls
{
protected:
  void SetUp() override
  {
    // The handle spans the whole editor and is given an 18-unit handle with unsorted zoom steps.
    // The first colour is the idle fill that the painting test expects.
    mHandle = static_cast<igraphics::IRasterScaleCornerDragControl*>(
        mGraphics.AddControl(std::make_unique<igraphics::IRasterScaleCornerDragControl>(
            IBounds(0, 0, 650, 250), 20.f, std::vector<float>{2.f, 1.f, 1.5f, 1.25f, 1.75f}, IRgba(10, 0, 0, 0),
            IRgba(255, 0, 0, 0), IRgba(255, 0, 0, 0), kDefaultTextStyle)));
  }
  // Drags the handle from its corner so that the zoom becomes `zoom`, and releases it.
  void DragTo(float zoom, bool shift)
  {
    // The press lands inside the handle near the corner. Dragging to the press point times `zoom`
    // asks for that zoom, and the release at the press point does not change it again.
    mGraphics.OnPointerDown({At(640.f, 240.f)});
    mGraphics.OnPointerDrag({At(640.f * zoom, 240.f * zoom, shift)});
    mGraphics.OnPointerUp({At(640.f, 240.f, shift)});
  }
  igraphics::IRasterScaleCornerDragControl* mHandle = nullptr;
};

TEST_F(CornerHandle, KeepsItsSizeInScreenPixelsAtAnyZoom)
{
  struct Case
  {
    float mZoom;
    IBounds mHit, mHandle, mRect;
  };
  // As the zoom grows the squares shrink in editor units: the handle side is 18, 8 and 38 and the
  // hit side is 38, 18 and 78 at zooms 1, 2 and 0.5. Both stay anchored at (649, 249).
  const Case cases[] = {
      {1.f, {611, 211, 649, 249}, {631, 231, 649, 249}, {539, 139, 649, 249}},
      {2.f, {631, 231, 649, 249}, {641, 241, 649, 249}, {595, 195, 649, 249}},
      {0.5f, {571, 171, 649, 249}, {611, 211, 649, 249}, {427, 27, 649, 249}},
  };
  for (const Case& c : cases)
  {
    mGraphics.ResizeEditor(650, 250, c.mZoom);
    EXPECT_EQ(mHandle->HitSquare(), c.mHit) << c.mZoom;
    EXPECT_EQ(mHandle->HandleSquare(), c.mHandle) << c.mZoom;
    EXPECT_EQ(mHandle->GetRECT(), c.mRect) << c.mZoom;
  }
}

TEST_F(CornerHandle, SnapsToTheNearestStepUnlessShiftIsHeld)
{
  // 1.37 lies 0.12 from 1.25 and 0.13 from 1.5. 9 lies beyond every step and falls to the largest,
  // 2.
  EXPECT_EQ(mHandle->NearestStep(1.37f), 1.25f);
  EXPECT_EQ(mHandle->NearestStep(1.375f), 1.25f) << "a tie keeps the smaller step";
  EXPECT_EQ(mHandle->NearestStep(9.f), 2.f);

  DragTo(1.37f, true);
  EXPECT_NEAR(mGraphics.ZoomFactor(), 1.37f, 1e-4);
  EXPECT_FALSE(mGraphics.ResizingInProgress());

  mGraphics.ResizeEditor(650, 250, 1.f);
  DragTo(1.37f, false);
  EXPECT_EQ(mGraphics.ZoomFactor(), 1.25f);
  // Zero means that no snap is left waiting once the pointer is up.
  EXPECT_EQ(mGraphics.PendingSnapScale(), 0.f);

  // A double click returns to 100 %.
  mGraphics.OnDoubleClick(645.f, 245.f, At(0, 0).ms);
  EXPECT_EQ(mGraphics.ZoomFactor(), 1.f);
  EXPECT_FALSE(mGraphics.ResizingInProgress());
}

// After a Shift-kept zoom of 1.37, the right button neither snaps nor resets it, whether it
// clicks or double-clicks; the left button still does both.
TEST_F(CornerHandle, TheRightButtonNeitherSnapsNorResetsTheZoom)
{
  // Only one button is pressed: the left one, or the right one when `right` is set.
  auto press = [this](bool right)
  {
    IMouseState p = At(645.f, 245.f);
    p.ms.L = !right;
    p.ms.R = right;
    return p;
  };
  struct Case
  {
    const char* mWhat;
    bool mRight;
    bool mDouble;
    float mZoom;
  };
  for (const Case& c : {Case{"right click", true, false, 1.37f}, Case{"right double click", true, true, 1.37f},
                        Case{"left click", false, false, 1.37f}, Case{"left double click", false, true, 1.f}})
  {
    // Each case starts again from zoom 1 and a Shift-kept 1.37, so no case depends on the ones
    // before it.
    mGraphics.ResizeEditor(650, 250, 1.f);
    DragTo(1.37f, true);
    ASSERT_NEAR(mGraphics.ZoomFactor(), 1.37f, 1e-4);
    const IMouseState p = press(c.mRight);
    mGraphics.OnPointerDown({p});
    mGraphics.OnPointerUp({p});
    // A double click arrives after a full click and is followed by its own release.
    if (c.mDouble)
    {
      mGraphics.OnDoubleClick(p.x, p.y, p.ms);
      mGraphics.OnPointerUp({p});
    }
    EXPECT_NEAR(mGraphics.ZoomFactor(), c.mZoom, 1e-4) << c.mWhat;
    EXPECT_EQ(mGraphics.PendingSnapScale(), 0.f) << c.mWhat;
    EXPECT_FALSE(mGraphics.ResizingInProgress()) << c.mWhat;
  }
}

TEST_F(CornerHandle, ShowsTheStepItWouldSnapToWhileDragging)
{
  mGraphics.OnPointerDown({At(640.f, 240.f)});
  // 1.6 lies 0.1 from 1.5 and 0.15 from 1.75, so the read-out shows 150% while dragging and the
  // release applies 1.5.
  mGraphics.OnPointerDrag({At(640.f * 1.6f, 240.f * 1.6f)});
  mGraphics.ClearLog();
  mHandle->Paint(mGraphics);
  bool readout = false;
  for (const std::string& line : mGraphics.mLog)
    readout = readout || line.rfind("Text '150%'", 0) == 0;
  EXPECT_TRUE(readout);
  mGraphics.OnPointerUp({At(640.f, 240.f)});
  EXPECT_EQ(mGraphics.ZoomFactor(), 1.5f);

  // At rest only the triangle, in the idle colour.
  mGraphics.ClearLog();
  mHandle->Paint(mGraphics);
  EXPECT_EQ(mGraphics.mLog.back(), "Fill 10,0,0,0 w1");
}

TEST_F(CornerHandle, GivesWayToAParameterControlUnderIt)
{
  // The 90-pixel strip has 2 frames, so the switch covers x 588..620 and y 190..235, overlapping
  // the handle's hit area.
  auto* filterType =
      mGraphics.AddControl(std::make_unique<OrvaneResNumControl>(588.f, 190.f, Bitmap(32, 90, 2), 0), -1);
  // Added before the handle in the real layout; here the handle is already on top.
  EXPECT_FALSE(mHandle->HitTest(615.f, 220.f));
  // x 625 lies right of the switch and y 240 below it, so the handle keeps these points. Once the
  // switch is hidden, the handle takes the overlapped point back.
  EXPECT_TRUE(mHandle->HitTest(625.f, 220.f));
  EXPECT_TRUE(mHandle->HitTest(615.f, 240.f));
  filterType->SetHidden(true);
  EXPECT_TRUE(mHandle->HitTest(615.f, 220.f));
}

} // namespace
} // namespace orvane::test
