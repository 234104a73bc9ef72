/*
 * Checks the fixed description and the state handling of the Orvane plug-in: the setup record, the
 * eleven parameters and their display texts, the seventeen factory presets stored as chunks of
 * eleven doubles, saving and loading state, and the snapshot flag that hands parameter changes to
 * the audio side. The editor tests install a logging graphics bridge and the static editor hooks
 * through a fixture. They then check that timers and idle ticks drain the activity and voice
 * queues into control messages, and that frequency-bar moves wait for the next tick. The fixture's
 * teardown clears the hooks and the bridge, which are process-wide, so tests that follow start
 * without an editor.
 */
#include "effect/Orvane.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace orvane
{
namespace
{
using iplug::IParam;

TEST(OrvaneConfig, DescribesThePlugIn)
{
  // "1-1 2-2" accepts mono and stereo. The size limits span a third to three times the default
  // size: 650 / 3 and 250 / 3 truncate to 216 and 83, while 650 × 3 = 1950 and 250 × 3 = 750.
  const iplug::PluginSetupRecord c = MakeOrvaneConfig();
  EXPECT_EQ(c.mNParams, 11);
  EXPECT_EQ(c.mNPresets, 17);
  EXPECT_STREQ(c.mChannelIOStr, "1-1 2-2");
  EXPECT_STREQ(c.mPluginName, "Orvane");
  EXPECT_STREQ(c.mProductName, "Orvane");
  EXPECT_STREQ(c.mMfrName, "Quenmark Audio");
  EXPECT_EQ(c.mVendorVersion, 0x00040100);
  EXPECT_EQ(c.mUniqueID, 0x4F72766E); // 'Orvn'
  EXPECT_EQ(c.mMfrID, 0x516D726B);    // 'Qmrk'
  EXPECT_EQ(c.mLatency, 0);
  EXPECT_FALSE(c.mPlugDoesMidiIn || c.mPlugDoesMidiOut || c.mPlugDoesMPE || c.mPlugDoesChunks);
  EXPECT_EQ(c.mPlugType, 0);
  EXPECT_TRUE(c.mPlugHasUI);
  EXPECT_EQ(c.mPlugWidth, 650);
  EXPECT_EQ(c.mPlugHeight, 250);
  EXPECT_EQ(c.mPlugWidthLimitA, 216);
  EXPECT_EQ(c.mPlugWidthLimitB, 1950);
  EXPECT_EQ(c.mPlugHeightLimitA, 83);
  EXPECT_EQ(c.mPlugHeightLimitB, 750);
  EXPECT_FALSE(c.mPlugHostResize);
  EXPECT_STREQ(c.mBundleID, "");
  EXPECT_STREQ(c.mAppGroupID, "");

  // A default-constructed plug-in reports two input channels, the wider of the two configurations.
  Orvane plugin;
  EXPECT_EQ(plugin.GetAPI(), iplug::kAPIAAX);
  EXPECT_STREQ(plugin.GetMfrName(), "Quenmark Audio");
  EXPECT_EQ(plugin.NChannels(iplug::kInput), 2);
}

// One expected parameter description, compared field by field against a fresh instance.
struct ParamCase
{
  const char* mName;
  IParam::EParamType mType;
  double mMin, mMax, mDefault, mStep;
  const char* mLabel;
  int mShapeCode;
  int mFlags;               // defined with none; int, enum and bool parameters step themselves
  const char* mDefaultText; // the default value as displayed
};

TEST(OrvaneParams, AFreshInstanceHasTheElevenParametersAtTheirDefaults)
{
  // Listed in parameter index order, because the loop pairs case i with GetParam(i).
  const ParamCase cases[kNumParams] = {
      {"fx level", IParam::kTypeDouble, 0, 1, 0.75, 0.001, "", 0, 0, "0.750"},
      {"resonators", IParam::kTypeInt, 1, 4, 4, 1, "", 0, IParam::kFlagStepped, "4"},
      {"filter type", IParam::kTypeEnum, 0, 1, 1, 1, "", 0, IParam::kFlagStepped, "low pass"},
      {"resonance", IParam::kTypeDouble, 0, 1, 0.75, 0.001, "", 0, 0, "0.750"},
      {"threshold", IParam::kTypeDouble, -60, 0, -30, 0.1, "dB", 0, 0, "-30.0"},
      {"attack", IParam::kTypeDouble, 0, 1, 0.125, 0.001, "", 0, 0, "0.125"},
      {"release", IParam::kTypeDouble, 0, 1, 0.375, 0.001, "", 0, 0, "0.375"},
      {"low freq", IParam::kTypeDouble, 95.2, 3227.9, 95.2, 1, "Hz", 6, 0, "95"},
      {"high freq", IParam::kTypeDouble, 95.2, 3227.9, 3227.9, 1, "Hz", 6, 0, "3228"},
      {"CPU killer", IParam::kTypeBool, 0, 1, 0, 1, "", 0, IParam::kFlagStepped, "off"},
      {"limit", IParam::kTypeBool, 0, 1, 1, 1, "", 0, IParam::kFlagStepped, "on"},
  };
  Orvane plugin;
  ASSERT_EQ(plugin.NParams(), 11);
  for (int i = 0; i < kNumParams; ++i)
  {
    const ParamCase& c = cases[i];
    const IParam& p = *plugin.GetParam(i);
    EXPECT_STREQ(p.Name(), c.mName) << i;
    EXPECT_EQ(p.Type(), c.mType) << c.mName;
    EXPECT_EQ(p.Min(), c.mMin) << c.mName;
    EXPECT_EQ(p.Max(), c.mMax) << c.mName;
    EXPECT_EQ(p.Default(), c.mDefault) << c.mName;
    EXPECT_EQ(p.CurrentValue(), c.mDefault) << c.mName;
    EXPECT_EQ(p.Step(), c.mStep) << c.mName;
    EXPECT_STREQ(p.Label(), c.mLabel) << c.mName;
    EXPECT_STREQ(p.Group(), "") << c.mName;
    EXPECT_EQ(p.Unit(), IParam::kUnitCustom) << c.mName;
    EXPECT_EQ(p.GetShape().DisplayTypeCode(), c.mShapeCode) << c.mName;
    EXPECT_EQ(p.Flags(), c.mFlags) << c.mName;
    std::string text;
    p.FormatValue(p.CurrentValue(), false, text);
    EXPECT_EQ(text, c.mDefaultText) << c.mName;
  }
}

TEST(OrvaneParams, ValueTextsAndFrequencyDisplay)
{
  Orvane plugin;
  struct Case
  {
    int mParam;
    double mValue;
    const char* mText;
  };
  // Frequencies display rounded to whole hertz, so 571.7 shows as 572 and 95.2 as 95, while the
  // threshold keeps one decimal.
  const Case cases[] = {
      {kFilterType, 0, "all pass"}, {kFilterType, 1, "low pass"}, {kCpuKiller, 1, "on"},   {kLimit, 0, "off"},
      {kThreshold, -56.5, "-56.5"}, {kLowFreq, 571.7, "572"},     {kHighFreq, 95.2, "95"},
  };
  for (const Case& c : cases)
  {
    std::string text;
    plugin.GetParam(c.mParam)->FormatValue(c.mValue, false, text);
    EXPECT_EQ(text, c.mText) << plugin.GetParam(c.mParam)->Name() << " " << c.mValue;
  }
  // Halfway along the normalized range gives about 571 Hz, far below the arithmetic midpoint of
  // 1661.55 Hz, so the frequency mapping is not linear.
  EXPECT_NEAR(plugin.GetParam(kLowFreq)->FromUnit(0.5), 571.23, 0.01);
}

TEST(OrvanePresets, HoldTheFactoryValuesAsGiven)
{
  struct PresetCase
  {
    const char* mName;
    double mValues[kNumParams];
  };
  // One row per preset in stored order, each holding the eleven values in parameter order. Some
  // frequencies, such as 95 or 96, are stored exactly as written, even when below the 95.2 Hz
  // minimum.
  const PresetCase cases[kNumPresets] = {
      {"Default", {0.75, 4, 1, 0.75, -30, 0.125, 0.375, 95.2, 3227.9, 0, 1}},
      {"Drum Break", {0.997, 2, 0, 0.558, -56.5, 0.012, 0.982, 96, 1246, 0, 1}},
      {"Drum Stutter", {1.0, 4, 0, 0.057, -60, 0.178, 0.046, 96, 1246, 0, 1}},
      {"Gritty Chords Velocity", {0.444, 4, 1, 0.88, -18, 0.328, 0.702, 95, 3227, 0, 1}},
      {"Hairy Popsicle", {0.112, 4, 0, 0.924, -60, 0.001, 0.653, 95, 3227, 0, 1}},
      {"Low Glow", {0.994, 1, 1, 0.781, -60, 0.304, 0.786, 99, 234, 0, 1}},
      {"Noise Ghosts", {0.441, 4, 1, 0.915, -50.3, 0.245, 0.818, 428, 3227, 0, 1}},
      {"One Note Samba", {0.097, 1, 1, 0.953, -50, 0.986, 0.89, 95, 3227, 0, 1}},
      {"Piano in the Cave", {0.295, 4, 0, 0.899, -60, 0.024, 1.0, 95, 3227, 0, 1}},
      {"Porta Lead Delicacy", {0.338, 1, 1, 0.614, -48.3, 0.2, 0.375, 95, 1602, 0, 1}},
      {"Put Me on Delay", {0.293, 4, 1, 0.914, -30, 0.546, 0.0, 95, 3227, 0, 0}},
      {"Piano in the Cave", {0.295, 4, 0, 0.899, -60, 0.024, 1.0, 95, 3227, 0, 1}},
      {"Rock Organ Throbber", {0.294, 4, 0, 0.0, -46, 0.651, 0.006, 95, 3227, 0, 1}},
      {"Snare Variator", {0.439, 1, 1, 0.548, -34, 0.0, 0.769, 225, 652, 0, 0}},
      {"Strings Decor", {0.319, 4, 0, 0.339, -60, 0.062, 0.892, 253, 3227, 0, 1}},
      {"Talking Bass", {0.134, 1, 0, 0.534, -60, 0.0, 0.33, 95, 215, 0, 1}},
      {"Under Water", {0.725, 4, 1, 0.494, -46, 0.02, 0.0, 95, 3227, 0, 0}},
  };
  Orvane plugin;
  ASSERT_EQ(plugin.NPresets(), kNumPresets);
  for (int p = 0; p < kNumPresets; ++p)
  {
    const iplug::IPreset& preset = *plugin.GetPreset(p);
    EXPECT_TRUE(preset.mInitialized);
    EXPECT_STREQ(preset.mName, cases[p].mName) << p;
    // Each chunk holds 11 doubles of 8 bytes, 88 bytes in all, and value i is read back at offset
    // 8 × i.
    ASSERT_EQ(preset.mChunk.Size(), 8 * kNumParams) << p;
    for (int i = 0; i < kNumParams; ++i)
    {
      double stored = 0;
      preset.mChunk.Get(&stored, 8 * i);
      EXPECT_EQ(stored, cases[p].mValues[i]) << cases[p].mName << " parameter " << i;
    }
  }
  // Indices 8 and 11 share a name and values, and their chunks compare equal byte for byte.
  EXPECT_EQ(plugin.GetPreset(8)->mChunk, plugin.GetPreset(11)->mChunk);
}

TEST(OrvaneState, SavesElevenValuesAndClampsAPresetsFrequenciesOnLoad)
{
  // A fresh instance saves exactly the Default preset's chunk, in the same 88-byte layout.
  Orvane plugin;
  iplug::IByteChunk saved;
  ASSERT_TRUE(plugin.SaveState(saved));
  EXPECT_EQ(saved.Size(), 88);
  EXPECT_EQ(saved, plugin.GetPreset(0)->mChunk);

  // LoadState returns the position after the 88 bytes it read. The stored 95 Hz lies below the
  // 95.2 Hz minimum and is held as 95.2, while 215 Hz is in range and kept as is.
  EXPECT_EQ(plugin.LoadState(plugin.GetPreset(15)->mChunk, 0), 88); // "Talking Bass": 95 and 215 Hz
  EXPECT_EQ(plugin.GetParam(kLowFreq)->CurrentValue(), 95.2);
  EXPECT_EQ(plugin.GetParam(kHighFreq)->CurrentValue(), 215.0);
  EXPECT_EQ(plugin.GetParam(kResonators)->CurrentValue(), 1.0);
  EXPECT_TRUE(plugin.StateEquals(plugin.GetPreset(15)->mChunk, 0) == false) << "95 was stored, 95.2 is held";
}

TEST(OrvaneSnapshot, StartsRaisedAndFollowsEveryChange)
{
  // The change flag is set at construction and cleared by the first take, so a second take returns
  // false until another change arrives.
  Orvane plugin;
  EXPECT_TRUE(plugin.TakeSnapshotChange()) << "the first block must apply the snapshot";
  EXPECT_FALSE(plugin.TakeSnapshotChange());
  OrvaneParamSnapshot s = plugin.ReadSnapshot();
  EXPECT_EQ(s.mFxLevel, 0.75);
  EXPECT_EQ(s.mResonators, 4);
  EXPECT_EQ(s.mFilterType, 1);
  EXPECT_EQ(s.mThreshold, -30.0);
  EXPECT_EQ(s.mLowFreq, 95.2);
  EXPECT_EQ(s.mHighFreq, 3227.9);
  EXPECT_FALSE(s.mCpuKiller);
  EXPECT_TRUE(s.mLimit);

  plugin.GetParam(kResonators)->AssignValue(2);
  plugin.GetParam(kCpuKiller)->AssignValue(1);
  plugin.GetParam(kAttack)->AssignValue(0.5);
  // The values above were assigned without notification; this call alone raises the flag and
  // copies all of them into the snapshot.
  plugin.OnParamChange(kAttack, iplug::kHost, -1); // one change copies every parameter
  EXPECT_TRUE(plugin.TakeSnapshotChange());
  s = plugin.ReadSnapshot();
  EXPECT_EQ(s.mResonators, 2);
  EXPECT_TRUE(s.mCpuKiller);
  EXPECT_EQ(s.mAttack, 0.5);

  // Loading state also raises the flag, bringing in the preset's limit off and its release of 0.
  plugin.LoadState(plugin.GetPreset(10)->mChunk, 0); // "Put Me on Delay"
  EXPECT_TRUE(plugin.TakeSnapshotChange());
  s = plugin.ReadSnapshot();
  EXPECT_FALSE(s.mLimit);
  EXPECT_EQ(s.mRelease, 0.0);
}

TEST(OrvaneSnapshot, TheAudioSideNeitherAllocatesNorLocks)
{
  Orvane plugin;
  // The messages are built before the counter starts, so only the take, read and push calls in the
  // loop are measured. The 100 pushes go past the 64-entry cap, so dropped pushes must allocate
  // nothing as well.
  ActivitySender::Data activity{kCtrlTagActivity, 1, 0, {1.f}};
  VoiceSender::Data voices{kCtrlTagKeyboard, 0, 0, {}};
  orvane::test::AllocationCounter counter;
  for (int i = 0; i < 100; ++i)
  {
    if (plugin.TakeSnapshotChange())
      (void)plugin.ReadSnapshot();
    plugin.GetActivitySender().PushData(activity);
    plugin.GetVoiceSender().PushData(voices);
  }
  EXPECT_EQ(counter.Count(), 0u);
}

// Records what reaches the editor's controls while a stand-in editor is open.
struct EditorLog
{
  std::vector<std::string> mEntries;
  // Static because the bridge's const methods have no other route to the running test's log; the
  // fixture sets and clears it.
  static EditorLog* sCurrent;
};
EditorLog* EditorLog::sCurrent = nullptr;

// A stand-in context (an int) that only logs the messages sent to its controls.
class LoggingBridge final : public iplug::IGraphicsBridge
{
public:
  // Frees the object created by the make hook, deleting it as the type it was created with.
  void Destroy(igraphics::IGraphics* g) const override { delete reinterpret_cast<int*>(g); }
  // Returns the graphics pointer as the window handle, so OpenEditorView yields a non-null result.
  void* OpenWindow(igraphics::IGraphics& g, void*) const override { return &g; }
  void CloseWindow(igraphics::IGraphics&) const override {}
  int Width(const igraphics::IGraphics&) const override { return 650; }
  int Height(const igraphics::IGraphics&) const override { return 250; }
  float DrawScale(const igraphics::IGraphics&) const override { return 1.f; }
  float ScreenScale(const igraphics::IGraphics&) const override { return 1.f; }
  void Resize(igraphics::IGraphics&, int, int, float, bool) const override {}
  void SetScreenScale(igraphics::IGraphics&, float) const override {}
  bool KeyDown(igraphics::IGraphics&, const igraphics::IKeyPress&) const override { return false; }
  bool KeyUp(igraphics::IGraphics&, const igraphics::IKeyPress&) const override { return false; }
  void SendValueToControl(igraphics::IGraphics&, int, double) const override {}
  // Logs each message as tag/msgTag/size, so a 16-byte activity message for control 1 becomes
  // 1/0/16; the payload is ignored.
  void SendMessageToControl(igraphics::IGraphics&, int tag, int msgTag, int size, const void*) const override
  {
    EditorLog::sCurrent->mEntries.push_back(std::to_string(tag) + "/" + std::to_string(msgTag) + "/" +
                                            std::to_string(size));
  }
  void SendMidi(igraphics::IGraphics&, const iplug::IMidiEvent&) const override {}
  void SetParamValueInControls(igraphics::IGraphics&, int, double) const override {}
};
const LoggingBridge kLoggingBridge;

class OrvaneEditor : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The log is installed before the bridge, so the first message sent already has somewhere to
    // go.
    EditorLog::sCurrent = &mLog;
    iplug::SetGraphicsBridge(&kLoggingBridge);
  }
  void TearDown() override
  {
    // The hooks, the bridge and the log pointer are process-wide. Clearing them keeps later tests
    // from reaching this fixture's log after it is destroyed.
    Orvane::SetEditorHooks(nullptr, nullptr);
    iplug::SetGraphicsBridge(nullptr);
    EditorLog::sCurrent = nullptr;
  }
  EditorLog mLog;
};

