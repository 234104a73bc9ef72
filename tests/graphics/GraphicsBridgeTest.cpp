/*
 * Checks that the installed graphics bridge lets an editor delegate open a RecordingGraphics
 * context through its make-graphics function and lay out two controls. It then routes values,
 * parameter changes, feedback messages and MIDI to the matching control, and carries the editor
 * size and scale over a close and reopen. SetUp installs the bridge and both delegate functions,
 * each test opens the editor, and TearDown closes the editor before clearing the bridge. The last
 * test checks that the context is destroyed even when no bridge was installed.
 */
#include "graphics/GraphicsBridge.h"
#include "IPlug/IPlugMidi.h"
#include "RecordingGraphics.h"

#include <gtest/gtest.h>

namespace orvane::test
{
namespace
{

// Records each feedback message as its tag and byte count, and each MIDI event as its first data
// byte, so the tests can see exactly what was delivered.
class FeedbackControl : public LoggingControl
{
public:
  using LoggingControl::LoggingControl;
  void OnFeedback(int msgTag, int dataSize, const void*) override { mFeedback.push_back({msgTag, dataSize}); }
  void OnMidiInput(const iplug::IMidiEvent& msg) override { mMidi.push_back(msg.mData1); }
  std::vector<std::pair<int, int>> mFeedback;
  std::vector<int> mMidi;
};

class GraphicsBridgeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    InstallGraphicsBridge();
    mDelegate.SetMakeGraphicsFunc(
        [this]
        {
          // Every open builds a new context, and the pointer is kept only for inspection. Closing
          // the editor destroys that context, as the last test confirms through the bitmap cache.
          mGraphics = new RecordingGraphics(mDelegate, 100, 50);
          return mGraphics;
        });
    mDelegate.SetLayoutFunc(
        [this](IGraphics* g)
        {
          // "tagged" carries tag 1 and parameter index 1. "linked" has no tag, is tied to
          // parameter 2, and is the only control that accepts MIDI.
          mTagged = static_cast<FeedbackControl*>(g->AddControl(new FeedbackControl({0, 0, 10, 10}, "tagged", 1), 1));
          mLinked = static_cast<FeedbackControl*>(g->AddControl(new FeedbackControl({0, 0, 10, 10}, "linked", 2)));
          mLinked->SetWantsMidi(true);
        });
  }
  void TearDown() override
  {
    mDelegate.CloseEditorView();
    iplug::SetGraphicsBridge(nullptr);
  }

  iplug::IGEditorDelegate mDelegate{3};
  RecordingGraphics* mGraphics = nullptr;
  FeedbackControl* mTagged = nullptr;
  FeedbackControl* mLinked = nullptr;
};

TEST_F(GraphicsBridgeTest, TheDelegateReachesControlsThroughTheContext)
{
  mDelegate.OpenEditorView(nullptr);
  ASSERT_EQ(mDelegate.GetUI(), mGraphics);
  mDelegate.ArrangeEditor(mGraphics);
  ASSERT_NE(mTagged, nullptr);

  // Values addressed by tag reach only the control with that tag, and an unknown tag such as 99 is
  // ignored.
  mDelegate.SendValueToControl(1, 0.75);
  EXPECT_EQ(mTagged->SlotValue(), 0.75);
  mDelegate.SendValueToControl(99, 0.5); // no such tag: nothing

  // A parameter update reaches only the control tied to parameter 2, leaving the tagged control at
  // 0.75.
  mDelegate.SendParamValueToEditor(2, 0.25, true);
  EXPECT_EQ(mLinked->SlotValue(), 0.25);
  EXPECT_EQ(mTagged->SlotValue(), 0.75);

  const float data[2] = {1.f, 2.f};
  mDelegate.SendMessageToControl(1, 5, sizeof data, data);
  // The feedback entry records tag 5 with 8 bytes, the size of two floats.
  EXPECT_EQ(mTagged->mFeedback, (std::vector<std::pair<int, int>>{{5, 8}}));

  iplug::IMidiEvent note;
  note.mStatus = 0x90;
  note.mData1 = 60;
  // MIDI goes only to controls that asked for it, so the tagged control receives nothing.
  mDelegate.SendMidiToEditor(note);
  EXPECT_EQ(mLinked->mMidi, std::vector<int>{60});
  EXPECT_TRUE(mTagged->mMidi.empty());
}

TEST_F(GraphicsBridgeTest, ClosingRemembersTheSizeAndTheNextEditorGetsIt)
{
  mDelegate.OpenEditorView(nullptr);
  ASSERT_NE(mGraphics, nullptr);
  // The editor is resized to 200x80 at scale 2 before closing. The delegate keeps these values and
  // gives them to the next context it opens.
  mGraphics->ResizeEditor(200, 80, 2.f);
  mDelegate.CloseEditorView();
  EXPECT_EQ(mDelegate.GetUI(), nullptr);
  EXPECT_EQ(mDelegate.RememberedWidth(), 200);
  EXPECT_EQ(mDelegate.RememberedScale(), 2.f);

  mDelegate.OpenEditorView(nullptr);
  ASSERT_EQ(mDelegate.GetUI(), mGraphics);
  EXPECT_EQ(mGraphics->Width(), 200);
  EXPECT_EQ(mGraphics->Height(), 80);
  EXPECT_EQ(mGraphics->ZoomFactor(), 2.f);
}

// Every context brings the bridge with it, so one made while none is installed is used and
// destroyed like any other instead of being dropped alive.
TEST_F(GraphicsBridgeTest, AContextMadeWithoutAnInstalledBridgeIsUsedAndDestroyed)
{
  // Each live context holds one retain on the shared bitmap cache. The retain count therefore
  // shows whether the context made without a bridge was created and later destroyed.
  const int retained = IGraphics::BitmapCache().RetainCount();
  iplug::SetGraphicsBridge(nullptr);
  mDelegate.OpenEditorView(nullptr);
  ASSERT_NE(mGraphics, nullptr);
  EXPECT_EQ(mDelegate.GetUI(), mGraphics);
  EXPECT_EQ(IGraphics::BitmapCache().RetainCount(), retained + 1);
  mDelegate.CloseEditorView();
  EXPECT_EQ(IGraphics::BitmapCache().RetainCount(), retained) << "the context is still alive";
}

} // namespace
} // namespace orvane::test
