/*
 * Exercises the plugin API base through TestPlugin, which logs host, editor and notification
 * callbacks as text lines in mEvents so that tests can compare the exact order of calls. Most
 * tests build a fresh plugin, drive one entry point, then read the log. Values and MIDI bound for
 * the editor wait in queues that only reach it when OnTimer runs, so tests call OnTimer by hand to
 * drain them. Two tests start the real timer thread and poll an atomic tick count with a
 * five-second deadline. Others cover size clamping, state comparison, host detection with trace
 * output, and the ISender ring.
 */
#include "IPlug/ISender.h"
#include "IPlug/Trace.h"
#include "TestPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

namespace iplug
{
namespace
{
using test::TestPlugin;

TEST(IPlugAPIBase, TakesItsIdentityAndLimitsFromTheRecord)
{
  PluginSetupRecord config = TestPlugin::Config();
  // A 200-character manufacturer name checks the cut: only the first 128 characters are kept.
  const std::string longName(200, 'x');
  config.mMfrName = longName.c_str();
  config.mVendorVersion = 0x00040100;
  config.mUniqueID = MakeFourCharCode("Orvn");
  TestPlugin plugin(config);
  EXPECT_STREQ(plugin.GetPluginName(), "Test");
  EXPECT_EQ(std::string(plugin.GetMfrName()), longName.substr(0, 128));
  EXPECT_EQ(plugin.GetPluginVersion(), 0x00040100);
  EXPECT_EQ(plugin.GetUniqueID(), 0x4F72766E);
  EXPECT_EQ(plugin.GetAPI(), kAPIAAX);
  EXPECT_EQ(plugin.EditorWidth(), 650);
  EXPECT_EQ(plugin.EditorHeight(), 250);
  EXPECT_EQ(plugin.MinWidth(), 216);
  EXPECT_EQ(plugin.MaxWidth(), 1950);
  EXPECT_EQ(plugin.MinHeight(), 83);
  EXPECT_EQ(plugin.MaxHeight(), 750);
  // Before any SetHost call the host is -1 and its version 0.
  EXPECT_EQ(plugin.GetHost(), -1);
  EXPECT_EQ(plugin.GetHostVersion(), 0);
}

TEST(ClampEditorSize, ClampsEachSideIntoItsLimits)
{
  struct Case
  {
    int mWidth, mHeight, mExpectedWidth, mExpectedHeight;
    bool mWithin;
  };
  // Each side is clamped on its own, and the return is true only when neither moved: 100x900
  // becomes 216x750 and reports false, while the limits themselves, 216x83 and 1950x750, count as
  // within.
  const Case cases[] = {
      {100, 900, 216, 750, false},  {650, 250, 650, 250, true},  {216, 83, 216, 83, true},
      {1950, 750, 1950, 750, true}, {2000, 50, 1950, 83, false}, {700, 751, 700, 750, false},
  };
  TestPlugin plugin;
  for (const Case& c : cases)
  {
    // ClampEditorSize writes through its arguments, so copies are passed and the case stays intact
    // for the checks.
    int width = c.mWidth, height = c.mHeight;
    EXPECT_EQ(plugin.ClampEditorSize(width, height), c.mWithin) << c.mWidth << "x" << c.mHeight;
    EXPECT_EQ(width, c.mExpectedWidth);
    EXPECT_EQ(height, c.mExpectedHeight);
  }
}

TEST(StateEquals, ComparesAsFloatsWithinOneHundredThousandth)
{
  struct Case
  {
    double mCurrent, mStored;
    bool mEqual;
  };
  const float bound = 0.00001f; // the float nearest 0.00001 lies just below it
  const Case cases[] = {
      {-0.5, -0.5, true},
      {-0.5, -0.5 + 0.000001, true},
      {-0.5, -0.5 - 0.000001, true},
      {-0.5, -0.5 + 0.001, false},
      {-0.5, -0.5 - 0.001, false},
      {0.0, -double(bound), true}, // exactly 0.00001f apart: below the decimal bound
      {0.0, double(std::nextafter(bound, 1.f)), false},
      {-50.0, -50.0 + 0.0000099, false}, // 2.6 float steps at 50 round to 3, over the bound
  };
  TestPlugin plugin;
  for (const Case& c : cases)
  {
    // Parameter 0 holds the current value. The chunk stores one double per parameter in index
    // order, and only the first varies between cases, so the result turns on parameter 0 alone.
    plugin.GetParam(0)->AssignValue(c.mCurrent);
    IByteChunk chunk;
    const double values[3] = {c.mStored, 4.0, 1.0};
    for (double v : values)
      chunk.Put(&v);
    EXPECT_EQ(plugin.StateEquals(chunk, 0), c.mEqual) << c.mCurrent << " vs " << c.mStored;
  }
  plugin.GetParam(0)->AssignValue(-0.5);
  // A chunk holding fewer values than there are parameters compares unequal, even though its one
  // value matches.
  IByteChunk shortChunk;
  const double one = -0.5;
  shortChunk.Put(&one);
  EXPECT_FALSE(plugin.StateEquals(shortChunk, 0));
}

TEST(OnAllParamsChanged, NotifiesEachParameterThenTheEditorInIndexOrder)
{
  TestPlugin plugin;
  // Each parameter gets its change callback and then its editor notification before the next index
  // is visited, all tagged with the source passed in.
  plugin.OnAllParamsChanged(kPresetRecall);
  EXPECT_EQ(plugin.mEvents, (std::vector<std::string>{"change 0 Preset", "editor 0 Preset", "change 1 Preset",
                                                      "editor 1 Preset", "change 2 Preset", "editor 2 Preset"}));
}

TEST(ParamSourceName, NamesEveryCode)
{
  // Codes 0 to 5 have names, and 6 is itself named Unknown; anything outside, such as 7 or -1,
  // also falls back to Unknown.
  const char* names[] = {"Reset", "Host", "Preset", "UI", "Editor Delegate", "Recompile", "Unknown"};
  for (int i = 0; i < 7; ++i)
    EXPECT_STREQ(ParamSourceName(i), names[i]);
  EXPECT_STREQ(ParamSourceName(7), "Unknown");
  EXPECT_STREQ(ParamSourceName(-1), "Unknown");
}

TEST(SetParamFromEditor, SetsTheValueTellsTheHostThenNotifies)
{
  TestPlugin plugin;
  // The value is normalised: 0.0 puts parameter 1 at 1.0, the host hears the normalised 0, and
  // then the change and editor callbacks follow, tagged UI.
  plugin.SetParamFromEditor(1, 0.0);
  EXPECT_EQ(plugin.GetParam(1)->CurrentValue(), 1.0);
  EXPECT_EQ(plugin.mEvents, (std::vector<std::string>{"host 1 0", "change 1 UI", "editor 1 UI"}));
  plugin.mEvents.clear();
  plugin.SetParamFromEditor(7, 0.5); // no such parameter
  EXPECT_TRUE(plugin.mEvents.empty());
}

TEST(EditorTimer, DeliversAtMost512HostUpdatesPerTickAndTheParameterKeepsTheLatest)
{
  TestPlugin plugin;
  // 600 updates overflow the editor queue: only the first 512 are delivered on the tick, and the
  // idle call then ends the log.
  for (int i = 0; i < 600; ++i)
  {
    // i % 601 leaves i unchanged here, so the normalised values run from 0 up to 599/600.
    const double normalized = (i % 601) / 600.0;
    plugin.GetParam(0)->AssignNormalised(normalized);
    plugin.QueueParamValueForEditor(0, normalized, true);
  }
  plugin.OnTimer();
  ASSERT_EQ(plugin.mEvents.size(), 513u);
  EXPECT_EQ(plugin.mEvents.front(), "send 0 0");
  // Index 511 is the 512th and last delivered update. The expected text passes 511/600 through
  // FromUnit and ToUnit so that it compares against the value as the parameter would hold it.
  EXPECT_EQ(plugin.mEvents[511],
            "send 0 " + TestPlugin::Number(plugin.GetParam(0)->ToUnit(plugin.GetParam(0)->FromUnit(511 / 600.0))));
  EXPECT_EQ(plugin.mEvents.back(), "idle");
  // The parameter was assigned directly each time, so it holds the 600th value even though that
  // update was never sent.
  EXPECT_DOUBLE_EQ(plugin.GetParam(0)->NormalisedValue(),
                   plugin.GetParam(0)->ToUnit(plugin.GetParam(0)->FromUnit(599 / 600.0)));

  plugin.mEvents.clear();
  // The 88 updates beyond 512 were dropped, not deferred: the next tick only idles.
  plugin.OnTimer();
  EXPECT_EQ(plugin.mEvents, std::vector<std::string>{"idle"}) << "dropped updates must not arrive later";
}

// The pushes of every value: InformHostOfAllParams to the host, the default OnEditorOpened and
// OnStateRestored to the editor; each parameter in index order with its normalised value.
TEST(IPlugAPIBase, PushesEveryParameterInIndexOrder)
{
  struct Case
  {
    const char* mWhat;
    void (*mPush)(TestPlugin&);
    std::string mKind;
  };
  // Each push runs on a fresh plugin whose parameters were set to -24, 2 and 0, which normalise to
  // 0.6, 0.333333 and 0. The log prefix tells host pushes from editor sends.
  const Case cases[] = {
      {"InformHostOfAllParams", [](TestPlugin& p) { p.InformHostOfAllParams(); }, "host"},
      {"OnEditorOpened", [](TestPlugin& p) { p.OnEditorOpened(); }, "send"},
      // a restore may come on any host thread: the values go out on the next editor tick
      {"OnStateRestored",
       [](TestPlugin& p)
       {
         p.OnStateRestored();
         EXPECT_TRUE(p.mEvents.empty()) << "sent from the restoring thread";
         p.OnTimer();
         p.mEvents.pop_back(); // the tick's closing "idle"
       },
       "send"},
  };
  for (const Case& c : cases)
  {
    TestPlugin plugin;
    plugin.GetParam(0)->AssignValue(-24.0);
    plugin.GetParam(1)->AssignValue(2.0);
    plugin.GetParam(2)->AssignValue(0.0);
    c.mPush(plugin);
    EXPECT_EQ(plugin.mEvents, (std::vector<std::string>{c.mKind + " 0 0.6", c.mKind + " 1 0.333333", c.mKind + " 2 0"}))
        << c.mWhat;
  }
}

// Values queued for the editor in the parameter's own units arrive as those values, clamped
// into the range; normalised ones are converted on the way in. Unknown parameters are dropped.
TEST(EditorTimer, QueuedValuesArriveInTheParametersUnitsOrNormalised)
{
  struct Case
  {
    int mParam;
    double mValue;
    bool mNormalised;
    const char* mSent; // null: nothing arrives
  };
  // Parameter 0's -100 and 7 lie outside its range and are sent clamped to 0 and 1. Parameter 1's
  // 3.0 is sent normalised as 0.666667. Indexes 7 and -1 do not exist and produce only the idle
  // tick.
  const Case cases[] = {
      {0, -24.0, false, "send 0 0.6"}, {0, 0.6, true, "send 0 0.6"},       {0, -100.0, false, "send 0 0"},
      {0, 7.0, false, "send 0 1"},     {1, 3.0, false, "send 1 0.666667"}, {2, 0.0, false, "send 2 0"},
      {7, 1.0, false, nullptr},        {-1, 0.5, true, nullptr},
  };
  for (const Case& c : cases)
  {
    TestPlugin plugin;
    plugin.QueueParamValueForEditor(c.mParam, c.mValue, c.mNormalised);
    plugin.OnTimer();
    std::vector<std::string> expected{"idle"};
    // Every tick ends with idle, so the expected log is idle with the sent line, if any, in front
    // of it.
    if (c.mSent)
      expected.insert(expected.begin(), c.mSent);
    EXPECT_EQ(plugin.mEvents, expected) << c.mParam << " " << c.mValue << (c.mNormalised ? " normalised" : "");
  }
}

TEST(EditorTimer, WithoutAnEditorOnlyTheIdleTickRuns)
{
  PluginSetupRecord config = TestPlugin::Config();
  // Without a UI the queued value is never sent, but the idle callback still runs on the tick.
  config.mPlugHasUI = false;
  TestPlugin plugin(config);
  plugin.QueueParamValueForEditor(0, 0.5, true);
  plugin.OnTimer();
  EXPECT_EQ(plugin.mEvents, std::vector<std::string>{"idle"});
}

TEST(EditorTimer, TicksEveryTwentyMillisecondsOnceCreated)
{
  struct CountingPlugin : TestPlugin
  {
    // The timer is stopped in the derived destructor, so no tick can reach OnIdleTick once mTicks
    // is being torn down.
    ~CountingPlugin() override { DestroyTimer(); }
    void OnIdleTick() override { ++mTicks; }
    std::atomic<int> mTicks{0};
  } plugin;
  plugin.CreateTimer();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls every 5 ms for two ticks with a five-second ceiling, so a slow machine does not fail the
  // test while a dead timer still does.
  while (plugin.mTicks.load() < 2 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(plugin.mTicks.load(), 2);
}

// An adapter whose platform timer ticks on the thread that made it ties the timer to the editor:
// none runs before the editor opens or after it closed; opening first hands what waited while it
// was closed to no editor (stale by now: an open editor starts from the current values), on the
// opening thread, before any tick of the timer.
TEST(EditorTimer, TiedToTheEditorRunsOnlyWhileItIsOpen)
{
  struct CountingPlugin : TestPlugin
  {
    ~CountingPlugin() override { DestroyTimer(); }
    void OnIdleTick() override { ++mTicks; }
    std::atomic<int> mTicks{0};
  } plugin;
  // After this call the timer is not running until an editor opens.
  plugin.TieEditorTimerToEditor();
  plugin.QueueParamValueForEditor(0, 0.25, true); // a host update while the editor is closed
  EXPECT_FALSE(plugin.EditorTimerRunning());

  // Opening, here with a null argument, starts the timer and first delivers the waiting update on
  // this thread.
  plugin.OpenEditorView(nullptr);
  // The timer's ticks find the queue empty, so only this thread wrote the events.
  EXPECT_EQ(plugin.mEvents, std::vector<std::string>{"send 0 0.25"});
  EXPECT_TRUE(plugin.EditorTimerRunning());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (plugin.mTicks.load() < 3 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(plugin.mTicks.load(), 3);

  plugin.CloseEditorView();
  EXPECT_FALSE(plugin.EditorTimerRunning());
  const int atClose = plugin.mTicks.load();
  // 60 ms spans three 20 ms periods, long enough for a timer that was still running to tick again.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(plugin.mTicks.load(), atClose);
}

// Records the MIDI and system-exclusive offsets the editor timer delivers.
struct MidiRecorder : TestPlugin
{
  void OnMidiEventForEditor(const IMidiEvent& msg) override { mMidi.push_back(msg.mOffset); }
  void OnSysExForEditor(const ISysEx& msg) override { mSysEx.push_back(msg.mOffset); }
  std::vector<int> mMidi, mSysEx;
};

TEST(MidiQueues, CarryMessagesBothWaysAndDropWhenFull)
{
  // Each ring is filled beyond its capacity from its producer side, then drained by its
  // consumer: the first `capacity` entries arrive in order, the rest are gone.
  struct Case
  {
    const char* mName;
    int mCapacity;
    void (*mPush)(MidiRecorder&, int offset);
    std::vector<int> (*mDrain)(MidiRecorder&);
  };
  // The rings from the editor are drained with the Pop calls; the rings toward the editor only
  // reach the recorder when OnTimer delivers them. MIDI rings hold 32 entries and system-exclusive
  // rings 4.
  const Case cases[] = {
      {"MIDI from the editor", 32,
       [](MidiRecorder& p, int i) {
         p.SendMidiFromEditor(IMidiEvent{i, 0x90, 60, 100});
       },
       [](MidiRecorder& p)
       {
         std::vector<int> offsets;
         IMidiEvent msg;
         while (p.PopMidiFromEditor(msg))
           offsets.push_back(msg.mOffset);
         return offsets;
       }},
      {"system-exclusive from the editor", 4,
       [](MidiRecorder& p, int i) { p.SendSysExFromEditor(ISysEx(i, nullptr, 0)); },
       [](MidiRecorder& p)
       {
         std::vector<int> offsets;
         ISysEx msg;
         while (p.PopSysExFromEditor(msg))
           offsets.push_back(msg.mOffset);
         return offsets;
       }},
      {"MIDI for the editor", 32,
       [](MidiRecorder& p, int i) {
         p.QueueMidiForEditor(IMidiEvent{i, 0x80, 60, 0});
       },
       [](MidiRecorder& p)
       {
         p.OnTimer();
         return p.mMidi;
       }},
      {"system-exclusive for the editor", 4,
       [](MidiRecorder& p, int i) { p.QueueSysExForEditor(ISysEx(i, nullptr, 0)); },
       [](MidiRecorder& p)
       {
         p.OnTimer();
         return p.mSysEx;
       }},
  };
  for (const Case& c : cases)
  {
    MidiRecorder plugin;
    // Eight pushes go beyond capacity: for a system-exclusive ring, offsets 0 to 3 arrive and 4 to
    // 11 are dropped.
    for (int i = 0; i < c.mCapacity + 8; ++i)
      c.mPush(plugin, i);
    std::vector<int> expected(c.mCapacity);
    for (int i = 0; i < c.mCapacity; ++i)
      expected[i] = i;
    EXPECT_EQ(c.mDrain(plugin), expected) << c.mName;
  }
}

struct HostCase
{
  const char* mName;
  int mVersion;
  int mCode;
  const char* mTrace;
};

TEST(SetHost, ClassifiesFormatsTracesAndNotifies)
{
  // ProTools is recognised as code 2 and traced as known; the spaced spelling is not, gets code 0
  // and is traced as unknown. The version packs major, minor and patch by shifts, so
  // (10<<16)|(2<<8)|3 prints as v10.2.3.
  const HostCase cases[] = {
      {"ProTools", 0, 2, "iplug::IPlugAPIBase::SetHost host_known:ProTools:v0.0.0"},
      {"Pro Tools", (10 << 16) | (2 << 8) | 3, 0, "iplug::IPlugAPIBase::SetHost host_unknown:Pro Tools:v10.2.3"},
  };
  const std::string path = ::testing::TempDir() + "orvane_sethost_trace.txt";
  for (const HostCase& c : cases)
  {
    // Removing the file first ensures the line read back belongs to this case.
    std::remove(path.c_str());
    TestPlugin plugin;
    ASSERT_TRUE(TraceToFile(path.c_str()));
    plugin.SetHost(c.mName, c.mVersion);
    // Tracing is turned off before reading, so no later output lands in the file.
    TraceToFile(nullptr);
    EXPECT_EQ(plugin.GetHost(), c.mCode);
    EXPECT_EQ(plugin.GetHostVersion(), c.mVersion);
    EXPECT_STREQ(plugin.GetHostName(), c.mName);
    // Unknown hosts still produce the single recognised callback.
    EXPECT_EQ(plugin.mEvents, std::vector<std::string>{"recognised"});
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, c.mTrace);
  }
  std::remove(path.c_str());
}

TEST(TraceTimeStamp, OffsetFromUtcCrossesDaysAndTheYear)
{
  struct Case
  {
    int mLocalYear, mLocalYday, mLocalHour, mLocalMin;
    int mUtcYear, mUtcYday, mUtcHour, mUtcMin;
    int mExpected;
  };
  // A later local year counts as a day ahead even with year day 0 against 364. For example, local
  // 1:00 on day 10 against UTC 23:00 on day 9 gives 1440 + 60 - 1380 = 120 minutes.
  const Case cases[] = {
      {126, 10, 14, 30, 126, 10, 13, 30, 60},  // same day, one hour ahead
      {126, 10, 1, 0, 126, 9, 23, 0, 120},     // local already on the next day
      {126, 9, 20, 0, 126, 10, 1, 0, -300},    // local still on the previous day
      {127, 0, 0, 30, 126, 364, 23, 0, 90},    // new year locally, old year in UTC
      {126, 364, 19, 0, 127, 0, 0, 0, -300},   // old year locally, new year in UTC
      {126, 10, 10, 0, 126, 10, 15, 45, -345}, // behind UTC, same day
  };
  for (const Case& c : cases)
  {
    std::tm local{}, utc{};
    local.tm_year = c.mLocalYear;
    local.tm_yday = c.mLocalYday;
    local.tm_hour = c.mLocalHour;
    local.tm_min = c.mLocalMin;
    utc.tm_year = c.mUtcYear;
    utc.tm_yday = c.mUtcYday;
    utc.tm_hour = c.mUtcHour;
    utc.tm_min = c.mUtcMin;
    EXPECT_EQ(LocalUtcOffsetMinutes(local, utc), c.mExpected) << c.mLocalHour << ":" << c.mLocalMin;
  }
  char text[64];
  // Only the length is checked, since the local zone decides the digits.
  FormatTraceTimeStamp(0, text, sizeof text);
  EXPECT_EQ(std::strlen(text), 20u) << text; // "YYYYMMDD HH:MM +HHMM"
}

TEST(ISender, DeliversEntriesOldestFirstAsUpdateMessagesAndDropsBeyond64)
{
  struct Recorder : TestPlugin
  {
    // Each update arrives as a 16-byte ISenderData record whose first float value sits at byte 12;
    // the static_assert below pins that size.
    void SendMessageToControl(int ctrlTag, int msgTag, int dataSize, const void* data) override
    {
      EXPECT_EQ(msgTag, kUpdateMessage);
      EXPECT_EQ(dataSize, 16);
      float value;
      std::memcpy(&value, static_cast<const char*>(data) + 12, sizeof value);
      mEvents.push_back(std::to_string(ctrlTag) + ":" + TestPlugin::Number(value));
    }
  } plugin;
  struct Doubling : ISender<1, 64, float>
  {
    // Doubles each value before it is sent, so the entry pushed as 63 arrives as 126.
    void PrepareDataForUI(Data& data) override { data.mVals[0] *= 2.f; }
  } sender;
  static_assert(sizeof(ISenderData<1, float>) == 16);

  // 70 pushes go into a 64-entry queue: the last 6 are dropped, so entries 0 to 63 wait and arrive
  // oldest first.
  for (int i = 0; i < 70; ++i)
    sender.PushData({1, 1, 0, {static_cast<float>(i)}});
  EXPECT_EQ(sender.ElementsWaiting(), 64u);
  sender.TransmitData(plugin);
  ASSERT_EQ(plugin.mEvents.size(), 64u);
  EXPECT_EQ(plugin.mEvents.front(), "1:0");
  EXPECT_EQ(plugin.mEvents.back(), "1:126");
  plugin.mEvents.clear();
  // Transmitting emptied the queue, so a second call sends nothing.
  sender.TransmitData(plugin);
  EXPECT_TRUE(plugin.mEvents.empty());
}
} // namespace
} // namespace iplug