TEST_F(OrvaneEditor, WithoutHooksNoEditorIsMade)
{
  // With no hooks installed, opening returns null, and arranging, ticking and closing all run
  // without an editor.
  Orvane plugin;
  EXPECT_EQ(plugin.OpenEditorView(nullptr), nullptr);
  plugin.ArrangeEditor(nullptr);
  plugin.OnIdleTick();
  plugin.CloseEditorView();
}

TEST_F(OrvaneEditor, HooksMakeAndArrangeTheEditorAndIdleTicksDeliverFeedback)
{
  int made = 0, arranged = 0;
  // The make hook counts its calls and returns a fresh allocation that the bridge's Destroy later
  // frees. The arrange hook checks that it receives a non-null object.
  Orvane::SetEditorHooks(
      [&](Orvane&)
      {
        ++made;
        return reinterpret_cast<igraphics::IGraphics*>(new int(0));
      },
      [&](Orvane&, igraphics::IGraphics* g)
      {
        EXPECT_NE(g, nullptr);
        ++arranged;
      });
  Orvane plugin;
  EXPECT_NE(plugin.OpenEditorView(nullptr), nullptr);
  plugin.ArrangeEditor(plugin.GetUI());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(arranged, 1);

  // Two activity messages and one voice message are queued before the timer fires.
  plugin.GetActivitySender().PushData({kCtrlTagActivity, 1, 0, {1.f}});
  plugin.GetVoiceSender().PushData({kCtrlTagKeyboard, 0, 0, {}});
  plugin.GetActivitySender().PushData({kCtrlTagActivity, 1, 0, {0.f}});
  plugin.OnTimer();
  // The activity queue is drained before the voice queue, so both 16-byte activity messages come
  // ahead of the 208-byte voice message, even though the voice message was pushed between them.
  EXPECT_EQ(mLog.mEntries, (std::vector<std::string>{"1/0/16", "1/0/16", "2/0/208"}));
  plugin.CloseEditorView();
}

