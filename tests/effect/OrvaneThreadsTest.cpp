// Three threads use one plug-in at once, as a host does: the audio thread takes the snapshot and
// feeds the editor queues, a host thread automates parameters and restores state, and the UI
// thread drains the queues and turns knobs. Run under ThreadSanitizer this shows that every
// hand-over between them is synchronised; anywhere it shows that nothing is lost or torn.

#include "effect/Orvane.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace orvane
{
namespace
{
TEST(OrvaneThreads, AudioHostAndUIThreadsShareThePlugInSafely)
{
  Orvane plugin;
  iplug::IByteChunk preset = plugin.GetPreset(5)->mChunk; // copied before the threads start
  std::atomic<bool> stop{false};
  std::atomic<long> snapshots{0}, automated{0}, ticks{0};

  std::thread audio(
      [&]
      {
        iplug::IMidiEvent fromEditor;
        while (!stop.load())
        {
          if (plugin.TakeSnapshotChange())
          {
            const OrvaneParamSnapshot s = plugin.ReadSnapshot();
            // Each field is whole even if fields of two changes mix for one block.
            EXPECT_GE(s.mResonators, 1);
            EXPECT_LE(s.mResonators, 4);
            EXPECT_GE(s.mLowFreq, kMinFreq);
            EXPECT_LE(s.mHighFreq, kMaxFreq);
            ++snapshots;
          }
          plugin.GetActivitySender().PushData({kCtrlTagActivity, 1, 0, {1.f}});
          VoiceSender::Data voices{kCtrlTagKeyboard, 1, 0, {}};
          voices.mVals[0] = {12.0, 110.0, 0.5};
          plugin.GetVoiceSender().PushData(voices);
          plugin.QueueMidiForEditor(iplug::IMidiEvent{0, 0x90, 60, 100});
          while (plugin.PopMidiFromEditor(fromEditor))
          {
          }
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });

  std::thread host(
      [&]
      {
        unsigned seed = 1;
        while (!stop.load())
        {
          seed = seed * 1664525u + 1013904223u;
          const int idx = static_cast<int>(seed >> 8) % kNumParams;
          const double normalized = static_cast<double>(seed & 0xFF) / 255.0;
          plugin.GetParam(idx)->AssignNormalised(normalized);
          plugin.QueueParamValueForEditor(idx, normalized, true);
          plugin.OnParamChange(idx, iplug::kHost, -1);
          if (++automated % 500 == 0)
            plugin.LoadState(preset, 0);
        }
      });

  std::thread ui(
      [&]
      {
        int i = 0;
        while (!stop.load())
        {
          plugin.OnTimer();
          plugin.SetParamFromEditor(kResonance, (i % 100) / 100.0);
          plugin.SendMidiFromEditor(iplug::IMidiEvent{0, 0xB0, 1, static_cast<uint8_t>(i & 0x7F)});
          ++i;
          ++ticks;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      });

  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  stop = true;
  audio.join();
  host.join();
  ui.join();

  EXPECT_GT(snapshots.load(), 0);
  EXPECT_GT(automated.load(), 0);
  EXPECT_GT(ticks.load(), 0);
  // Whatever the threads left behind is still consistent and drains completely.
  plugin.OnTimer();
  EXPECT_EQ(plugin.GetActivitySender().ElementsWaiting(), 0u);
  EXPECT_EQ(plugin.GetVoiceSender().ElementsWaiting(), 0u);
}
} // namespace
} // namespace orvane
