// The LV2 adapter driven through the bundle's descriptors, as a host drives it.
#include "IPlug/LV2/IPlugLV2.h"
#include "AllocationCounter.h"
#include "IPlug/IByteChunk.h"
#include "IPlug/LV2/LV2Descriptor.h"
#include "IPlug/LV2/LV2FeedbackAtoms.h"
#include "IPlug/LV2/LV2TurtleWriter.h"
#include "dll/lv2/OrvaneLV2Bundle.h"
#include "effect/Orvane.h"
#include "effect/OrvaneFeedback.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/time/time.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
using orvane::kNumParams;

// A minimal host: URID map, log, options with a maximum block length.
class TestHost
{
public:
  // Builds the features a host passes to instantiate: URID map, log, and an options list. The list
  // has one maxBlockLength entry, an atom:Int pointing at mMaxBlock, followed by a zeroed entry
  // that ends it.
  explicit TestHost(int maxBlockLength = 512) : mMaxBlock(maxBlockLength)
  {
    mMap = {this, &TestHost::Map};
    mLog = {this, &TestHost::Printf, &TestHost::VPrintf};
    mOptions[0] = {LV2_OPTIONS_INSTANCE,     0,         Map(this, LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                   Map(this, LV2_ATOM__Int), &mMaxBlock};
    mOptions[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
    mMapFeature = {LV2_URID__map, &mMap};
    mLogFeature = {LV2_LOG__log, &mLog};
    mOptionsFeature = {LV2_OPTIONS__options, mOptions};
    // LV2 feature lists end with a null pointer.
    mFeatures = {&mMapFeature, &mLogFeature, &mOptionsFeature, nullptr};
  }

  // Gives each new URI the next number, starting at 1; emplace leaves an existing entry alone, so
  // a URI mapped twice keeps its first number.
  static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri)
  {
    auto& uris = static_cast<TestHost*>(handle)->mUris;
    return uris.emplace(uri, static_cast<LV2_URID>(uris.size() + 1)).first->second;
  }
  LV2_URID Map(const char* uri) { return Map(this, uri); }
  // Formats into a 512-byte buffer, so longer text is truncated, and appends it to mLogText, where
  // tests look for expected messages.
  static int VPrintf(LV2_Log_Handle handle, LV2_URID, const char* format, va_list args)
  {
    char text[512];
    const int n = std::vsnprintf(text, sizeof text, format, args);
    static_cast<TestHost*>(handle)->mLogText += text;
    return n;
  }
  static int Printf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...)
  {
    va_list args;
    va_start(args, format);
    const int n = VPrintf(handle, type, format, args);
    va_end(args);
    return n;
  }

  const LV2_Feature* const* Features() const { return mFeatures.data(); }
  LV2_URID_Map* MapFeature() { return &mMap; }

  std::string mLogText;

private:
  int32_t mMaxBlock;
  std::map<std::string, LV2_URID> mUris;
  LV2_URID_Map mMap;
  LV2_Log_Log mLog;
  LV2_Options_Option mOptions[2];
  LV2_Feature mMapFeature, mLogFeature, mOptionsFeature;
  std::vector<const LV2_Feature*> mFeatures;
};

// One instance with its port values and buffers.
class Instance
{
public:
  // Picks the bundle's first descriptor for mono and the second for any other channel count, then
  // instantiates at the given rate. On success it connects each control port to a float holding
  // the parameter's default, with the enable port on, and activates. A refused instantiation
  // leaves mHandle null and nothing connected.
  Instance(TestHost& host, int channels, double rate = 48000.0)
      : mDescriptor(iplug::LV2DescriptorAt(orvane::OrvaneLV2Bundle(), channels == 1 ? 0 : 1)), mChannels(channels)
  {
    mHandle = mDescriptor->instantiate(mDescriptor, rate, "", host.Features());
    if (!mHandle)
      return;
    // A separate plug-in object supplies each parameter's default value.
    orvane::Orvane probe;
    for (int i = 0; i < kNumParams; ++i)
      mControls[i] = static_cast<float>(probe.GetParam(i)->Default());
    mControls[kNumParams] = 1.f; // enabled
    for (int i = 0; i <= kNumParams; ++i)
      mDescriptor->connect_port(mHandle, static_cast<uint32_t>(i), &mControls[i]);
    mDescriptor->activate(mHandle);
  }
  ~Instance()
  {
    if (mHandle)
      mDescriptor->cleanup(mHandle);
  }

