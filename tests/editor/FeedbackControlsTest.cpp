// The controls that only show what the audio side and the parameters tell them: the activity
// lamps, the keyboard glow, the frequency bar and the digit read-outs.

#include "RecordingGraphics.h"
#include "editor/OrvaneDigitReadout.h"
#include "editor/OrvaneFreqBarControl.h"
#include "editor/OrvaneKeyboardControl.h"
#include "editor/OrvaneLEDControl.h"
#include "effect/OrvaneFeedback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace orvane::test
{
namespace
{

// A bitmap of the given size at scale 1, owned by the fixture.
class Bitmaps
{
public:
  // The bitmap is owned by mOwned, so it outlives the IFramedBitmap that points to it. The height
  // is split into frames; for example, 22 x 48 with 2 frames gives 24-pixel frames, the src 0,24
  // seen in the lamp paint.
  IFramedBitmap Make(const char* name, int w, int h, int frames)
  {
    mOwned.push_back(std::make_unique<FakeBitmap>(w, h, 1.f, 1.f));
    return IFramedBitmap(mOwned.back().get(), frames, false, name);
  }

private:
  std::vector<std::unique_ptr<APIBitmap>> mOwned;
};

class FeedbackControls : public ::testing::Test
{
protected:
  // Clipping to the whole bounds keeps anything from being clipped out of the log.
  void SetUp() override { mGraphics.ClipTo(mGraphics.GetBounds()); }
  // What painting the control asked of the backend.
  std::vector<std::string> PaintLog(IControl& control)
  {
    // Clearing first leaves only this Paint's calls in the log.
    mGraphics.ClearLog();
    control.Paint(mGraphics);
    return mGraphics.mLog;
  }

  iplug::IGEditorDelegate mDelegate{0};
  RecordingGraphics mGraphics{mDelegate, 650, 250};
  Bitmaps mBitmaps;
};

ActivityMessage Activity(int tag, float value)
{
  // Builds a message with the given tag and a single value.
  return ActivityMessage{tag, 1, 0, {value}};
}

TEST_F(FeedbackControls, LampsLightOnTheirSideOfOneHalf)
{
  const IFramedBitmap red = mBitmaps.Make("led-red.png", 22, 48, 2);
  const IFramedBitmap green = mBitmaps.Make("led-grn.png", 22, 48, 2);
  OrvaneLEDControl redLamp(110, 211, red, 1, false);
  OrvaneLEDControl greenLamp(181, 211, green, 1, true);
  // Feedback given to the red lamp also sets the green one, which never gets its own OnFeedback.
  redLamp.AddFollower(greenLamp);
  // Bounds are 22 wide and 24 tall, one frame of the 48-pixel picture.
  EXPECT_EQ(redLamp.GetRECT(), IBounds(110, 211, 132, 235));
  EXPECT_FALSE(redLamp.IsLit());
  EXPECT_FALSE(greenLamp.IsLit()) << "both start dark";

  struct Case
  {
    float mValue;
    bool mRedLit;
    bool mGreenLit;
  };
  // The split is at 0.5. The red lamp takes values below it, 0.49 and -1 included, and the green
  // lamp takes 0.5 and above.
  for (const Case& c : {Case{0.f, true, false}, Case{0.49f, true, false}, Case{0.5f, false, true},
                        Case{1.f, false, true}, Case{-1.f, true, false}})
  {
    const ActivityMessage msg = Activity(1, c.mValue);
    // Marking clean first lets IsDirty prove that each message dirtied both lamps.
    redLamp.MarkClean();
    greenLamp.MarkClean();
    redLamp.OnFeedback(0, sizeof msg, &msg);
    EXPECT_EQ(redLamp.IsLit(), c.mRedLit) << c.mValue;
    EXPECT_EQ(greenLamp.IsLit(), c.mGreenLit) << c.mValue;
    EXPECT_TRUE(redLamp.IsDirty());
    EXPECT_TRUE(greenLamp.IsDirty());
  }

  // Lit means frame 2 (the lower half of the picture).
  const ActivityMessage sounding = Activity(1, 1.f);
  redLamp.OnFeedback(0, sizeof sounding, &sounding);
  // The lit green lamp draws its second frame (src 0,24), and the dark red lamp its first (src
  // 0,0).
  EXPECT_EQ(PaintLog(greenLamp), std::vector<std::string>{"Blit led-grn.png 181,211,203,235 src 0,24 w1"});
  EXPECT_EQ(PaintLog(redLamp), std::vector<std::string>{"Blit led-red.png 110,211,132,235 src 0,0 w1"});
}

TEST_F(FeedbackControls, LampsIgnoreOtherMessagesAndFillShortOnesOverADarkPreset)
{
  const IFramedBitmap green = mBitmaps.Make("led-grn.png", 22, 48, 2);
  OrvaneLEDControl lamp(0, 0, green, 1, true);
  const ActivityMessage lit = Activity(1, 1.f);
  lamp.OnFeedback(0, sizeof lit, &lit);
  ASSERT_TRUE(lamp.IsLit());

  const ActivityMessage otherTag = Activity(2, 0.f);
  lamp.OnFeedback(0, sizeof otherTag, &otherTag);
  const ActivityMessage dark = Activity(1, 0.f);
  lamp.OnFeedback(1, sizeof dark, &dark); // another message tag
  lamp.OnFeedback(0, 0, &dark);           // empty
  lamp.OnFeedback(0, 16, nullptr);
  EXPECT_TRUE(lamp.IsLit());

  // Twelve bytes: the tag arrives, the value keeps the preset 0.
  lamp.OnFeedback(0, 12, &lit);
  // The value left at 0 is below 0.5, so the green lamp goes dark.
  EXPECT_FALSE(lamp.IsLit());
  // Three bytes: not even the tag is whole, so it does not match.
  lamp.OnFeedback(0, sizeof lit, &lit);
  lamp.OnFeedback(0, 3, &dark);
  // The 3-byte message was ignored, so the lamp stays as the full message above left it.
  EXPECT_TRUE(lamp.IsLit());
}

VoiceMessage Notes(int count, std::initializer_list<NoteCont> notes)
{
  VoiceMessage msg{2, count, 0, {}};
  std::size_t i = 0;
  for (const NoteCont& n : notes)
    msg.mVals[i++] = n;
  return msg;
}

TEST_F(FeedbackControls, KeyboardGlowsAtEachPitchWeightedByItsLevel)
{
  const IFramedBitmap glow = mBitmaps.Make("glow.png", 30, 70, 1);
  OrvaneKeyboardControl keys(IBounds(118, 21, 508, 91), glow);
  EXPECT_TRUE(PaintLog(keys).empty()) << "empty until the first note list";

  // pitch 9.4 lies left of the strip; 9.5 is its first position (x 116); 70.5 is past its end.
  const VoiceMessage msg = Notes(5, {{9.4, 0, 1.0}, {9.5, 0, 0.5}, {10.0, 98, 1.0}, {70.49, 0, 2.0}, {70.5, 0, 1.0}});
  keys.OnFeedback(0, sizeof msg, &msg);
  EXPECT_EQ(keys.NoteCount(), 5);
  // The x position is 116 plus 6 pixels per pitch step above 9.5, so 10.0 gives 119 and 70.49
  // gives 116 + 365.94 = 481.94. The level 2.0 is drawn at weight 1, and the two off-strip notes
  // draw nothing even though NoteCount still counts them.
  EXPECT_EQ(PaintLog(keys), (std::vector<std::string>{"Blit glow.png 116,21,146,91 src 0,0 w0.5",
                                                      "Blit glow.png 119,21,149,91 src 0,0 w1",
                                                      "Blit glow.png 481.94,21,511.94,91 src 0,0 w1"}));
}

TEST_F(FeedbackControls, KeyboardClampsTheCountAndKeepsThePresetBeyondAShortRecord)
{
  const IFramedBitmap glow = mBitmaps.Make("glow.png", 30, 70, 1);
  OrvaneKeyboardControl keys(IBounds(118, 21, 508, 91), glow);
  VoiceMessage all = Notes(12, {});
  for (auto& n : all.mVals)
    n = {40.0, 440.0, 1.0};
  struct Case
  {
    int mCount;
    int mShown;
  };
  // The count is clamped to 0..8: 12 shows 8 and -3 shows 0, with one blit per shown note.
  for (const Case& c : {Case{12, 8}, Case{-3, 0}, Case{0, 0}, Case{3, 3}})
  {
    all.mNChans = c.mCount;
    keys.OnFeedback(0, sizeof all, &all);
    EXPECT_EQ(keys.NoteCount(), c.mShown) << c.mCount;
    EXPECT_EQ(PaintLog(keys).size(), static_cast<std::size_t>(c.mShown));
  }

  // Only the header: the preset's count of 8 with zero entries (pitch 0 is off the strip).
  keys.OnFeedback(0, 4, &all);
  // The 4 bytes cover only the count field, so the rest comes from the zeroed preset.
  EXPECT_EQ(keys.NoteCount(), 8);
  EXPECT_EQ(keys.Note(0).mPitch, 0.0);
  EXPECT_TRUE(PaintLog(keys).empty());

  keys.OnFeedback(1, sizeof all, &all); // another message tag
  // A message under another tag leaves the notes as they were.
  EXPECT_EQ(keys.NoteCount(), 8);
}

TEST_F(FeedbackControls, FrequencyBarDrawsTwoCapsAndTheFillBetweenThem)
{
  const IFramedBitmap bar = mBitmaps.Make("freq-bar.png", 148, 22, 1);
  OrvaneFreqBarControl control(IBounds(124, 92, 505, 114), bar);
  EXPECT_EQ(control.LowOffset(), 0);
  EXPECT_EQ(control.HighOffset(), 10);
  // At creation the caps sit side by side and the fill is empty.
  EXPECT_EQ(PaintLog(control),
            (std::vector<std::string>{"Blit freq-bar.png 124,92,129,114 src 0,0 w1", "Reset", "MoveTo 129,92",
                                      "LineTo 129,92", "LineTo 129,114", "LineTo 129,114", "Close",
                                      "Fill 190,110,170,210 w1", "Blit freq-bar.png 129,92,134,114 src 143,0 w1"}));

  control.MarkClean();
  control.SetOffsets(100, 200);
  EXPECT_TRUE(control.IsDirty());
  const auto log = PaintLog(control);
  // Offsets 100 and 200 put the low cap at 124 + 100 = 224 and the high cap at 124 + 200 - 5 =
  // 319.
  EXPECT_EQ(log.front(), "Blit freq-bar.png 224,92,229,114 src 0,0 w1");
  EXPECT_EQ(log.back(), "Blit freq-bar.png 319,92,324,114 src 143,0 w1");

  OrvaneFreqBarControl unloaded(IBounds(124, 92, 505, 114), IFramedBitmap());
  // A bar without a picture paints nothing at all.
  EXPECT_TRUE(PaintLog(unloaded).empty());
}

TEST_F(FeedbackControls, FrequencyBarFollowsARangeOnItsOwnWidth)
{
  OrvaneFreqBarControl control(IBounds(124, 92, 505, 114), IFramedBitmap());
  struct Case
  {
    double mLow, mHigh;
  };
  for (const Case& c : {Case{95.2, 3227.9}, Case{200.0, 400.0}, Case{3227.9, 3227.9}, Case{1000.0, 100.0}})
  {
    OrvaneFreqBarControl::FollowRange(control, c.mLow, c.mHigh);
    // 381 is the control's width, 505 - 124, which FollowRange uses for its positions.
    const FreqBarPositions want = ComputeFreqBarPositions(c.mLow, c.mHigh, 381);
    EXPECT_EQ(control.LowOffset(), want.mLow) << c.mLow;
    EXPECT_EQ(control.HighOffset(), want.mHigh) << c.mHigh;
  }
  OrvaneFreqBarControl::FollowRange(control, 95.2, 3227.9);
  EXPECT_EQ(control.LowOffset(), 0);
  // The range 95.2..3227.9 spans the whole width, from 0 to 381.
  EXPECT_EQ(control.HighOffset(), 381);
}

TEST(DigitReadout, ShowsTheValueAsTheKnobsPictureExpects)
{
  struct Case
  {
    bool mAbsolute;
    double mValue;
    std::vector<int> mDigits;
  };
  // Absolute shows the magnitude as two digits, with -5.5 rounding to 06 and -120 clamping the
  // tens to 9. Normalised shows the value times 1000 as four digits, so 0.125 gives 0125.
  const Case cases[] = {
      {true, -24.0, {2, 4}},      {true, -30.0, {3, 0}},        {true, -60.0, {6, 0}},
      {true, 0.0, {0, 0}},        {true, -5.5, {0, 6}},         {true, -120.0, {9, 0}}, // clamped tens
      {false, 0.5, {0, 5, 0, 0}}, {false, 0.75, {0, 7, 5, 0}},  {false, 1.0, {1, 0, 0, 0}},
      {false, 0.0, {0, 0, 0, 0}}, {false, 0.125, {0, 1, 2, 5}},
  };
  for (const Case& c : cases)
  {
    const auto d = c.mAbsolute ? OrvaneDigitReadout::Absolute(c.mValue) : OrvaneDigitReadout::Normalised(c.mValue);
    std::vector<int> digits(d.mDigit.begin(), d.mDigit.begin() + d.mCount);
    EXPECT_EQ(digits, c.mDigits) << c.mValue;
  }
}

TEST_F(FeedbackControls, DigitsAreDrawnAsFramesAtTheirOffsets)
{
  const IFramedBitmap numbers = mBitmaps.Make("numbers.png", 8, 120, 10);
  mGraphics.ClearLog();
  OrvaneDigitReadout::Paint(mGraphics, numbers, OrvaneDigitReadout::Absolute(-24.0), 126, 116);
  // The picture has 10 frames of 12 pixels, so digit 2 comes from src 0,24 and digit 4 from src
  // 0,48. The two digits are drawn 11 pixels apart.
  EXPECT_EQ(mGraphics.mLog, (std::vector<std::string>{"Blit numbers.png 153,116,161,128 src 0,24 w1",
                                                      "Blit numbers.png 164,116,172,128 src 0,48 w1"}));
  mGraphics.ClearLog();
  OrvaneDigitReadout::Paint(mGraphics, IFramedBitmap(), OrvaneDigitReadout::Absolute(-24.0), 126, 116);
  // With no picture, nothing is drawn.
  EXPECT_TRUE(mGraphics.mLog.empty());
}

} // namespace
} // namespace orvane::test
