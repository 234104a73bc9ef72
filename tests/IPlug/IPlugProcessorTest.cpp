/*
 * Tests IPlugProcessor through TestProcessor, which logs the MIDI it is asked to emit, plus the
 * block length and input pointers each render sees, before falling back to the default
 * pass-through. Most tests follow one sequence: build a processor from a channel-I/O string via
 * Config, mark channels connected, size the block buffers, bind host buffers for one block, then
 * run RenderBlock or BypassCopy in float or double form. Channel-layout parsing, bus naming, MIDI
 * and system-exclusive records, and allocation-free block processing are covered as well.
 */
#include "IPlug/IPlugProcessor.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace iplug;

namespace
{
// Only the channel string and latency vary; the parameter and preset counts are the same for every
// processor built here.
PluginSetupRecord Config(const char* channelIO, int latency = 0)
{
  PluginSetupRecord config;
  config.mNParams = 11;
  config.mNPresets = 17;
  config.mChannelIOStr = channelIO;
  config.mLatency = latency;
  return config;
}

// Records what the frame hands over; renders with the default pass-through unless told to
// write a marker instead.
class TestProcessor : public IPlugProcessor
{
public:
  explicit TestProcessor(const PluginSetupRecord& config) : IPlugProcessor(config) {}

  bool EmitMidiEvent(const IMidiEvent& msg) override
  {
    mEmitted.push_back(msg);
    // Every message is logged, but one whose status equals mFailStatus reports failure; with 0
    // none fails, as no message here has status 0.
    return !(mFailStatus && msg.mStatus == mFailStatus);
  }

  void RenderBlock(double** inputs, double** outputs, int nFrames) override
  {
    mRenderedFrames = nFrames;
    // Copies the channel pointers the render receives, so tests can inspect those buffers after
    // the call.
    mSeenInputs.assign(inputs, inputs + NChannels(kInput));
    IPlugProcessor::RenderBlock(inputs, outputs, nFrames);
  }

  std::vector<IMidiEvent> mEmitted;
  std::uint8_t mFailStatus = 0;
  int mRenderedFrames = -1;
  std::vector<double*> mSeenInputs;
};

// "1.1-2" style description of a parsed entry, "*" for a wildcard bus.
std::string Describe(const ChannelLayout& layout)
{
  std::string text;
  for (ERoute dir : {kInput, kOutput})
  {
    if (dir == kOutput)
      text += '-';
    for (int b = 0; b < layout.NBuses(dir); ++b)
    {
      if (b > 0)
        text += '.';
      const int n = layout.NChansOnBus(dir, b);
      // kAnyChannelCount prints as * so wildcard entries stay readable; a side with no buses
      // prints nothing, as in -2 for 0-2.
      text += n == kAnyChannelCount ? std::string("*") : std::to_string(n);
    }
  }
  return text;
}

std::string DescribeAll(const std::vector<ChannelLayout>& layouts)
{
  std::string text;
  for (const ChannelLayout& layout : layouts)
    text += (text.empty() ? "" : " ") + Describe(layout);
  return text;
}

std::vector<float> Ramp(int n, float start = 1.0f)
{
  // Values count up from start, 1, 2, 3 by default, so a shifted or delayed sample is easy to
  // spot.
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    v[i] = start + static_cast<float>(i);
  return v;
}
} // namespace