  bool Valid() const { return mHandle != nullptr; }
  // The handle is cast straight to the IPlugLV2 object, so tests reach its parameters and state
  // directly.
  iplug::IPlugLV2& Plug() { return *static_cast<iplug::IPlugLV2*>(mHandle); }
  float& Control(int i) { return mControls[i]; }
  // Heap allocations made inside run() so far.
  size_t RunAllocations() const { return mRunAllocations; }

  // Runs the whole interleaved-by-channel signal in blocks of the given lengths (cycled), from
  // `in` into `out`, or in place when out is null.
  std::vector<std::vector<float>> Render(const std::vector<std::vector<float>>& in, std::vector<int> blocks,
                                         bool inPlace = false)
  {
    // out starts as a copy of the input, so in-place mode can read and write the same samples in
    // out.
    std::vector<std::vector<float>> out = in;
    std::vector<std::vector<float>> src = in;
    const size_t n = in[0].size();
    size_t pos = 0;
    // Block lengths cycle through the list; a zero length runs an empty block without advancing
    // pos, as with {1024, 0, 768}.
    for (size_t b = 0; pos < n; ++b)
    {
      // The last block is cut to what remains: 9000 frames in blocks of 256 end with a block of
      // 40.
      const size_t len = std::min(n - pos, static_cast<size_t>(blocks[b % blocks.size()]));
      for (int ch = 0; ch < mChannels; ++ch)
      {
        float* inBuf = inPlace ? out[ch].data() + pos : src[ch].data() + pos;
        // Inputs follow the enable port at kNumParams + 1 and outputs follow the inputs; both are
        // reconnected each block because the buffer pointers advance with pos.
        mDescriptor->connect_port(mHandle, static_cast<uint32_t>(kNumParams + 1 + ch), inBuf);
        mDescriptor->connect_port(mHandle, static_cast<uint32_t>(kNumParams + 1 + mChannels + ch),
                                  out[ch].data() + pos);
      }
      if (mBeforeRun)
        mBeforeRun();
      // The counter spans only run(), so work in the hooks or in connecting ports is not counted.
      orvane::test::AllocationCounter counter;
      mDescriptor->run(mHandle, static_cast<uint32_t>(len));
      mRunAllocations += counter.Count();
      if (mAfterRun)
        mAfterRun();
      pos += len;
    }
    return out;
  }

  // The event input (null disconnects it).
  void ConnectEvents(const void* sequence)
  {
    // The event input comes after all outputs; the feedback output is the next port after it.
    mDescriptor->connect_port(mHandle, static_cast<uint32_t>(kNumParams + 1 + 2 * mChannels),
                              const_cast<void*>(sequence));
  }

  // The feedback output (null disconnects it).
  void ConnectFeedback(void* sequence)
  {
    mDescriptor->connect_port(mHandle, static_cast<uint32_t>(kNumParams + 2 + 2 * mChannels), sequence);
  }
  // Called around each run() of Render.
  std::function<void()> mBeforeRun, mAfterRun;

  const LV2_State_Interface* State() const
  {
    return static_cast<const LV2_State_Interface*>(mDescriptor->extension_data(LV2_STATE__interface));
  }

private:
  const LV2_Descriptor* mDescriptor;
  LV2_Handle mHandle = nullptr;
  int mChannels;
  size_t mRunAllocations = 0;
  // One value per parameter plus the enable port at index kNumParams.
  float mControls[kNumParams + 1] = {};
};

