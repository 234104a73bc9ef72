/*
 * Drives an Orvane through an offline host and checks what its audio path and feedback queues
 * produce. The tests cover over-long blocks that are refused, the caller's SSE control word, one
 * activity and one voice message per block, the 64-entry queue cap, the byte layout of the voice
 * message, frequency-bar marker positions, and zero allocations over thousands of randomly sized
 * blocks. Host wraps OfflineHost at 48 kHz. CapturingDelegate receives whatever the senders
 * transmit into a fixed array, so the editor side can be read back byte by byte. Feedback is read
 * only after processing, through TransmitData or OnIdleTick, which hand the queued messages over.
 */
#include "AllocationCounter.h"
#include "IPlug/IEditorDelegate.h"
#include "effect/Orvane.h"
#include "effect/OrvaneFeedback.h"
#include "tools/host/OfflineHost.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <random>
#include <vector>
#include <xmmintrin.h>

namespace orvane
{
namespace
{
// Keeps what the feedback senders deliver, without allocating.
class CapturingDelegate : public iplug::IEditorDelegate
{
public:
  // Passes zero to the base because the delegate has no parameters of its own.
  CapturingDelegate() : IEditorDelegate(0) {}
  // Copies each message into the next free slot. Once 256 messages are stored, or when a message
  // is larger than the 208-byte slot, it is dropped silently, so the test sees a short count
  // rather than an overrun or an allocation.
  void SendMessageToControl(int ctrlTag, int msgTag, int dataSize, const void* data) override
  {
    if (mCount < kMax && dataSize <= static_cast<int>(sizeof(Message::bytes)))
    {
      Message& m = mMessages[mCount++];
      m.ctrlTag = ctrlTag;
      m.msgTag = msgTag;
      m.size = dataSize;
      std::memcpy(m.bytes, data, dataSize);
    }
  }
  // One captured message. The 208 bytes fit the voice message, which is the largest the senders
  // produce.
  struct Message
  {
    int ctrlTag = 0, msgTag = 0, size = 0;
    unsigned char bytes[208] = {};
    // Reads a T at a byte offset through memcpy, so offsets that are not aligned, such as 12 for a
    // float, can be read.
    template <typename T> T At(int offset) const
    {
      T v;
      std::memcpy(&v, bytes + offset, sizeof(T));
      return v;
    }
  };
  static constexpr int kMax = 256;
  Message mMessages[kMax];
  // Tests reset this to zero to reuse the slots between transmissions.
  int mCount = 0;
};

// An Orvane driven as a host drives it: stereo (or mono) connected, 48 kHz, reset at the
// block size.
struct Host : OfflineHost
{
  explicit Host(int channels = 2, int blockSize = 512) : OfflineHost(48000.0, channels, blockSize) {}
  void Block(const float* const* in, float* const* out, int n) { ProcessBlock(in, out, n); }
  // Points at the plug-in owned by the OfflineHost base, so it stays valid only as long as the
  // host lives.
  Orvane* const plug = &Plugin();
};

std::vector<float> Tone(std::initializer_list<double> frequencies, int n, double amplitude = 0.2)
{
  std::vector<float> x(n, 0.0f);
  for (int i = 0; i < n; ++i)
    for (double f : frequencies)
      x[i] += static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * f * i / 48000.0));
  return x;
}

// The host is reset at 256 samples, so a 300-sample call exceeds the prepared size. RenderBlock
// zeroes both outputs, which start at 1.0 to prove the write, yet the level set before the call
// still reaches the engine.
TEST(OrvaneProcessing, ABlockLongerThanTheBuffersIsSilentButTakesTheParameterChange)
{
  Host host(2, 256);
  std::vector<double> in(300, 0.5), l(300, 1.0), r(300, 1.0);
  double* inputs[2] = {in.data(), in.data()};
  double* outputs[2] = {l.data(), r.data()};
  host.SetParam(kFxLevel, 0.2);
  host.plug->RenderBlock(inputs, outputs, 300);
  EXPECT_EQ(l, std::vector<double>(300, 0.0));
  EXPECT_EQ(r, std::vector<double>(300, 0.0));
  EXPECT_DOUBLE_EQ(host.plug->Engine().FxLevel(), 0.2);
  EXPECT_EQ(host.plug->GetActivitySender().ElementsWaiting(), 0u) << "a refused block sends no feedback";
}