TEST(ChannelLayout, ParseChannelLayouts)
{
  // Channel and bus totals are maxima across entries: 1-1 1.1-2 2-2 gives 2 input channels from
  // either later entry and 2 input buses from the middle one.
  struct Case
  {
    const char* text;
    int entries;
    const char* parsed; // entries as re-written from their buses; buses of 0 channels vanish
    int inChans, outChans, inBuses, outBuses;
  } cases[] = {
      {"1-1 2-2", 2, "1-1 2-2", 2, 2, 1, 1},
      {"0-2", 1, "-2", 0, 2, 0, 1},
      {"1.1-2", 1, "1.1-2", 2, 2, 2, 1},
      {"*-*", 1, "*-*", 0, 0, 1, 1}, // the entry's totals are -64; the maxima stay at 0
      {"2-1.1.1", 1, "2-1.1.1", 2, 3, 1, 3},
      {"1-1 1.1-2 2-2", 3, "1-1 1.1-2 2-2", 2, 2, 2, 1}, // maxima over entries, not sums
      {"x-2", 1, "-2", 0, 2, 0, 1},                      // unreadable counts are 0
      {"2", 1, "2-", 2, 0, 1, 0},                        // no output part
      {"", 0, "", 0, 0, 0, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    std::vector<ChannelLayout> layouts(3); // replaced, not appended to
    int inChans = -1, outChans = -1, inBuses = -1, outBuses = -1;
    EXPECT_EQ(ParseChannelLayouts(c.text, layouts, inChans, outChans, inBuses, outBuses), c.entries);
    EXPECT_EQ(DescribeAll(layouts), c.parsed);
    EXPECT_EQ(inChans, c.inChans);
    EXPECT_EQ(outChans, c.outChans);
    EXPECT_EQ(inBuses, c.inBuses);
    EXPECT_EQ(outBuses, c.outBuses);
  }

  // An empty entry (a leading, trailing or repeated space) makes the whole string an error: -1,
  // with the well-formed entries still parsed so that a processor made from it stays usable.
  for (const char* text : {"1-1  2-2", "1-1 2-2 ", " 1-1 2-2", " "})
  {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    std::vector<ChannelLayout> layouts;
    int inChans = -1, outChans = -1, inBuses = -1, outBuses = -1;
    EXPECT_EQ(ParseChannelLayouts(text, layouts, inChans, outChans, inBuses, outBuses), -1);
    // text[1] is the terminator only for the lone space, which has no entry to parse; the other
    // strings keep their two well-formed entries.
    EXPECT_EQ(DescribeAll(layouts), text[1] ? "1-1 2-2" : "");
    EXPECT_EQ(inChans, text[1] ? 2 : 0);
  }

  std::vector<ChannelLayout> layouts;
  int a, b, c, d;
  // The wildcard totals are visible only on the entry itself.
  ParseChannelLayouts("*-*", layouts, a, b, c, d);
  EXPECT_EQ(layouts[0].TotalChannels(kInput), kAnyChannelCount);
  EXPECT_EQ(layouts[0].TotalChannels(kOutput), kAnyChannelCount);
  // A null string yields 0 entries and clears the vector left by the previous call.
  EXPECT_EQ(ParseChannelLayouts(nullptr, layouts, a, b, c, d), 0);
  EXPECT_TRUE(layouts.empty());
}

TEST(IPlugProcessor, LargestBusAndChannelCounts)
{
  struct Case
  {
    const char* text;
    ERoute dir;
    int largestBuses, entryIdx, chansBus0, chansBus1;
  } cases[] = {
      {"1-1 2-2", kInput, 1, 1, 2, 0}, // ties go to the later entry
      {"1-1 2-2", kOutput, 1, 1, 2, 0}, {"1.1-2 2-2", kInput, 2, 0, 2, 1}, {"2-2 1.1-2", kInput, 2, 1, 2, 1},
      {"0-2", kInput, 0, 0, 0, 0},      {"*-*", kInput, 1, 0, -1, -1},     {"*-2", kOutput, 1, 0, 2, 0},
      {"2-2 *-*", kInput, 1, 1, 2, 0}, // only the first entry's wildcards count
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string("\"") + c.text + "\" " + (c.dir == kInput ? "in" : "out"));
    // LargestChannelCount takes each bus's maximum across entries: in 1.1-2 2-2, input bus 0 has 1
    // and 2 channels and gives 2, while bus 1 exists only in the first entry and gives 1.
    TestProcessor p(Config(c.text));
    int idx = -1;
    EXPECT_EQ(p.LargestBusCount(c.dir, &idx), c.largestBuses);
    EXPECT_EQ(idx, c.entryIdx);
    EXPECT_EQ(p.LargestChannelCount(c.dir, 0), c.chansBus0);
    EXPECT_EQ(p.LargestChannelCount(c.dir, 1), c.chansBus1);
  }
}