// A fixed test signal: each channel is a sum of two sines, with the first frequency scaled by the
// channel number so channels differ.
std::vector<std::vector<float>> Signal(int channels, size_t frames)
{
  std::vector<std::vector<float>> x(static_cast<size_t>(channels), std::vector<float>(frames));
  for (int ch = 0; ch < channels; ++ch)
    for (size_t i = 0; i < frames; ++i)
      x[ch][i] = static_cast<float>(0.2 * std::sin(0.0288 * (ch + 1) * static_cast<double>(i)) +
                                    0.1 * std::sin(0.0917 * static_cast<double>(i)));
  return x;
}

// An event sequence as a host's transport sends it: time:Position objects with a speed, each at
// its frame, the speed as the given atom type (Ardour sends atom:Float, others atom:Double).
class TransportEvents
{
public:
  struct Event
  {
    int64_t frame;
    double speed;
    const char* speedType = LV2_ATOM__Float;
  };

  // Forges an atom sequence into 4096 bytes. Each event becomes a time:Position object at its
  // frame with time:frame 1000 and time:speed, written as a Float, a Double or, for any other
  // type, a Long truncated from the speed.
  TransportEvents(TestHost& host, std::vector<Event> events) : mBuffer(4096 / 8)
  {
    auto map = [&host](const char* uri) { return host.Map(uri); };
    // The forge needs an LV2_URID_Map; the captureless lambda converts to its function pointer and
    // maps through the host, so URIDs match the plug-in's.
    LV2_URID_Map urid = {&host,
                         [](LV2_URID_Map_Handle h, const char* uri) { return static_cast<TestHost*>(h)->Map(uri); }};
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &urid);
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(mBuffer.data()), 8 * mBuffer.size());
    LV2_Atom_Forge_Frame sequence, object;
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    for (const Event& e : events)
    {
      lv2_atom_forge_frame_time(&forge, e.frame);
      lv2_atom_forge_object(&forge, &object, 0, map(LV2_TIME__Position));
      lv2_atom_forge_key(&forge, map(LV2_TIME__frame));
      lv2_atom_forge_long(&forge, 1000);
      lv2_atom_forge_key(&forge, map(LV2_TIME__speed));
      const std::string type = e.speedType;
      if (type == LV2_ATOM__Float)
        lv2_atom_forge_float(&forge, static_cast<float>(e.speed));
      else if (type == LV2_ATOM__Double)
        lv2_atom_forge_double(&forge, e.speed);
      else
        lv2_atom_forge_long(&forge, static_cast<int64_t>(e.speed));
      lv2_atom_forge_pop(&forge, &object);
    }
    lv2_atom_forge_pop(&forge, &sequence);
  }
  const void* Data() const { return mBuffer.data(); }

private:
  std::vector<uint64_t> mBuffer; // 8-byte aligned, as atoms are
};

// Frames [from, from + n) of every channel.
std::vector<std::vector<float>> Slice(const std::vector<std::vector<float>>& x, size_t from, size_t n)
{
  std::vector<std::vector<float>> out;
  // Each end is clamped to the channel length, so n may run past it, as Slice(x, 256, x[0].size())
  // does.
  for (const auto& ch : x)
    out.emplace_back(ch.begin() + static_cast<std::ptrdiff_t>(from),
                     ch.begin() + static_cast<std::ptrdiff_t>(std::min(ch.size(), from + n)));
  return out;
}