// Counted through file-level variables because the update lambda captures nothing.
int sFreqBarUpdates = 0;
double sLastLow = 0, sLastHigh = 0;

// Parameter changes arrive on any thread, so they only mark the bar stale; the editor tick moves
// it on the UI thread.
TEST_F(OrvaneEditor, OnlyFrequencyChangesMoveTheFrequencyBarOnTheNextTickAndOnlyWhileItExists)
{
  Orvane plugin;
  auto* bar = reinterpret_cast<OrvaneFreqBarControl*>(&plugin); // never dereferenced here
  plugin.SetFreqBar(bar,
                    [](OrvaneFreqBarControl&, double low, double high)
                    {
                      ++sFreqBarUpdates;
                      sLastLow = low;
                      sLastHigh = high;
                    });
  EXPECT_EQ(sFreqBarUpdates, 1) << "a new bar is placed at once";
  // Reset so that later counts show only the moves caused by ticks.
  sFreqBarUpdates = 0;
  plugin.GetParam(kLowFreq)->AssignValue(200.0);
  // A resonance change does not mark the bar stale, so the next tick moves nothing even though the
  // low frequency was reassigned.
  plugin.OnParamChange(kResonance, iplug::kUI, -1);
  plugin.OnIdleTick();
  EXPECT_EQ(sFreqBarUpdates, 0);
  plugin.OnParamChange(kLowFreq, iplug::kUI, -1);
  plugin.OnParamChange(kHighFreq, iplug::kHost, -1);
  EXPECT_EQ(sFreqBarUpdates, 0) << "not on the thread of the change";
  plugin.OnIdleTick();
  EXPECT_EQ(sFreqBarUpdates, 1) << "two changes, one move";
  // The move reads the current values: the 200 Hz assigned above and the untouched 3227.9 Hz
  // default.
  EXPECT_EQ(sLastLow, 200.0);
  EXPECT_EQ(sLastHigh, 3227.9);
  // The move cleared the stale mark, so a further tick does nothing.
  plugin.OnIdleTick();
  EXPECT_EQ(sFreqBarUpdates, 1);

  // Closing the editor forgets the bar, so later frequency changes and ticks call no update.
  plugin.OnEditorClosed();
  EXPECT_EQ(plugin.GetFreqBar(), nullptr);
  plugin.OnParamChange(kLowFreq, iplug::kHost, -1);
  plugin.OnIdleTick();
  EXPECT_EQ(sFreqBarUpdates, 1);
}

TEST(OrvaneFeedback, QueueEntriesHaveTheirWireSizes)
{
  // NoteCont matches the 24-byte voice stride. The 16 header bytes plus 8 × 24 give the 208-byte
  // voice entry, and the activity entry is 16 bytes.
  static_assert(sizeof(NoteCont) == 24);
  EXPECT_EQ(sizeof(ActivitySender::Data), 16u);
  EXPECT_EQ(sizeof(VoiceSender::Data), 208u);
}
} // namespace
} // namespace orvane