TEST(IPlugProcessor, BusDisplayName)
{
  struct Case
  {
    ERoute dir;
    int busIdx, nBuses;
    const char* name;
  } cases[] = {
      {kInput, 0, 1, "Input"},   {kInput, 0, 2, "Main"},    {kInput, 1, 2, "Aux"},       {kInput, 2, 3, "Input 2"},
      {kInput, 0, 0, "Input 0"}, {kOutput, 0, 1, "Output"}, {kOutput, 1, 2, "Output 1"}, {kOutput, 0, 3, "Output 0"},
  };
  // Only the direction, index and bus count passed in decide the name. One bus is plain Input or
  // Output, and two input buses are Main and Aux. Every other case appends the index, including
  // Input 0 when the count is 0.
  TestProcessor p(Config("1.1-2"));
  for (const Case& c : cases)
  {
    std::string name;
    p.BusDisplayName(c.dir, c.busIdx, c.nBuses, name);
    EXPECT_EQ(name, c.name) << c.dir << " " << c.busIdx << "/" << c.nBuses;
  }
}

TEST(IPlugProcessor, ConstructionFromTheSetupRecord)
{
  PluginSetupRecord config = Config("1-1 2-2", 7);
  config.mPlugDoesMidiIn = true;
  config.mPlugDoesMPE = true;
  config.mPlugType = kPlugTypeInstrument;
  config.mUniqueID = MakeFourCharCode("Orvn");
  EXPECT_EQ(config.mUniqueID, 0x4F72766E);

  // A 1-1 2-2 record yields two layouts and two channels per side; nothing counts as connected
  // until MarkChannelsConnected is called.
  TestProcessor p(config);
  EXPECT_EQ(p.NChannelLayouts(), 2);
  EXPECT_EQ(p.NChannels(kInput), 2);
  EXPECT_EQ(p.NChannels(kOutput), 2);
  EXPECT_EQ(p.CountConnectedChannels(kInput), 0);
  EXPECT_EQ(p.CountConnectedChannels(kOutput), 0);
  EXPECT_EQ(p.Latency(), 7);
  EXPECT_TRUE(p.DoesMidiIn());
  EXPECT_FALSE(p.DoesMidiOut());
  EXPECT_TRUE(p.DoesMPE());
  EXPECT_TRUE(p.IsInstrument());
  // Before any host sets them, the sample rate is 48000 and the block size 0, and the transport
  // holds 120 BPM, 4/4 and -1 positions.
  EXPECT_EQ(p.SampleRate(), 48000.0);
  EXPECT_EQ(p.BlockSize(), 0);
  EXPECT_EQ(p.TailSize(), 0);
  EXPECT_FALSE(p.IsBypassed());
  EXPECT_FALSE(p.IsRenderingOffline());
  EXPECT_EQ(p.GetDryDelayLine(), nullptr);

  const TransportState& t = p.Transport();
  EXPECT_EQ(t.mTempo, 120.0);
  EXPECT_EQ(t.mSamplePos, -1.0);
  EXPECT_EQ(t.mPPQPos, -1.0);
  EXPECT_EQ(t.mLastBar, -1.0);
  EXPECT_EQ(t.mCycleStart, -1.0);
  EXPECT_EQ(t.mCycleEnd, -1.0);
  EXPECT_EQ(t.mNumerator, 4);
  EXPECT_EQ(t.mDenominator, 4);
  EXPECT_FALSE(t.mTransportIsRunning);
  EXPECT_FALSE(t.mTransportLoopEnabled);

  p.ChangeTailLength(300);
  EXPECT_EQ(p.TailSize(), 300);
  p.ChangeLatency(12); // no delay line yet: only stored
  EXPECT_EQ(p.Latency(), 12);
}

