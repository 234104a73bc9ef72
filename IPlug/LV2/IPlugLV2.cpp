/*
 * Connects an IPlugProcessor to the LV2 plugin interface. Instantiate reads the host's features,
 * rejects an unusable sample rate or channel count, maps URIDs and sizes every per-port array;
 * ConnectPort then stores buffer pointers by port index. Each Run applies changed control ports,
 * lets the crossfade follow the enable switch, splits the block at every transport start and
 * renders the spans in pieces no longer than BlockSize(); WriteFeedback then drains the editor
 * senders into the feedback port. State travels as one chunk under a single mapped key, and
 * UI-side calls go through mUIHost when it is set.
 */
#include "IPlug/LV2/IPlugLV2.h"

#include "IPlug/HostParamChange.h"
#include "IPlug/IByteChunk.h"
#include "IPlug/ISender.h"
#include "IPlug/ScopedFlushDenormals.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/time/time.h>
#include <lv2/units/units.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace iplug
{
namespace
{
// Compares bit patterns rather than values, so +0.0 and -0.0 count as different.
bool SameBits(float a, float b)
{
  uint32_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// An option's value as a block length; 0 when it holds none.
int BlockLengthOption(const LV2_Options_Option& option, LV2_URID intType, LV2_URID longType)
{
  // An option without a value, or with an unexpected type or size, yields 0 so the caller keeps
  // its current length.
  if (!option.value)
    return 0;
  int64_t n = 0;
  if (option.type == intType && option.size == sizeof(int32_t))
    n = *static_cast<const int32_t*>(option.value);
  else if (option.type == longType && option.size == sizeof(int64_t))
    n = *static_cast<const int64_t*>(option.value);
  // Accepts 1 through 1 << 20 (1048576) frames; for example 4096 passes, while 0, a negative value
  // or 2000000 give 0.
  return n > 0 && n <= (1 << 20) ? static_cast<int>(n) : 0;
}
} // namespace

IPlugLV2::IPlugLV2(const PluginSetupRecord& config) : IPlugAPIBase(config, kAPILV2), IPlugProcessor(config) {}

IPlugLV2::~IPlugLV2() = default;

void IPlugLV2::ReadFeatures(const LV2_Feature* const* features)
{
  const LV2_Options_Option* options = nullptr;
  // The feature list is null-terminated; a null list is simply skipped.
  for (const LV2_Feature* const* f = features; f && *f; ++f)
  {
    const char* uri = (*f)->URI;
    if (!uri)
      continue;
    if (!std::strcmp(uri, LV2_URID__map))
      mMap = static_cast<LV2_URID_Map*>((*f)->data);
    else if (!std::strcmp(uri, LV2_LOG__log))
      mLog = static_cast<LV2_Log_Log*>((*f)->data);
    else if (!std::strcmp(uri, LV2_OPTIONS__options))
      options = static_cast<const LV2_Options_Option*>((*f)->data);
  }
  // Without a URID map or an options list, mMaxBlockLength keeps the value it already had.
  if (!mMap || !options)
    return;
  const LV2_URID maxKey = mMap->map(mMap->handle, LV2_BUF_SIZE__maxBlockLength);
  const LV2_URID intType = mMap->map(mMap->handle, LV2_ATOM__Int);
  const LV2_URID longType = mMap->map(mMap->handle, LV2_ATOM__Long);
  // The options array ends at an entry whose key and value are both zero.
  for (const LV2_Options_Option* o = options; o->key || o->value; ++o)
    if (o->key == maxKey)
      if (const int n = BlockLengthOption(*o, intType, longType))
        mMaxBlockLength = n;
}

void IPlugLV2::Log(const char* text) const
{
  // Goes to the host's log as an error when both log and map are there, otherwise to stderr.
  if (mLog && mMap)
    mLog->printf(mLog->handle, mMap->map(mMap->handle, LV2_LOG__Error), "%s: %s\n", GetPluginName(), text);
  else
    std::fprintf(stderr, "%s: %s\n", GetPluginName(), text);
}

bool IPlugLV2::Instantiate(double sampleRate, int nChannels, const char* stateKeyURI, const char* projectURI,
                           const LV2_Feature* const* features)
{
  // Features are read first so that the failures below can already be reported through the host's
  // log.
  ReadFeatures(features);
  // Written as a negated range test so that a NaN rate fails too.
  if (!(sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate))
  {
    char text[160];
    std::snprintf(text, sizeof text, "cannot run at %g Hz; the sample rate must lie between %g and %g Hz", sampleRate,
                  kMinSampleRate, kMaxSampleRate);
    Log(text);
    return false;
  }
  // The same count is used for inputs and outputs, so it must fit both directions.
  if (nChannels < 1 || nChannels > NChannels(kInput) || nChannels > NChannels(kOutput))
  {
    Log("this channel layout is not supported");
    return false;
  }
  if (mMap)
  {
    mChunkType = mMap->map(mMap->handle, LV2_ATOM__Chunk);
    // Without a state key URI the key stays 0, and saving and restoring then report a missing
    // feature.
    mStateKey = stateKeyURI ? mMap->map(mMap->handle, stateKeyURI) : 0;
    auto map = [this](const char* uri) { return mMap->map(mMap->handle, uri); };
    mTransportURIDs = {map(LV2_ATOM__Sequence), map(LV2_UNITS__frame), map(LV2_ATOM__Object), map(LV2_ATOM__Blank),
                       map(LV2_TIME__Position), map(LV2_TIME__speed),  map(LV2_ATOM__Float),  map(LV2_ATOM__Double),
                       map(LV2_ATOM__Int),      map(LV2_ATOM__Long)};
    mFeedbackURIDs = LV2FeedbackURIDs::Map(mMap, projectURI);
  }
  // The record buffer is as large as the biggest sender record, so WriteFeedback can pop from any
  // sender; with no senders it is empty.
  size_t largestRecord = 0;
  for (int i = 0; i < NFeedbackSenders(); ++i)
    largestRecord = std::max(largestRecord, static_cast<size_t>(FeedbackSender(i)->RecordSize()));
  mFeedbackRecord.assign(largestRecord, 0);

  mPorts = LV2PortLayout{NParams(), nChannels};
  // One slot per parameter plus one for the enable switch, which ConnectPort stores at index
  // mPorts.Enabled().
  mControls.assign(static_cast<size_t>(NParams() + 1), nullptr);
  // NaN seeds differ in bits from any real port value, so the first Run applies every connected
  // control port.
  mAppliedControls.assign(mControls.size(), std::numeric_limits<float>::quiet_NaN());
  mAudioIn.assign(static_cast<size_t>(nChannels), nullptr);
  mAudioOut.assign(static_cast<size_t>(nChannels), nullptr);
  mPieceIn.assign(static_cast<size_t>(nChannels), nullptr);
  mPieceOut.assign(static_cast<size_t>(nChannels), nullptr);

  SetSampleRate(sampleRate);
  for (ERoute dir : {kInput, kOutput})
  {
    // Every channel is disconnected first, then only the first nChannels are connected, so
    // channels beyond the port count read or hold zeros.
    MarkChannelsConnected(dir, 0, NChannels(dir), false);
    MarkChannelsConnected(dir, 0, nChannels, true);
  }
  // Buffers take the host's maximum block length, so Run never has to resize them.
  ResizeBlockBuffers(mMaxBlockLength);
  CreateDryDelayLine();
  mCrossfade.Resize(NChannels(kOutput), mMaxBlockLength);
  OnProcessReset();
  return true;
}

void IPlugLV2::ConnectPort(uint32_t port, void* data)
{
  // Clamping keeps the cast to int non-negative for huge port numbers, which then match none of
  // the ranges below.
  const int p = static_cast<int>(std::min<uint32_t>(port, 1u << 30));
  // Ports are ordered as controls up to the enable switch, audio inputs, audio outputs, event
  // input and feedback output, and the tests rely on that order.
  if (p <= mPorts.Enabled())
    mControls[static_cast<size_t>(p)] = static_cast<const float*>(data);
  else if (p < mPorts.AudioOut(0))
    mAudioIn[static_cast<size_t>(p - mPorts.AudioIn(0))] = static_cast<float*>(data);
  else if (p < mPorts.EventsIn())
    mAudioOut[static_cast<size_t>(p - mPorts.AudioOut(0))] = static_cast<float*>(data);
  else if (p == mPorts.EventsIn())
    mEventsIn = static_cast<const LV2_Atom_Sequence*>(data);
  else if (p == mPorts.FeedbackOut())
    mFeedbackOut = static_cast<LV2_Atom_Sequence*>(data);
}

void IPlugLV2::Activate()
{
  mCrossfade.Resize(NChannels(kOutput), BlockSize());
  // Cleared first so that an unconnected or NaN switch reads as enabled; a bypass requested at
  // activation then starts bypassed at once, without a crossfade.
  mBypassRequested = false;
  BypassRequested();
  SetBypassed(mBypassRequested && !HandlesBypassItself());
  // A fresh dry delay line, so no audio from before activation comes out.
  CreateDryDelayLine();
  OnProcessReset();
}

void IPlugLV2::ApplyControlPorts()
{
  for (int i = 0; i < NParams(); ++i)
  {
    const float* port = mControls[static_cast<size_t>(i)];
    if (!port)
      continue;
    const float value = *port;
    float& applied = mAppliedControls[static_cast<size_t>(i)];
    // NaN readings and unchanged values are skipped, so the parameter is only changed when the
    // port value actually changes.
    if (std::isnan(value) || SameBits(value, applied))
      continue;
    applied = value;
    ApplyHostParamChange(*this, i, GetParam(i)->ToUnit(static_cast<double>(value)));
  }
}

bool IPlugLV2::BypassRequested()
{
  const float* port = mControls.empty() ? nullptr : mControls[static_cast<size_t>(mPorts.Enabled())];
  // Values below 0.5 request bypass (0.0 bypasses, 1.0 enables); a NaN keeps the previous request.
  if (port && !std::isnan(*port))
    mBypassRequested = *port < 0.5f;
  else if (!port)
    mBypassRequested = false; // an unconnected switch stays at its default: enabled
  return mBypassRequested;
}

void IPlugLV2::Run(uint32_t nFrames)
{
  // mControls stays empty until Instantiate has succeeded.
  if (mControls.empty())
    return;                            // not instantiated
  ScopedFlushDenormals flushDenormals; // over the whole call: crossfades and float conversions too
  ApplyControlPorts();
  const bool bypassRequested = BypassRequested();
  // The crossfade is updated once per Run, before any span is rendered.
  mCrossfade.FollowRequest(*this, *this, bypassRequested);
  uint32_t done = 0;
  if (mEventsIn && mTransportURIDs.mSequence && mEventsIn->atom.type == mTransportURIDs.mSequence)
  {
    // Event times are frames (the host's default unit); they are taken in order, clamped to the block.
    const bool frameTimes = mEventsIn->body.unit == 0 || mEventsIn->body.unit == mTransportURIDs.mFrameUnit;
    LV2_ATOM_SEQUENCE_FOREACH(mEventsIn, event)
    {
      bool rolling = false;
      if (!ReadTransport(event->body, rolling))
        continue;
      // Only a stop-to-rolling edge splits the block; mRolling persists across Run calls, so a
      // host that reports rolling every block triggers one start.
      const bool starts = rolling && !mRolling;
      mRolling = rolling;
      if (!starts)
        continue;
      const int64_t at = frameTimes ? event->time.frames : 0;
      // Clamped to [done, nFrames], so splits never move backward: with done = 128, an event at
      // frame 64 gives frame 128 and an empty span.
      const uint32_t frame = static_cast<uint32_t>(std::clamp<int64_t>(at, done, nFrames));
      // Audio before the start renders with the old state; OnTransportStart then resets it for the
      // rest of the block.
      RenderSpan(done, frame, bypassRequested);
      done = frame;
      OnTransportStart();
    }
  }
  // Renders what is left after the last transport start, or the whole block when there was none.
  RenderSpan(done, nFrames, bypassRequested);
  // Feedback is written after rendering, so it carries what this block's senders pushed.
  WriteFeedback();
}

void IPlugLV2::WriteFeedback()
{
  mFeedbackWriter.Begin(mFeedbackOut, mFeedbackURIDs);
  uint8_t* record = mFeedbackRecord.data();
  for (int i = 0; i < NFeedbackSenders(); ++i)
  {
    ISenderRecords& sender = *FeedbackSender(i);
    const auto size = static_cast<uint32_t>(sender.RecordSize());
    // Drained whatever fits: a record that stays would only be older at the next block.
    while (size <= mFeedbackRecord.size() && sender.PopRecord(record))
      mFeedbackWriter.Append(0, i, record, size);
  }
}

bool IPlugLV2::ReadTransport(const LV2_Atom& body, bool& rolling) const
{
  const LV2_URID objectTypes[] = {mTransportURIDs.mObject, mTransportURIDs.mBlank};
  // Object and Blank atoms are both accepted, but only when large enough to hold an object body.
  if (std::find(std::begin(objectTypes), std::end(objectTypes), body.type) == std::end(objectTypes) ||
      body.size < sizeof(LV2_Atom_Object_Body))
    return false;
  const auto& object = reinterpret_cast<const LV2_Atom_Object&>(body);
  if (object.body.otype != mTransportURIDs.mPosition)
    return false;
  const LV2_Atom* speed = nullptr;
  lv2_atom_object_get(&object, mTransportURIDs.mSpeed, &speed, 0);
  if (!speed)
    return false;
  double value = 0.0;
  // Each of the four numeric types is read only when the atom is large enough for it.
  if (speed->type == mTransportURIDs.mFloat && speed->size >= sizeof(float))
    value = reinterpret_cast<const LV2_Atom_Float*>(speed)->body;
  else if (speed->type == mTransportURIDs.mDouble && speed->size >= sizeof(double))
    value = reinterpret_cast<const LV2_Atom_Double*>(speed)->body;
  else if (speed->type == mTransportURIDs.mInt && speed->size >= sizeof(int32_t))
    value = reinterpret_cast<const LV2_Atom_Int*>(speed)->body;
  else if (speed->type == mTransportURIDs.mLong && speed->size >= sizeof(int64_t))
    value = static_cast<double>(reinterpret_cast<const LV2_Atom_Long*>(speed)->body);
  else
    return false;
  if (std::isnan(value))
    return false;
  // Any non-zero speed counts as rolling, including a negative one.
  rolling = value != 0.0;
  return true;
}

void IPlugLV2::RenderSpan(uint32_t from, uint32_t to, bool bypassRequested)
{
  // Blocks longer than the buffers go through in pieces; nothing is resized here.
  for (uint32_t offset = from; offset < to;)
  {
    // A span is cut into pieces of at most BlockSize(): 1000 frames with a block size of 256 go as
    // 256, 256, 256 and 232.
    const int n = static_cast<int>(std::min<uint32_t>(to - offset, static_cast<uint32_t>(BlockSize())));
    RenderPiece(offset, n, bypassRequested);
    offset += static_cast<uint32_t>(n);
  }
}

void IPlugLV2::RenderPiece(uint32_t offset, int nFrames, bool bypassRequested)
{
  for (size_t ch = 0; ch < mAudioIn.size(); ++ch)
  {
    // The host pointers are moved forward to this piece; unconnected ports stay null, which
    // BindHostBuffers reads as silence.
    mPieceIn[ch] = mAudioIn[ch] ? mAudioIn[ch] + offset : nullptr;
    mPieceOut[ch] = mAudioOut[ch] ? mAudioOut[ch] + offset : nullptr;
  }
  const int nChannels = mPorts.mNChannels;
  // Inputs are read into the frame's own buffers now, so an output may share an input's buffer.
  BindHostBuffers(kInput, 0, nChannels, mPieceIn.data(), nFrames);
  BindHostBuffers(kOutput, 0, nChannels, mPieceOut.data(), nFrames);

  const bool rendersOwnBypass = HandlesBypassItself();
  // A crossfade in progress takes precedence over both the bypassed path and the normal path.
  if (mCrossfade.IsActive())
  {
    mCrossfade.Render(*this, bypassRequested, nFrames);
  }
  else if (bypassRequested && !rendersOwnBypass)
  {
    // The bypassed path still gives OnBypassedRender the inputs, then writes the dry signal to the
    // host buffers.
    SetBypassed(true);
    OnBypassedRender(SampleData(kInput), nFrames);
    BypassCopy<float>(nFrames);
  }
  else
  {
    // Leaving bypass without a crossfade just clears the flag before rendering normally.
    if (IsBypassed() && !rendersOwnBypass)
      SetBypassed(false);
    RunRenderBlock<float>(nFrames);
    BypassCopy<double>(nFrames); // keeps the dry delay line fed; its output is not delivered
  }
}

LV2_State_Status IPlugLV2::SaveLV2State(LV2_State_Store_Function store, LV2_State_Handle handle)
{
  // Needs the host's store function and both mapped URIDs.
  if (!store || !mStateKey || !mChunkType)
    return LV2_STATE_ERR_NO_FEATURE;
  IByteChunk chunk;
  if (!SaveState(chunk))
    return LV2_STATE_ERR_UNKNOWN;
  // The chunk is stored as plain, portable data under the single state key.
  return store(handle, mStateKey, chunk.GetData(), static_cast<size_t>(chunk.Size()), mChunkType,
               LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status IPlugLV2::RestoreLV2State(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
  if (!retrieve || !mStateKey || !mChunkType)
    return LV2_STATE_ERR_NO_FEATURE;
  size_t size = 0;
  uint32_t type = 0;
  uint32_t flags = 0;
  const void* data = retrieve(handle, mStateKey, &size, &type, &flags);
  if (!data)
    return LV2_STATE_ERR_NO_PROPERTY;
  // Data stored under the key with any type other than the chunk type is refused.
  if (type != mChunkType)
    return LV2_STATE_ERR_BAD_TYPE;
  IByteChunk chunk;
  // Sizes above INT_MAX are cut to fit the chunk's int length.
  chunk.PutBytes(data, static_cast<int>(std::min<size_t>(size, std::numeric_limits<int>::max())));
  LoadState(chunk, 0);
  // Called after LoadState whatever it returned, so the plug-in reacts to whatever part of the
  // state was read.
  OnStateRestored();
  return LV2_STATE_SUCCESS;
}

bool IPlugLV2::EmitMidiEvent(const IMidiEvent&)
{
  return true;
}

void IPlugLV2::HostBeginGesture(int paramIdx)
{
  // Gestures reach the UI host only when it is set and the index names a parameter; the port
  // number passed is the parameter index.
  if (mUIHost && paramIdx >= 0 && paramIdx < NParams())
    mUIHost->Touch(static_cast<uint32_t>(paramIdx), true);
}

void IPlugLV2::HostEndGesture(int paramIdx)
{
  if (mUIHost && paramIdx >= 0 && paramIdx < NParams())
    mUIHost->Touch(static_cast<uint32_t>(paramIdx), false);
}

void IPlugLV2::HostSetParamNormalized(int paramIdx, double normalizedValue)
{
  // The normalized value is turned into the parameter's own units and written as a float to the
  // port with the same index.
  if (mUIHost && paramIdx >= 0 && paramIdx < NParams())
    mUIHost->WritePort(static_cast<uint32_t>(paramIdx),
                       static_cast<float>(GetParam(paramIdx)->FromUnit(normalizedValue)));
}

bool IPlugLV2::ResizeEditorWindow(int width, int height)
{
  // Returns false when there is no UI host.
  return mUIHost && mUIHost->Resize(width, height);
}
} // namespace iplug