TEST(IPlugLV2, TransportRollingAfterAStopStartsAfreshAtItsFrameWithoutAllocating)
{
  // A take after 6000 frames of other audio, with the transport event in its first block of
  // 256; from the event's frame on, a start from a stop renders as a new instance does.
  const struct
  {
    const char* what;
    std::vector<TransportEvents::Event> take; // events in the take's first block
    bool startsAfresh;
  } cases[] = {
      {"start at frame 0 (Float speed)", {{0, 0.0}, {0, 1.0}}, true},
      {"start at frame 137 (Double speed)", {{0, 0.0}, {137, 1.0, LV2_ATOM__Double}}, true},
      {"start at frame 255 (Long speed)", {{0, 0.0}, {255, 1.0, LV2_ATOM__Long}}, true},
      {"reverse play counts as rolling", {{0, 0.0}, {40, -1.0}}, true},
      {"already rolling: a relocation is no start", {{0, 1.0}, {0, 1.0}}, false},
      {"stopped: speed 0 again", {{0, 0.0}, {0, 0.0}}, false},
      {"an event past the block starts at its end", {{0, 0.0}, {100000, 1.0}}, true},
  };
  for (int channels : {1, 2})
    for (const auto& c : cases)
    {
      TestHost host(256);
      const auto before = Signal(channels, 6000);
      auto take = Signal(channels, 9000);
      for (auto& ch : take)
        std::reverse(ch.begin(), ch.end()); // other pitches at other phases than `before`
      // The take's start frame, capped at the block length: an event at 100000 counts as starting
      // at 256, the end of the first block, so no frame of that block is compared.
      const int64_t start = std::min<int64_t>(c.take.back().frame, 256);

      Instance plug(host, channels);
      // The first 256 frames of the earlier audio carry only the case's initial speed, so the
      // transport is stopped or rolling before the take.
      TransportEvents stopped(host, {{0, c.take.front().speed}});
      plug.ConnectEvents(stopped.Data());
      plug.Render(Slice(before, 0, 256), {256});
      // An empty sequence sends no transport change for the rest of the earlier audio.
      TransportEvents none(host, {});
      plug.ConnectEvents(none.Data());
      plug.Render(Slice(before, 256, before[0].size()), {256});
      TransportEvents events(host, c.take);
      plug.ConnectEvents(events.Data());
      const auto first = plug.Render(Slice(take, 0, 256), {256});
      // RunAllocations accumulates over every Render of this instance, so the check covers all
      // blocks up to and including the take's first.
      EXPECT_EQ(plug.RunAllocations(), 0u) << c.what;
      plug.ConnectEvents(none.Data());
      const auto rest = plug.Render(Slice(take, 256, take[0].size()), {256});

      // The reference is a new instance fed the take from start on, with a first block of 256 -
      // start so later blocks meet the same boundaries; a start of 137 gives a first block of 119.
      Instance fresh(host, channels);
      std::vector<int> blocks(take[0].size() / 256 + 1, 256);
      blocks[0] = static_cast<int>(256 - start); // the rest of the take's first block, then whole ones
      const auto expected = fresh.Render(Slice(take, static_cast<size_t>(start), take[0].size()), blocks);
      bool same = true;
      for (int ch = 0; ch < channels; ++ch)
      {
        // Joins the frames of the first block from start on with the rest; the result must match
        // the fresh render exactly when the transport starts afresh, and differ otherwise.
        std::vector<float> got(first[ch].begin() + start, first[ch].end());
        got.insert(got.end(), rest[ch].begin(), rest[ch].end());
        same = same && got == expected[ch];
      }
      EXPECT_EQ(same, c.startsAfresh) << channels << " ch, " << c.what;
    }
}

TEST(IPlugLV2, InstantiateRefusesRatesOutside22050To192000WithALogMessage)
{
  const struct
  {
    double rate;
    bool accepted;
  } cases[] = {{8000.0, false},  {22049.0, false},  {22050.0, true},   {44100.0, true},
               {192000.0, true}, {192001.0, false}, {384000.0, false}, {std::nan(""), false}};
  for (const auto& c : cases)
  {
    TestHost host;
    Instance instance(host, 2, c.rate);
    EXPECT_EQ(instance.Valid(), c.accepted) << c.rate;
    // A refused rate must log text containing sample rate, and an accepted one must log no such
    // text.
    EXPECT_EQ(host.mLogText.find("sample rate") != std::string::npos, !c.accepted) << c.rate << ": " << host.mLogText;
  }
}