TEST(IPlugProcessor, ConnectionsAreCutToTheChannelCount)
{
  TestProcessor p(Config("1-1 2-2"));
  // Asks for channels 1 to 5 of two inputs; only channel 1 exists in that span.
  p.MarkChannelsConnected(kInput, 1, 5, true);
  EXPECT_EQ(p.CountConnectedChannels(kInput), 1);
  EXPECT_FALSE(p.IsChannelConnected(kInput, 0));
  EXPECT_TRUE(p.IsChannelConnected(kInput, 1));
  EXPECT_FALSE(p.IsChannelConnected(kInput, 2));
  p.MarkChannelsConnected(kOutput, -1, 2, true); // channels -1 and 0: only 0 exists
  EXPECT_EQ(p.CountConnectedChannels(kOutput), 1);
  EXPECT_TRUE(p.IsChannelConnected(kOutput, 0));
}

// The default render copies input i to output i and zero-fills outputs without an input.
TEST(IPlugProcessor, DefaultRenderPassesThroughInTheHostFormat)
{
  struct Case
  {
    const char* io;
    std::vector<std::vector<float>> expectedOut; // per output channel, 3 frames
  } cases[] = {
      {"2-2", {{1, 2, 3}, {-1, -2, -3}}},
      {"1-2", {{1, 2, 3}, {0, 0, 0}}},
      {"2-1", {{1, 2, 3}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.io);
    TestProcessor p(Config(c.io));
    p.ResizeBlockBuffers(8);
    std::vector<float> in0{1, 2, 3}, in1{-1, -2, -3};
    float* ins[] = {in0.data(), in1.data()};
    // Outputs start at 99, so any frame the render leaves alone shows up as a mismatch.
    std::vector<std::vector<float>> outs(c.expectedOut.size(), std::vector<float>(3, 99.0f));
    std::vector<float*> outPtrs;
    for (auto& o : outs)
      outPtrs.push_back(o.data());

    // Every channel is connected, so the host arrays supply one pointer per channel in order.
    p.MarkChannelsConnected(kInput, 0, p.NChannels(kInput), true);
    p.MarkChannelsConnected(kOutput, 0, p.NChannels(kOutput), true);
    p.BindHostBuffers(kInput, 0, p.NChannels(kInput), ins, 3);
    p.BindHostBuffers(kOutput, 0, p.NChannels(kOutput), outPtrs.data(), 3);
    p.RunRenderBlock<float>(3);
    EXPECT_EQ(p.mRenderedFrames, 3);
    EXPECT_EQ(outs, c.expectedOut);
  }
}

TEST(IPlugProcessor, UnconnectedInputsReadZeros)
{
  TestProcessor p(Config("1-1 2-2"));
  p.ResizeBlockBuffers(4);
  p.MarkChannelsConnected(kOutput, 0, 2, true);
  std::vector<float> outL(4), outR(4);
  float* outs[] = {outL.data(), outR.data()};
  p.BindHostBuffers(kOutput, 0, 2, outs, 4);

  // Only input 1 is connected: the host array holds one pointer, which goes to channel 1.
  std::vector<float> host = {0.5f, 0.25f, -0.5f, 1.0f};
  float* ins[] = {host.data()};
  // Connections are marked before binding, since the single host pointer goes to the connected
  // channel.
  p.MarkChannelsConnected(kInput, 0, 1, false);
  p.MarkChannelsConnected(kInput, 1, 1, true);
  p.BindHostBuffers(kInput, 0, 2, ins, 4);
  p.RunRenderBlock<float>(4);
  EXPECT_EQ(outL, std::vector<float>(4, 0.0f));
  EXPECT_EQ(outR, host);

  // Channel 1 disconnected after carrying audio reads silence, not its last block.
  p.MarkChannelsConnected(kInput, 1, 1, false);
  // A null host array with no inputs connected leaves both channels on internal buffers, which the
  // render must see as zeros.
  p.BindHostBuffers(kInput, 0, 2, nullptr, 4);
  p.RunRenderBlock<float>(4);
  EXPECT_EQ(outR, std::vector<float>(4, 0.0f));
  // mSeenInputs holds both channels' pointers, so this checks that channel 1's earlier audio did
  // not stay in its buffer.
  for (double* in : p.mSeenInputs)
    for (int s = 0; s < 4; ++s)
      EXPECT_EQ(in[s], 0.0);
}

TEST(IPlugProcessor, ResizeKeepsChannelPointersValidAndZeroed)
{
  TestProcessor p(Config("2-2"));
  p.ResizeBlockBuffers(16);
  p.MarkChannelsConnected(kInput, 0, 2, false); // points at the 16-sample buffers
  p.ResizeBlockBuffers(16);                     // same size: nothing happens
  EXPECT_EQ(p.BlockSize(), 16);
  // Growing replaces the buffers. The disconnected inputs must follow to the new 1024-sample
  // buffers, or reading all 1024 frames below would run past the old 16.
  p.ResizeBlockBuffers(1024);
  EXPECT_EQ(p.BlockSize(), 1024);
  p.RunRenderBlock<double>(1024);
  EXPECT_EQ(p.mRenderedFrames, 1024);
  for (double* in : p.mSeenInputs)
    for (int s = 0; s < 1024; ++s)
      ASSERT_EQ(in[s], 0.0);
}

// A host block longer than the buffers is cut rather than overrunning them; the host
// frames beyond get silence.
TEST(IPlugProcessor, BlocksLongerThanTheBlockSizeAreCut)
{
  TestProcessor p(Config("1-1"));
  p.ResizeBlockBuffers(4);
  p.MarkChannelsConnected(kInput, 0, 1, true);
  p.MarkChannelsConnected(kOutput, 0, 1, true);
  std::vector<float> in = Ramp(6), out(6, 99.0f);
  float* ins[] = {in.data()};
  float* outs[] = {out.data()};
  p.BindHostBuffers(kInput, 0, 1, ins, 6);
  p.BindHostBuffers(kOutput, 0, 1, outs, 6);
  // 6 frames against a 4-frame block size: RenderBlock sees 4 and copies 1 to 4, and host frames 4
  // and 5 are written as 0 instead of keeping 99.
  p.RunRenderBlock<float>(6);
  EXPECT_EQ(p.mRenderedFrames, 4);
  EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4, 0, 0}));
}