TEST(OrvaneProcessing, RestoresTheCallersFloatingPointControlState)
{
  // Saved so that later tests run with the process's control word unchanged.
  const unsigned original = _mm_getcsr();
  Host host(2, 256);
  std::vector<double> in(300, 0.25), l(300), r(300);
  double* inputs[2] = {in.data(), in.data()};
  double* outputs[2] = {l.data(), r.data()};
  // Three caller states: the SSE default, the default with the flush-to-zero and
  // denormals-are-zero bits added, and one with another rounding mode. Both the normal path and
  // the early exit must hand each one back unchanged.
  for (unsigned callerState : {0x1F80u, 0x1F80u | 0x8040u, 0x3F80u})
  {
    _mm_setcsr(callerState);
    host.plug->RenderBlock(inputs, outputs, 200); // the normal path
    EXPECT_EQ(_mm_getcsr(), callerState);
    host.plug->RenderBlock(inputs, outputs, 300); // the early exit of a block too long
    EXPECT_EQ(_mm_getcsr(), callerState);
  }
  _mm_setcsr(original);
}

TEST(OrvaneProcessing, SendsFeedbackEveryBlockEvenWithoutVoices)
{
  // Three silent blocks each queue one activity message and one voice message, so transmitting
  // both senders yields 3 + 3 = 6 messages, the activity messages first.
  Host host;
  std::vector<float> silence(512, 0.0f), l(512), r(512);
  const float* in[2] = {silence.data(), silence.data()};
  float* out[2] = {l.data(), r.data()};
  for (int b = 0; b < 3; ++b)
    host.Block(in, out, 512);

  CapturingDelegate editor;
  host.plug->GetActivitySender().TransmitData(editor);
  host.plug->GetVoiceSender().TransmitData(editor);
  ASSERT_EQ(editor.mCount, 6);
  for (int m = 0; m < 3; ++m)
  {
    // Activity message as read here: tag 1 at byte 0, the ints 1 and 0 after it, and a zero float
    // level at byte 12 because nothing sounded.
    const auto& a = editor.mMessages[m];
    EXPECT_EQ(a.ctrlTag, 1);
    EXPECT_EQ(a.msgTag, 0);
    EXPECT_EQ(a.size, 16);
    EXPECT_EQ(a.At<int>(0), 1);
    EXPECT_EQ(a.At<int>(4), 1);
    EXPECT_EQ(a.At<int>(8), 0);
    EXPECT_EQ(a.At<float>(12), 0.0f);
    // Voice messages are 208 bytes: three ints from byte 0, then 8 entries of three doubles from
    // byte 16 (16 + 8 × 24 = 208). With no voices, every double is zero.
    const auto& v = editor.mMessages[3 + m];
    EXPECT_EQ(v.ctrlTag, 2);
    EXPECT_EQ(v.size, 208);
    EXPECT_EQ(v.At<int>(0), 2);
    EXPECT_EQ(v.At<int>(4), 0);
    EXPECT_EQ(v.At<int>(8), 0);
    for (int offset = 16; offset < 208; offset += 8)
      EXPECT_EQ(v.At<double>(offset), 0.0) << offset;
  }
}

TEST(OrvaneProcessing, QueuesAtMost64MessagesAndDropsTheRest)
{
  // Small blocks keep 70 of them cheap. Each block pushes into both senders, so once 64 entries
  // wait, the remaining 6 of each queue are dropped.
  Host host(2, 64);
  std::vector<float> x(64, 0.0f), l(64), r(64);
  const float* in[2] = {x.data(), x.data()};
  float* out[2] = {l.data(), r.data()};
  for (int b = 0; b < 70; ++b)
    host.Block(in, out, 64);
  EXPECT_EQ(host.plug->GetActivitySender().ElementsWaiting(), 64u);
  EXPECT_EQ(host.plug->GetVoiceSender().ElementsWaiting(), 64u);
  CapturingDelegate editor;
  // An idle tick with no editor open empties the activity queue without delivering anything, so
  // the later transmit finds nothing.
  host.plug->OnIdleTick();
  EXPECT_EQ(host.plug->GetActivitySender().ElementsWaiting(), 0u);
  host.plug->GetActivitySender().TransmitData(editor);
  EXPECT_EQ(editor.mCount, 0);
}