TEST(IPlugLV2, AnyBlockLengthInPlaceOrNotRendersTheSameAsTheHostsMaximumBlocks)
{
  for (int channels : {1, 2})
  {
    const auto in = Signal(channels, 9000);
    // The host states a maximum of 256 frames; the reference renders exactly that.
    TestHost host(256);
    Instance reference(host, channels);
    const auto expected = reference.Render(in, {256});
    // Longer than the host's stated maximum: rendered in pieces of 256 without resizing.
    Instance longBlocks(host, channels);
    // The zero-length block in the cycle must not change the output either.
    EXPECT_EQ(longBlocks.Render(in, {1024, 0, 768}), expected) << channels;
    EXPECT_EQ(longBlocks.Plug().BlockSize(), 256);
    Instance inPlace(host, channels);
    // In place, each channel's input and output ports point at the same memory.
    EXPECT_EQ(inPlace.Render(in, {256}, true), expected) << channels;
  }
}

TEST(IPlugLV2, PortValuesSetParametersAsTheirNormalisedValueNaNIsIgnored)
{
  TestHost host;
  Instance instance(host, 1);
  const auto in = Signal(1, 64);
  const iplug::IParam& threshold = *instance.Plug().GetParam(orvane::kThreshold);
  const iplug::IParam& lowFreq = *instance.Plug().GetParam(orvane::kLowFreq);
  instance.Control(orvane::kThreshold) = -56.5f;
  instance.Control(orvane::kLowFreq) = 251.3f;
  instance.Render(in, {64});
  // Port values pass through the parameter's normalised form, so the expected value is -56.5
  // mapped to the unit range and back rather than the raw port value.
  EXPECT_EQ(threshold.CurrentValue(), threshold.FromUnit(threshold.ToUnit(-56.5)));
  // The port holds a float, so the expected value starts from 251.3f widened to double.
  EXPECT_EQ(lowFreq.CurrentValue(), lowFreq.FromUnit(lowFreq.ToUnit(static_cast<double>(251.3f))));
  instance.Control(orvane::kThreshold) = std::numeric_limits<float>::quiet_NaN();
  // A value far above the range ends at the parameter's maximum.
  instance.Control(orvane::kLowFreq) = 1e9f;
  instance.Render(in, {64});
  EXPECT_EQ(threshold.CurrentValue(), threshold.FromUnit(threshold.ToUnit(-56.5))) << "a NaN changes nothing";
  EXPECT_EQ(lowFreq.CurrentValue(), lowFreq.Max());
}

TEST(IPlugLV2, DisablingCrossfadesOver480FramesThenPassesTheInput)
{
  TestHost host(4096);
  Instance instance(host, 2);
  const auto in = Signal(2, 4096);
  // Runs enabled first, so disabling happens on an instance that is already processing.
  instance.Render(in, {512});
  // Port kNumParams is the enable switch; 0 turns it off.
  instance.Control(kNumParams) = 0.f;
  // In blocks of 100 the 480-frame crossfade ends inside the fifth block, and every frame from 480
  // on must equal the input exactly.
  const auto out = instance.Render(in, {100});
  for (int ch = 0; ch < 2; ++ch)
  {
    EXPECT_NE(out[ch][100], in[ch][100]) << "still fading";
    for (size_t i = 480; i < in[ch].size(); ++i)
      ASSERT_EQ(out[ch][i], in[ch][i]) << "frame " << i;
  }
  EXPECT_FALSE(instance.Plug().IsBypassCrossfading());
}

// A state store of one property, for the state interface.
struct StoredProperty
{
  uint32_t key = 0;
  uint32_t type = 0;
  std::vector<uint8_t> data;
  int stores = 0;

  // Keeps only the last property stored and counts the stores, so the test can check that save
  // writes exactly one.
  static LV2_State_Status Store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                                uint32_t)
  {
    auto* self = static_cast<StoredProperty*>(handle);
    self->key = key;
    self->type = type;
    self->data.assign(static_cast<const uint8_t*>(value), static_cast<const uint8_t*>(value) + size);
    ++self->stores;
    return LV2_STATE_SUCCESS;
  }
  // Only the stored key is answered; any other key gets null, which the test expects restore to
  // report as LV2_STATE_ERR_NO_PROPERTY.
  static const void* Retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
  {
    auto* self = static_cast<StoredProperty*>(handle);
    if (key != self->key)
      return nullptr;
    *size = self->data.size();
    *type = self->type;
    *flags = LV2_STATE_IS_POD;
    return self->data.data();
  }
};