// Bypassed output is the dry input delayed by exactly the latency, across block borders.
TEST(IPlugProcessor, BypassCopyDelaysByTheLatency)
{
  struct Case
  {
    int latency;
    std::vector<int> blocks;
  } cases[] = {
      {0, {16, 7}},
      {1, {5, 5, 5}},
      {5, {3, 16, 1, 9}},
      {64, {16, 16, 16, 16, 16, 13}},
  };
  for (const Case& c : cases)
  {
    // Two channels per side check that each keeps its own delay history. Latency 64 with 16-frame
    // blocks means the first four blocks output only silence.
    SCOPED_TRACE("latency " + std::to_string(c.latency));
    TestProcessor p(Config("1-1 2-2", c.latency));
    p.ResizeBlockBuffers(16);
    p.MarkChannelsConnected(kInput, 0, 2, true);
    p.MarkChannelsConnected(kOutput, 0, 2, true);
    // The delay line is built after the block size and connections are set; its length follows the
    // latency.
    p.CreateDryDelayLine();
    ASSERT_NE(p.GetDryDelayLine(), nullptr);

    int total = 0;
    for (int n : c.blocks)
      total += n;
    const std::vector<float> inL = Ramp(total, 1.0f), inR = Ramp(total, 1000.0f);
    std::vector<float> outL(total), outR(total);
    int pos = 0;
    for (int n : c.blocks)
    {
      // Each block points into the same long input and output vectors at the running position, so
      // the output can be checked as one stream.
      float* ins[] = {const_cast<float*>(inL.data()) + pos, const_cast<float*>(inR.data()) + pos};
      float* outs[] = {outL.data() + pos, outR.data() + pos};
      p.BindHostBuffers(kInput, 0, 2, ins, n);
      p.BindHostBuffers(kOutput, 0, 2, outs, n);
      p.BypassCopy<float>(n);
      pos += n;
    }
    // For example, with latency 1, frame 0 is 0 and frame 5 holds input frame 4, the value 5, even
    // though frame 5 starts the second block.
    for (int k = 0; k < total; ++k)
    {
      const float wantL = k < c.latency ? 0.0f : inL[k - c.latency];
      const float wantR = k < c.latency ? 0.0f : inR[k - c.latency];
      ASSERT_EQ(outL[k], wantL) << "frame " << k;
      ASSERT_EQ(outR[k], wantR) << "frame " << k;
    }
  }
}