TEST(OrvaneProcessing, TheVoiceMessageDescribesTheSoundingVoices)
{
  // A mono host is fed a two-tone chord long enough for the engine to hold at least two voices.
  Host host(1, 512); // mono
  const std::vector<float> x = Tone({220.0, 330.0}, 6000, 0.3);
  std::vector<float> out(512);
  CapturingDelegate editor;
  // s stops at 5120, which gives 6000 / 512 = 11 whole blocks; the last 368 samples are never fed.
  for (int s = 0; s + 512 <= 6000; s += 512)
  {
    const float* in[1] = {x.data() + s};
    float* o[1] = {out.data()};
    host.Block(in, o, 512);
  }
  const OrvaneEngine& sounding = host.plug->Engine();
  ASSERT_GE(sounding.VoiceCount(), 2);

  // What the editor receives: the activity and the voice message of every block, in order.
  host.plug->GetActivitySender().TransmitData(editor);
  host.plug->GetVoiceSender().TransmitData(editor);
  // Eleven activity messages come first, then eleven voice messages, so index 10 is the last
  // activity message and index 21 the last voice message.
  const int blocks = 6000 / 512;
  ASSERT_EQ(editor.mCount, 2 * blocks);
  EXPECT_EQ(editor.mMessages[blocks - 1].At<float>(12), 1.0f) << "the last block lit the lights";
  const CapturingDelegate::Message& last = editor.mMessages[2 * blocks - 1];
  EXPECT_EQ(last.ctrlTag, 2);
  EXPECT_EQ(last.msgTag, 0);
  EXPECT_EQ(last.size, 208);
  EXPECT_EQ(last.At<int>(0), 2);
  EXPECT_EQ(last.At<int>(4), sounding.VoiceCount());
  EXPECT_EQ(last.At<int>(8), 0);
  for (int v = 0; v < 8; ++v)
  {
    // Voice v occupies bytes 16 + 24v through 39 + 24v: pitch, frequency, then envelope level.
    const double pitch = last.At<double>(16 + 24 * v);
    const double frequency = last.At<double>(24 + 24 * v);
    const double level = last.At<double>(32 + 24 * v);
    if (v < sounding.VoiceCount())
    {
      EXPECT_EQ(pitch, sounding.VoiceAt(v).mPitch) << v;
      EXPECT_EQ(frequency, sounding.VoiceAt(v).mFrequency) << v;
      EXPECT_EQ(level, sounding.VoiceAt(v).mEnvelope.Level()) << v;
      // Pitch is in semitones above 55 Hz; for example, 220 Hz gives 12 × log2(4) = 24.
      EXPECT_DOUBLE_EQ(pitch, 12.0 * std::log(frequency / 55.0) / std::log(2.0)) << v;
      EXPECT_GT(level, 0.0) << v;
    }
    else
    {
      EXPECT_EQ(pitch, 0.0) << v;
      EXPECT_EQ(frequency, 0.0) << v;
      EXPECT_EQ(level, 0.0) << v;
    }
  }
}

TEST(OrvaneProcessing, FrequencyBarMarkers)
{
  struct Case
  {
    double low, high;
    int width, expectedLow, expectedHigh;
  };
  // Each case gives low, high and bar width, followed by the expected marker positions. Wherever
  // both frequencies collapse to one point, the two markers sit 10 pixels apart.
  const Case cases[] = {
      {3227.9, 3227.9, 381, 371, 381},                              // both at the top: w - 10 and w
      {3227.9, 3227.9, 100, 90, 100},  {95.2, 3227.9, 381, 0, 381}, // the whole range
      {95.2, 95.2, 381, 0, 10},                                     // both at the bottom
      {1000, 1000, 381, 250, 260},                                  // equal: high = low + 1, then spread
      {880, 440, 381, 236, 246},                                    // crossed
      {440, 880, 381, 165, 241},                                    // an octave is a sixth of the bar
      {50, 5000, 200, 0, 200},                                      // outside the range: clamped
      {440, 880, -20, 0, 10},                                       // an inverted bar: as one of no width
  };
  for (const Case& c : cases)
  {
    const FreqBarPositions p = ComputeFreqBarPositions(c.low, c.high, c.width);
    EXPECT_EQ(p.mLow, c.expectedLow) << c.low << " " << c.high << " " << c.width;
    EXPECT_EQ(p.mHigh, c.expectedHigh) << c.low << " " << c.high << " " << c.width;
  }
}