// The plug's current state chunk as bytes, for comparing states.
std::vector<uint8_t> ChunkOf(iplug::IPlugLV2& plug)
{
  iplug::IByteChunk chunk;
  plug.SaveState(chunk);
  return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

TEST(IPlugLV2, StateIsTheStateChunkAsOneAtomChunkAndHostileChunksChangeNothing)
{
  TestHost host;
  Instance saved(host, 2);
  // Non-default values, then one run so the plug takes them from the ports before saving.
  saved.Control(orvane::kFxLevel) = 0.25f;
  saved.Control(orvane::kResonators) = 2.f;
  saved.Render(Signal(2, 16), {16});
  StoredProperty property;
  ASSERT_EQ(saved.State()->save(&saved.Plug(), StoredProperty::Store, &property, 0, host.Features()),
            LV2_STATE_SUCCESS);
  EXPECT_EQ(property.stores, 1);
  EXPECT_EQ(property.type, host.Map(LV2_ATOM__Chunk));
  EXPECT_EQ(property.data, ChunkOf(saved.Plug()));
  // One 8-byte double per parameter.
  EXPECT_EQ(property.data.size(), 8u * kNumParams);

  // Restoring into a mono instance must give back the same chunk the stereo instance saved.
  Instance restored(host, 1);
  ASSERT_EQ(restored.State()->restore(&restored.Plug(), StoredProperty::Retrieve, &property, 0, host.Features()),
            LV2_STATE_SUCCESS);
  EXPECT_EQ(ChunkOf(restored.Plug()), property.data);

  // Hostile properties: the wrong type, nothing, fewer bytes than one value.
  Instance target(host, 2);
  const auto before = ChunkOf(target.Plug());
  // A foreign type must be refused with LV2_STATE_ERR_BAD_TYPE. An empty chunk and 7 bytes, short
  // of one 8-byte value, report success. Each of the three must leave the state unchanged.
  const struct
  {
    const char* what;
    uint32_t type;
    std::vector<uint8_t> data;
    LV2_State_Status status;
  } cases[] = {{"foreign type", host.Map(LV2_ATOM__String), property.data, LV2_STATE_ERR_BAD_TYPE},
               {"empty chunk", property.type, {}, LV2_STATE_SUCCESS},
               {"7 bytes", property.type, std::vector<uint8_t>(7, 0x7f), LV2_STATE_SUCCESS}};
  for (const auto& c : cases)
  {
    StoredProperty hostile = property;
    hostile.type = c.type;
    hostile.data = c.data;
    EXPECT_EQ(target.State()->restore(&target.Plug(), StoredProperty::Retrieve, &hostile, 0, host.Features()), c.status)
        << c.what;
    EXPECT_EQ(ChunkOf(target.Plug()), before) << c.what;
  }
  StoredProperty other = property;
  // A property under another key, so Retrieve finds nothing.
  other.key = host.Map("urn:example:not-ours");
  EXPECT_EQ(target.State()->restore(&target.Plug(), StoredProperty::Retrieve, &other, 0, host.Features()),
            LV2_STATE_ERR_NO_PROPERTY);
}
} // namespace