TEST(IPlugProcessor, ChangeLatencyRestartsTheDryDelay)
{
  TestProcessor p(Config("1-1", 3));
  p.ResizeBlockBuffers(8);
  p.MarkChannelsConnected(kInput, 0, 1, true);
  p.MarkChannelsConnected(kOutput, 0, 1, true);
  p.CreateDryDelayLine();
  std::vector<float> in = Ramp(8), out(8);
  float* ins[] = {in.data()};
  float* outs[] = {out.data()};
  p.BindHostBuffers(kInput, 0, 1, ins, 8);
  p.BindHostBuffers(kOutput, 0, 1, outs, 8);
  p.BypassCopy<float>(8);

  // Changing latency resizes the delay to 2 and empties it: the next output starts with two zeros,
  // then input values 1 and 2, not samples held from the first block.
  p.ChangeLatency(2);
  EXPECT_EQ(p.Latency(), 2);
  EXPECT_EQ(p.GetDryDelayLine()->Length(), 2);
  // Only the input is rebound; the output binding from the 8-frame block still points at out.
  p.BindHostBuffers(kInput, 0, 1, ins, 4);
  p.BypassCopy<float>(4);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), (std::vector<float>{0, 0, 1, 2}));

  p.ChangeLatency(0); // back to a plain copy
  // With no delay, the same first four input frames are copied straight through.
  p.BypassCopy<float>(4);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), (std::vector<float>{1, 2, 3, 4}));
}

TEST(IPlugProcessor, NoDryDelayLineWithoutInputs)
{
  TestProcessor p(Config("0-2", 10));
  // With no input channels there is nothing to delay, so even a latency of 10 creates no delay
  // line.
  p.CreateDryDelayLine();
  EXPECT_EQ(p.GetDryDelayLine(), nullptr);
}

TEST(IPlugProcessor, MidiHooks)
{
  TestProcessor p(Config("1-1"));
  // An empty list succeeds and offers nothing.
  EXPECT_TRUE(p.EmitMidiEvents({}));
  EXPECT_TRUE(p.mEmitted.empty());

  const IMidiEvent noteOn{3, 0x91, 60, 100}, noteOff{9, 0x81, 60, 0}, cc{12, 0xB1, 7, 90};
  // Kind is the status byte's high nibble and Channel its low one: 0x91 gives 9 and 1.
  EXPECT_EQ(noteOn.Kind(), 0x9);
  EXPECT_EQ(noteOn.Channel(), 1);

  const IMidiEvent all[] = {noteOn, noteOff, cc};
  EXPECT_TRUE(p.EmitMidiEvents(all));
  p.mFailStatus = 0x81;
  EXPECT_FALSE(p.EmitMidiEvents(all)); // one failure fails the list; every message is still offered
  ASSERT_EQ(p.mEmitted.size(), 6u);
  // The sixth offered message is the control change, so the failing note-off did not stop the
  // list.
  EXPECT_EQ(p.mEmitted[5].mStatus, 0xB1);

  p.mEmitted.clear();
  p.OnMidiEvent(cc); // default: passed on unchanged
  ASSERT_EQ(p.mEmitted.size(), 1u);
  EXPECT_EQ(p.mEmitted[0].mOffset, 12);
  EXPECT_EQ(p.mEmitted[0].mData2, 90);

  // The default system-exclusive emit reports failure.
  EXPECT_FALSE(p.EmitSysEx(ISysEx()));
}