// The update callbacks capture nothing, so their calls are counted through these file-level
// variables.
int sBarUpdates = 0;
double sBarLow = 0.0, sBarHigh = 0.0;

TEST(OrvaneProcessing, AFrequencyBarGetsItsMarkersAsSoonAsItIsStored)
{
  Orvane plugin;
  plugin.GetParam(kLowFreq)->AssignValue(300.0);
  plugin.GetParam(kHighFreq)->AssignValue(2000.0);
  auto* bar = reinterpret_cast<OrvaneFreqBarControl*>(&plugin); // never dereferenced here
  const Orvane::FreqBarUpdate update = [](OrvaneFreqBarControl&, double low, double high)
  {
    ++sBarUpdates;
    sBarLow = low;
    sBarHigh = high;
  };
  // Reset just before the bar is stored, so the single count observed comes from SetFreqBar
  // itself, carrying the current 300 and 2000 Hz values.
  sBarUpdates = 0;
  plugin.SetFreqBar(bar, update);
  EXPECT_EQ(sBarUpdates, 1);
  EXPECT_EQ(sBarLow, 300.0);
  EXPECT_EQ(sBarHigh, 2000.0);
  plugin.SetFreqBar(nullptr, update); // clearing it touches nothing
  EXPECT_EQ(sBarUpdates, 1);
}

TEST(OrvaneProcessing, AllocatesNothingOverRandomBlocksWithParameterChanges)
{
  // The host is prepared for 4096 samples, so every random size from 1 to 4096 is processed rather
  // than refused.
  Host host(2, 4096);
  const std::vector<float> x = Tone({196.0, 246.9, 293.7}, 4096, 0.3);
  std::vector<float> l(4096), r(4096);
  const float* in[2] = {x.data(), x.data()};
  float* out[2] = {l.data(), r.data()};
  // The fixed seed makes the block sizes and parameter values repeat identically on every run.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> blockSize(1, 4096);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  CapturingDelegate editor;

  // Created after the host, the tone and the buffers exist, so only allocations made inside the
  // loop are counted.
  test::AllocationCounter counter;
  for (int b = 0; b < 3000; ++b)
  {
    // Every seventh block changes eight parameters at once (filter type, resonator count, both
    // switches and the continuous values), so parameter handling is exercised mid-stream.
    if (b % 7 == 0)
    {
      host.SetParam(kFilterType, b % 2);
      host.SetParam(kResonators, 1 + b % 4);
      host.SetParam(kFxLevel, unit(random));
      host.SetParam(kCpuKiller, (b / 7) % 3 == 0);
      host.SetParam(kLimit, (b / 7) % 2);
      host.SetParam(kAttack, unit(random));
      host.SetParam(kRelease, unit(random));
      host.SetParam(kThreshold, -60.0 * unit(random));
    }
    host.Block(in, out, blockSize(random));
    if (b % 50 == 0)
    {
      // Every 50 blocks both queues are drained into the editor. Resetting the count first keeps
      // the 256-slot capture from filling, so the delegate copies every message.
      editor.mCount = 0;
      host.plug->GetActivitySender().TransmitData(editor);
      editor.mCount = 0;
      host.plug->GetVoiceSender().TransmitData(editor);
    }
  }
  EXPECT_EQ(counter.Count(), 0u);
  // Samples that no block wrote keep their initial zero, so every sample checked is either output
  // or zero, and all must be finite.
  for (int i = 0; i < 4096; ++i)
    ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i]));
}
} // namespace
} // namespace orvane