TEST(IPlugLV2, EachRunSendsTheBlocksFeedbackRecordsWithinThePortsCapacityWithoutAllocating)
{
  // Room for every record of a block, for the activity record only, for none; unconnected.
  const uint32_t activity = iplug::LV2FeedbackWriter::EventSize(sizeof(orvane::ActivityMessage));
  const uint32_t voices = iplug::LV2FeedbackWriter::EventSize(sizeof(orvane::VoiceMessage));
  const uint32_t seqBody = sizeof(LV2_Atom_Sequence_Body);
  // recordsPerBlock is how many records each block's sequence must hold; one byte short of both
  // events leaves room for only one of them.
  const struct
  {
    uint32_t capacity;
    size_t recordsPerBlock;
  } cases[] = {
      {iplug::LV2TurtleWriter::kFeedbackBufferSize, 2}, {seqBody + activity + voices - 1, 1}, {seqBody, 0}, {0, 0}};
  for (const auto& c : cases)
  {
    TestHost host(256);
    Instance instance(host, 1);
    // Atom header plus capacity in whole words, plus 8 extra words that serve as a guard zone past
    // the capacity.
    std::vector<uint64_t> buffer((sizeof(LV2_Atom) + c.capacity) / 8 + 8);
    auto* port = reinterpret_cast<LV2_Atom_Sequence*>(buffer.data());
    auto* guard = reinterpret_cast<uint8_t*>(buffer.data()) + sizeof(LV2_Atom) + c.capacity;
    const size_t guardBytes = 8 * buffer.size() - sizeof(LV2_Atom) - c.capacity;
    if (c.capacity)
      instance.ConnectFeedback(port);
    const auto urids = iplug::LV2FeedbackURIDs::Map(host.MapFeature(), orvane::kLV2ProjectURI);
    // The UI's side: a plug-in object of its own, whose senders the records fill.
    orvane::Orvane ui;
    int blocks = 0, litBlocks = 0;
    bool malformed = false;
    instance.mBeforeRun = [&]
    {
      // Before each run the guard is refilled with 0xA5 and the port's atom size is set to the
      // capacity, which tells the plug how much room it has.
      std::memset(guard, 0xA5, guardBytes);
      port->atom = {c.capacity, 0};
    };
    instance.mAfterRun = [&]
    {
      ++blocks;
      // Any changed guard byte means the run wrote past its capacity.
      for (size_t i = 0; i < guardBytes; ++i)
        malformed |= guard[i] != 0xA5;
      if (!c.capacity)
        return;
      // The plug must answer with a sequence no larger than the capacity it was given.
      if (port->atom.type != urids.mSequence || port->atom.size > c.capacity)
      {
        malformed = true;
        return;
      }
      std::vector<iplug::LV2FeedbackRecord> records;
      LV2_ATOM_SEQUENCE_FOREACH(port, event)
      {
        iplug::LV2FeedbackRecord r;
        // Each event must decode as a feedback record under the mapped URIDs.
        malformed |= !iplug::ReadLV2Feedback(&event->body, lv2_atom_total_size(&event->body), urids, r);
        records.push_back(r);
      }
      malformed |= records.size() != c.recordsPerBlock;
      for (const auto& r : records)
      {
        iplug::ISenderRecords* sender = ui.FeedbackSender(r.mSender);
        // Records go to the UI-side object's sender by index; an unknown sender or a refused push
        // is a failure.
        malformed |= !sender || !sender->PushRecord(r.mData, static_cast<int>(r.mSize));
      }
      orvane::VoiceMessage v;
      // Sender 1 carries voice messages; a block counts as lit when its popped message has mNChans
      // above 0.
      if (c.recordsPerBlock == 2 && ui.FeedbackSender(1)->PopRecord(&v) && v.mNChans > 0)
        ++litBlocks;
      orvane::ActivityMessage a;
      // Sender 0 carries activity messages, and each must carry kCtrlTagActivity.
      while (ui.FeedbackSender(0)->PopRecord(&a))
        malformed |= a.mCtrlTag != orvane::kCtrlTagActivity;
    };
    instance.Render(Signal(1, 48000), {256});
    EXPECT_FALSE(malformed) << c.capacity;
    EXPECT_EQ(instance.RunAllocations(), 0u) << c.capacity;
    // 48000 frames in blocks of 256 make 187 full blocks and one of 128, so 188 runs.
    EXPECT_EQ(blocks, 188);
    if (c.recordsPerBlock == 2)
    {
      EXPECT_GT(litBlocks, 100) << "the keyboard hears the voices";
    }
  }
}