TEST(ISysEx, DataIsCutToTheRecord)
{
  std::vector<std::uint8_t> bytes(600, 0x42);
  struct Case
  {
    const std::uint8_t* data;
    int size, kept;
  } cases[] = {{bytes.data(), 6, 6}, {bytes.data(), 600, ISysEx::kMaxBytes}, {bytes.data(), -1, 0}, {nullptr, 6, 0}};
  for (const Case& c : cases)
  {
    // Data longer than kMaxBytes is cut to it; a negative size or null data keeps nothing.
    const ISysEx msg(17, c.data, c.size);
    EXPECT_EQ(msg.mOffset, 17);
    EXPECT_EQ(msg.mSize, c.kept) << c.size;
    if (c.kept > 0)
    {
      // Checking the last kept byte shows that the copy reached the end of the kept range.
      EXPECT_EQ(msg.mData[c.kept - 1], 0x42);
    }
  }
}

// The audio-thread operations allocate nothing for blocks within the block size, with and
// without the dry delay line, in both sample formats.
TEST(IPlugProcessor, BlockProcessingDoesNotAllocate)
{
  constexpr int kBlock = 512;
  for (int latency : {0, 100})
  {
    SCOPED_TRACE("latency " + std::to_string(latency));
    TestProcessor p(Config("1-1 2-2", latency));
    p.MarkChannelsConnected(kInput, 0, 2, true);
    p.MarkChannelsConnected(kOutput, 0, 2, true);
    p.ResizeBlockBuffers(kBlock);
    p.CreateDryDelayLine();
    std::vector<float> inL = Ramp(kBlock), inR = Ramp(kBlock), outL(kBlock), outR(kBlock);
    float* ins[] = {inL.data(), inR.data()};
    float* outs[] = {outL.data(), outR.data()};
    // Reserving ahead lets RenderBlock's assign and EmitMidiEvent's push_back reuse capacity: four
    // loop passes push four events into room for eight.
    p.mSeenInputs.reserve(2);
    const IMidiEvent events[] = {{0, 0x90, 60, 1}};
    p.mEmitted.reserve(8);

    // Everything that may allocate, including buffers, the delay line and vector capacity, is set
    // up before this point.
    orvane::test::AllocationCounter counter;
    // Full, single-frame and odd-length blocks, all within the 512-frame buffer size.
    for (int n : {kBlock, 1, 77, kBlock})
    {
      // Re-marking connections each pass checks that switching a channel off and on does not
      // allocate either.
      p.MarkChannelsConnected(kInput, 0, 2, true);
      p.MarkChannelsConnected(kInput, 1, 1, false);
      p.MarkChannelsConnected(kInput, 1, 1, true);
      p.BindHostBuffers(kInput, 0, 2, ins, n);
      p.BindHostBuffers(kOutput, 0, 2, outs, n);
      p.RunRenderBlock<float>(n);
      p.RunRenderBlock<double>(n);
      p.BypassCopy<float>(n);
      p.BypassCopy<double>(n);
      p.EmitMidiEvents(events);
    }
    EXPECT_EQ(counter.Count(), 0u);
  }
}
