/*
 * Runs an IParam-based plug-in inside an AAX host. EffectInit builds one AAX parameter per IParam
 * with identifiers "1" to "N", plus a master bypass. Host automation comes back through
 * UpdateParameterNormalizedValue, and plug-in edits go out through ParamID. State chunks are
 * SaveState/LoadState bytes under the plug-in's unique ID. RenderAudio runs once per host block on
 * the audio thread: it takes MIDI and transport, binds the host buffers, chooses between bypass,
 * crossfade or normal processing, writes the meters and flushes the MIDI output queue that
 * EmitMidiEvent fills. The editor's view interface is either the UI's own or a fallback owned here
 * while the editor is open.
 */
#include "IPlug/AAX/IPlugAAX.h"

#include "IPlug/HostIdentification.h"
#include "IPlug/HostParamChange.h"
#include "IPlug/ScopedFlushDenormals.h"

#include "aax/AAX_CParameter.h"
#include "aax/AAX_Guard.h"
#include "aax/AAX_IController.h"
#include "aax/AAX_IMIDINode.h"
#include "aax/AAX_ITransport.h"
#include "aax/AAX_IViewContainer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace iplug
{
namespace
{
// Host tick positions are divided by this to give quarter notes: 1,920,000 ticks is 2.0.
constexpr double kTicksPerQuarterNote = 960000.0;

// The identifier read as a whole decimal number; 0 when it is none.
int ParamNumber(AAX_CParamID id)
{
  // A null or empty identifier, such as the master bypass's when it is empty, maps to no IParam.
  if (!id || !*id)
    return 0;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(id, &end, 10);
  // The whole text must be digits within 1 to 1000000: "12" gives 12, while "12a", "0" and "-3"
  // give 0.
  if (*end != 0 || errno == ERANGE || n < 1 || n > 1000000)
    return 0;
  return static_cast<int>(n);
}

// The chunk record's data as the bytes that really lie inside the record.
IByteChunk ChunkFromRecord(const AAX_SPlugInChunk* record, uint32_t recordBytes)
{
  IByteChunk chunk;
  // A record no larger than its header carries no data bytes.
  if (!record || recordBytes <= kAAX_ChunkHeaderSize)
    return chunk;
  const uint32_t available = recordBytes - static_cast<uint32_t>(kAAX_ChunkHeaderSize);
  // Copies the smaller of the declared size and the bytes present. With header + 100 bytes given
  // and fSize 150, only 100 are read; an fSize of 0 or less gives an empty chunk.
  const uint32_t size = record->fSize > 0 ? std::min(static_cast<uint32_t>(record->fSize), available) : 0;
  chunk.PutBytes(record->fData, static_cast<int>(std::min<uint32_t>(size, 0x7FFFFFFF)));
  return chunk;
}
} // namespace

IPlugAAX::IPlugAAX(const PluginSetupRecord& config) : IPlugAPIBase(config, kAPIAAX), IPlugProcessor(config)
{
  // The output queue starts with one step of slots; EmitMidiEvent grows it in further steps.
  mMidiOut.resize(kMidiOutQueueStep);
  for (ERoute dir : {kInput, kOutput})
    MarkChannelsConnected(dir, 0, NChannels(dir), true);
  // The buffers start sized for 512 frames; RenderAudio enlarges them when a host block is longer.
  ResizeBlockBuffers(512);
  CreateDryDelayLine();
  mCrossfade.Resize(NChannels(kOutput), 512);
}

IPlugAAX::~IPlugAAX()
{
  DestroyTimer();
}

// Effect initialisation ----------------------------------------------------------------------

AAX_Result IPlugAAX::EffectInit()
{
  // A host name set earlier is kept.
  if (GetHost() == kHostUninit)
    SetHost("ProTools", 0);
  // Parameters are created before the first reset, so OnProcessReset runs with the AAX parameters
  // in place.
  CreateParameters();
  double sampleRate = 0.0;
  // The sample rate is applied only when the controller reports a positive one; otherwise the
  // configured rate stays.
  if (Controller() && Controller()->GetSampleRate(&sampleRate) == AAX_SUCCESS && sampleRate > 0.0)
    SetSampleRate(sampleRate);
  OnProcessReset();
  // This is a host thread, not necessarily the UI thread: the timer is made when the editor opens.
  TieEditorTimerToEditor();
  return AAX_SUCCESS;
}

void IPlugAAX::CreateParameters()
{
  // Clears any earlier set, so a repeated call rebuilds everything. mBypassParameter is nulled at
  // once because it points into the parameters just removed.
  mParameterManager.RemoveAllParameters();
  mBypassParameter = nullptr;

  AAX_CString bypassID;
  GetMasterBypassParameter(&bypassID);
  auto bypass =
      std::make_unique<AAX_CParameter<bool>>(bypassID.Get(), "Master Bypass", false, AAX_CBinaryTaperDelegate<bool>(),
                                             AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true);
  bypass->SetNumberOfSteps(2);
  bypass->SetType(AAX_eParameterType_Discrete);
  mBypassParameter = bypass.get();
  // The manager takes ownership through the raw pointer; mBypassParameter only observes it.
  mParameterManager.AddParameter(bypass.release());

  mParamIDs.clear();
  for (int i = 0; i < NParams(); ++i)
  {
    const IParam& param = *GetParam(i);
    char id[16];
    std::snprintf(id, sizeof id, "%i", i + 1);
    // Every IParam gets an identifier, even when no AAX parameter is made for it, so mParamIDs[i]
    // always belongs to IParam i.
    mParamIDs.emplace_back(id);
    const bool automatable = param.CanAutomate();
    std::unique_ptr<AAX_IParameter> created;
    switch (param.Type())
    {
    case IParam::kTypeBool:
    case IParam::kTypeEnum:
    {
      std::map<int, std::string> texts;
      for (int t = 0; t < param.DisplayTextCount(); ++t)
      {
        double value = 0.0;
        const char* text = param.DisplayTextAt(t, &value);
        // Texts are keyed by their value truncated to int. With two texts at 1.0, only the first
        // is shown.
        texts.emplace(static_cast<int>(value), text ? text : ""); // the first text for a value wins
      }
      created = std::make_unique<AAX_CParameter<int>>(
          id, param.Name(), static_cast<int>(param.Default()),
          AAX_CLinearTaperDelegate<int, 1>(static_cast<int>(param.Min()), static_cast<int>(param.Max())),
          AAX_CStringDisplayDelegate<int>(texts), automatable);
      // One step per display text, so a four-entry enum moves in four discrete steps.
      created->SetNumberOfSteps(static_cast<uint32_t>(param.DisplayTextCount()));
      created->SetType(AAX_eParameterType_Discrete);
      break;
    }
    case IParam::kTypeInt:
      created = std::make_unique<AAX_CParameter<int>>(
          id, param.Name(), static_cast<int>(param.Default()),
          AAX_CLinearTaperDelegate<int, 1>(static_cast<int>(param.Min()), static_cast<int>(param.Max())),
          AAX_CUnitDisplayDelegateDecorator<int>(AAX_CNumberDisplayDelegate<int, 0, 0>(), param.Label()), automatable);
      created->SetNumberOfSteps(128);
      created->SetType(AAX_eParameterType_Continuous);
      break;
    case IParam::kTypeDouble:
      created = std::make_unique<AAX_CParameter<double>>(
          id, param.Name(), param.Default(), AAX_CIPlugTaperDelegate<double>(param),
          AAX_CUnitDisplayDelegateDecorator<double>(AAX_CNumberDisplayDelegate<double, 2, 0>(), param.Label()),
          automatable);
      created->SetNumberOfSteps(128);
      created->SetType(AAX_eParameterType_Continuous);
      break;
    default:
      break; // no AAX parameter for any other type
    }
    if (created)
      mParameterManager.AddParameter(created.release());
  }
}

AAX_Result IPlugAAX::Uninitialize()
{
  // The editor timer stops before the SDK's teardown.
  DestroyTimer();
  mBypassParameter = nullptr;
  // Both pointers are nulled so that RenderAudio's bypass check and FillTransportState see them
  // gone.
  mTransport = nullptr;
  return AAX_CIPlugParameters::Uninitialize();
}

// Host -> plug-in -----------------------------------------------------------------------------

AAX_Result IPlugAAX::NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size)
{
  return AAX_Guard(
      [&]
      {
        switch (type)
        {
        case AAX_eNotificationEvent_EnteringOfflineMode:
          // Offline mode is switched before the SDK's own handling runs.
          SetRenderingOffline(true);
          break;
        case AAX_eNotificationEvent_ExitingOfflineMode:
          SetRenderingOffline(false);
          break;
        case AAX_eNotificationEvent_TrackNameChanged:
          if (data)
          {
            const char* text = static_cast<const char*>(data);
            std::lock_guard<std::mutex> lock(mTrackNameLock);
            // The text is measured only within size bytes, so a name without a terminator is still
            // bounded.
            mTrackName.assign(text, strnlen(text, size));
          }
          break;
        default:
          break;
        }
        return AAX_CIPlugParameters::NotificationReceived(type, data, size);
      });
}

AAX_Result IPlugAAX::UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue)
{
  return AAX_Guard(
      [&]
      {
        AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
        if (!parameter)
          return static_cast<AAX_Result>(AAX_ERROR_INVALID_PARAMETER_ID);
        // The AAX parameter takes the value first; only identifiers that parse to an existing
        // IParam also change the plug-in.
        parameter->UpdateNormalizedValue(normalizedValue);
        const int n = ParamNumber(id);
        if (n >= 1 && n <= NParams())
          ApplyHostParamChange(*this, n - 1, normalizedValue);
        // Marks the identifier dirty so its packet is posted again, and returns that result.
        const AAX_Result result = mPacketDispatcher.SetDirty(id);
        CountPlugInChange();
        return result;
      });
}

AAX_Result IPlugAAX::GenerateCoefficients()
{
  return AAX_Guard(
      [&]
      {
        AAX_Result result = AAX_CIPlugParameters::GenerateCoefficients();
        // Every coefficient update posts a new, increasing 8-byte number to the state-number port.
        const uint64_t stateNumber = ++mStateCounter;
        if (Controller())
          result |= Controller()->PostPacket(kAAXFieldStateNumber, &stateNumber, sizeof stateNumber);
        return result;
      });
}

AAX_Result IPlugAAX::TimerWakeup()
{
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const
{
  if (!chunkID)
    return AAX_ERROR_NULL_OBJECT;
  // Only index 0 exists: the plug-in has exactly one chunk, named by its unique ID.
  if (index != 0)
  {
    *chunkID = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *chunkID = static_cast<AAX_CTypeID>(GetUniqueID());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const
{
  return AAX_Guard(
      [&]
      {
        if (!size)
          return static_cast<AAX_Result>(AAX_ERROR_NULL_OBJECT);
        if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
        {
          *size = 0;
          return static_cast<AAX_Result>(AAX_ERROR_INVALID_CHUNK_ID);
        }
        IByteChunk chunk;
        // The size is of a fresh SaveState, so the host's buffer fits what GetChunk will write if
        // the state has not changed in between.
        if (SaveState(chunk))
          *size = static_cast<uint32_t>(chunk.Size());
        return static_cast<AAX_Result>(AAX_SUCCESS);
      });
}

AAX_Result IPlugAAX::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* record, uint32_t recordBytes) const
{
  return AAX_Guard(
      [&]
      {
        IByteChunk chunk;
        // The chunk ID is checked and the state is saved before the record is touched. A failed
        // SaveState is reported as an invalid ID.
        if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()) || !SaveState(chunk))
          return static_cast<AAX_Result>(AAX_ERROR_INVALID_CHUNK_ID);
        if (!record)
          return static_cast<AAX_Result>(AAX_ERROR_NULL_OBJECT);
        // The record must hold the header plus every state byte; the data is never cut short.
        if (recordBytes < kAAX_ChunkHeaderSize + static_cast<uint32_t>(chunk.Size()))
          return static_cast<AAX_Result>(AAX_ERROR_INCORRECT_CHUNK_SIZE);
        record->fSize = chunk.Size();
        if (chunk.Size() > 0)
          std::memcpy(record->fData, chunk.GetData(), static_cast<size_t>(chunk.Size()));
        return static_cast<AAX_Result>(AAX_SUCCESS);
      });
}

AAX_Result IPlugAAX::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* record, uint32_t recordBytes)
{
  return AAX_Guard(
      [&]
      {
        if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
          return static_cast<AAX_Result>(AAX_ERROR_INVALID_CHUNK_ID);
        if (!record)
          return static_cast<AAX_Result>(AAX_ERROR_NULL_OBJECT);
        const IByteChunk chunk = ChunkFromRecord(record, recordBytes);
        // A truncated record loads only the bytes present; see ChunkFromRecord.
        LoadState(chunk, 0);
        for (int i = 0; i < NParams() && i < static_cast<int>(mParamIDs.size()); ++i)
          SetParameterNormalizedValue(mParamIDs[static_cast<size_t>(i)].c_str(), GetParam(i)->NormalisedValue());
        OnStateRestored();
        CountPlugInChange();
        return static_cast<AAX_Result>(AAX_SUCCESS);
      });
}

AAX_Result IPlugAAX::CompareActiveChunk(const AAX_SPlugInChunk* record, uint32_t recordBytes,
                                        AAX_CBoolean* isEqual) const
{
  return AAX_Guard(
      [&]
      {
        if (!isEqual)
          return static_cast<AAX_Result>(AAX_ERROR_NULL_OBJECT);
        *isEqual = 1;
        if (!record || recordBytes < kAAX_ChunkHeaderSize)
          return static_cast<AAX_Result>(record ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT);
        if (record->fChunkID == static_cast<AAX_CTypeID>(GetUniqueID()))
          *isEqual = StateEquals(ChunkFromRecord(record, recordBytes), 0) ? 1 : 0;
        return static_cast<AAX_Result>(AAX_SUCCESS);
      });
}

// Render ----------------------------------------------------------------------------------------

double IPlugAAX::HostPeak(float* const* buffers, int nChannels, int nFrames, ERoute dir) const
{
  double peak = 0.0;
  if (!buffers)
    return peak;
  for (int ch = 0; ch < nChannels; ++ch)
  {
    // Missing or disconnected channels are skipped; with none left, the peak is 0.
    if (!buffers[ch] || !IsChannelConnected(dir, ch))
      continue;
    // In single precision (exact for a maximum of magnitudes), which the compiler vectorises.
    const float* samples = buffers[ch];
    float channelPeak = 0.f;
    for (int i = 0; i < nFrames; ++i)
    {
      const float magnitude = std::fabs(samples[i]);
      // The peak is the largest absolute sample: samples 0.2, -0.7 and 0.5 give 0.7.
      channelPeak = magnitude > channelPeak ? magnitude : channelPeak;
    }
    peak = std::max(peak, static_cast<double>(channelPeak));
  }
  return peak;
}

void IPlugAAX::FillTransportState()
{
  TransportState& ts = MutableTransport();
  // Reset first, so any query that fails, or a missing transport, leaves the default values in
  // place.
  ts = TransportState{};
  if (!mTransport)
    return;
  double tempo = 0.0;
  if (mTransport->GetCurrentTempo(&tempo) == AAX_SUCCESS)
    ts.mTempo = tempo;
  bool playing = false;
  if (mTransport->IsTransportPlaying(&playing) == AAX_SUCCESS)
    ts.mTransportIsRunning = playing;
  int32_t numerator = 0, denominator = 0;
  if (mTransport->GetCurrentMeter(&numerator, &denominator) == AAX_SUCCESS)
  {
    ts.mNumerator = numerator;
    ts.mDenominator = denominator;
  }
  int64_t sampleLocation = 0;
  if (mTransport->GetCurrentNativeSampleLocation(&sampleLocation) == AAX_SUCCESS)
    ts.mSamplePos = static_cast<double>(sampleLocation);
  int64_t ticks = 0;
  if (mTransport->GetCurrentTickPosition(&ticks) == AAX_SUCCESS)
    ts.mPPQPos = std::max(0.0, static_cast<double>(ticks) / kTicksPerQuarterNote);
  bool looping = false;
  int64_t loopStart = 0, loopEnd = 0;
  if (mTransport->GetCurrentLoopPosition(&looping, &loopStart, &loopEnd) == AAX_SUCCESS)
  {
    ts.mTransportLoopEnabled = looping;
    ts.mCycleStart = static_cast<double>(loopStart) / kTicksPerQuarterNote;
    ts.mCycleEnd = static_cast<double>(loopEnd) / kTicksPerQuarterNote;
  }
}

void IPlugAAX::DeliverEditorMidi()
{
  IMidiEvent msg;
  // Drains all MIDI queued by the editor into the plug-in before the block is processed.
  while (PopMidiFromEditor(msg))
    OnMidiEvent(msg);
}

void IPlugAAX::SendMidiOut(AAX_SIPlugRenderInfo& info)
{
  AAX_IMIDINode* node = info.mOutputNode;
  // Sends the waiting entries in queue order, which is offset order, then empties the queue for
  // the next block.
  for (int i = mMidiOutRead; i < mMidiOutCount; ++i)
  {
    const IMidiEvent& msg = mMidiOut[static_cast<size_t>(i)];
    AAX_CMidiPacket packet;
    // Negative offsets are sent as 0.
    packet.mTimestamp = static_cast<uint32_t>(std::max(msg.mOffset, 0));
    packet.mLength = 3;
    packet.mData[0] = msg.mStatus;
    packet.mData[1] = msg.mData1;
    packet.mData[2] = msg.mData2;
    packet.mIsImmediate = 1;
    node->PostMIDIPacket(&packet);
  }
  mMidiOutRead = 0;
  mMidiOutCount = 0;
  ISysEx sysEx;
  while (PopSysExFromEditor(sysEx))
  {
    // SysEx goes out in packets of up to 4 bytes: a 10-byte message becomes packets of 4, 4 and 2
    // bytes, all with the message's offset.
    for (int pos = 0; pos < sysEx.mSize; pos += 4)
    {
      AAX_CMidiPacket packet;
      packet.mTimestamp = static_cast<uint32_t>(std::max(sysEx.mOffset, 0));
      packet.mLength = static_cast<uint32_t>(std::min(4, sysEx.mSize - pos));
      std::memcpy(packet.mData, sysEx.mData + pos, packet.mLength);
      packet.mIsImmediate = 1;
      node->PostMIDIPacket(&packet);
    }
  }
}

void IPlugAAX::RenderAudio(AAX_SIPlugRenderInfo* info, const AAX_SIPlugParamValue*, int32_t)
{
  // A missing sample count, or a block of zero samples, returns before any state is touched.
  if (!info || !info->mNumSamples)
    return;
  // Flush-to-zero stays on for the whole call, so the crossfade and the conversions run with it as
  // well.
  ScopedFlushDenormals flushDenormals; // over the whole call: crossfades and float conversions too
  const bool bypassRequested = mBypassParameter && mBypassParameter->GetValue();

  int32_t inFormat = AAX_eStemFormat_None, outFormat = AAX_eStemFormat_None;
  if (Controller())
  {
    Controller()->GetInputStemFormat(&inFormat);
    Controller()->GetOutputStemFormat(&outFormat);
  }
  // Channel counts come from the controller's stem formats. A missing buffer array counts as 0
  // channels.
  const int hostInputs = info->mAudioInputs ? AAX_STEM_FORMAT_CHANNEL_COUNT(inFormat) : 0;
  const int hostOutputs = info->mAudioOutputs ? AAX_STEM_FORMAT_CHANNEL_COUNT(outFormat) : 0;

  if (DoesMidiIn() && info->mInputNode)
  {
    const AAX_CMidiStream* stream = info->mInputNode->GetNodeBuffer();
    for (uint32_t i = 0; stream && stream->mBuffer && i < stream->mBufferSize; ++i)
    {
      const AAX_CMidiPacket& packet = stream->mBuffer[i];
      IMidiEvent msg;
      msg.mOffset = static_cast<int>(packet.mTimestamp);
      msg.mStatus = packet.mData[0];
      msg.mData1 = packet.mData[1];
      msg.mData2 = packet.mData[2];
      OnMidiEvent(msg);
      // Each incoming event reaches the processor and is also queued for the editor.
      QueueMidiForEditor(msg);
    }
  }

  // Refreshed on every block; a block without a transport node leaves FillTransportState with the
  // defaults.
  mTransport = info->mTransportNode ? info->mTransportNode->GetTransport() : nullptr;

  const int nFrames = std::max(0, static_cast<int>(*info->mNumSamples));
  // Buffers only ever grow. A longer block resizes them and the crossfade, then resets processing.
  if (nFrames > BlockSize())
  {
    ResizeBlockBuffers(nFrames);
    mCrossfade.Resize(NChannels(kOutput), nFrames);
    OnProcessReset();
  }

  if (!IsInstrument())
  {
    MarkChannelsConnected(kInput, 0, hostInputs, true);
    // Plug-in inputs beyond the host's channel count are marked disconnected.
    MarkChannelsConnected(kInput, hostInputs, NChannels(kInput) - hostInputs, false);
    // Field 26 exists only in contexts of components that declared a side chain.
    const bool sideChainDeclared = LargestBusCount(kInput) > 1;
    // The side-chain field is read only when the plug-in declared more than one input bus. A
    // non-zero value is an index into the host's input buffers.
    const int sideChainIdx = sideChainDeclared && info->mSideChainP ? *info->mSideChainP : 0;
    if (sideChainIdx != 0)
    {
      // The side chain takes one plug-in input channel, directly after the host's main inputs.
      MarkChannelsConnected(kInput, hostInputs, 1, true);
      BindHostBuffers(kInput, 0, hostInputs, info->mAudioInputs, nFrames);
      BindHostBuffers(kInput, hostInputs, 1, info->mAudioInputs + sideChainIdx, nFrames);
    }
    else
    {
      BindHostBuffers(kInput, 0, hostInputs, info->mAudioInputs, nFrames);
    }
  }

  MarkChannelsConnected(kOutput, 0, NChannels(kOutput), true);
  if (LargestBusCount(kOutput) <= 1)
    MarkChannelsConnected(kOutput, hostOutputs, NChannels(kOutput) - hostOutputs, false);
  BindHostBuffers(kOutput, 0, hostOutputs, info->mAudioOutputs, nFrames);

  // The crossfade decides from the bypass request whether a transition starts; while it is active,
  // the crossfade renders the block.
  mCrossfade.FollowRequest(*this, *this, bypassRequested);

  const bool rendersOwnBypass = HandlesBypassItself();
  if (!mCrossfade.IsActive())
  {
    // A plug-in that renders its own bypass always goes through normal processing and sees the
    // bypass request there.
    if (bypassRequested && !rendersOwnBypass)
    {
      SetBypassed(true);
      // Input is measured from the host buffers before anything is written.
      mInputPeak = HostPeak(info->mAudioInputs, hostInputs, nFrames, kInput);
      OnBypassedRender(SampleData(kInput), nFrames);
      BypassCopy<float>(nFrames);
    }
    else
    {
      if (IsBypassed() && !rendersOwnBypass)
        SetBypassed(false);
      FillTransportState();
      DeliverEditorMidi();
      mInputPeak = HostPeak(info->mAudioInputs, hostInputs, nFrames, kInput);
      RunRenderBlock<float>(nFrames);
      BypassCopy<double>(nFrames);
    }
  }
  else
  {
    FillTransportState();
    DeliverEditorMidi();
    mInputPeak = HostPeak(info->mAudioInputs, hostInputs, nFrames, kInput);
    // During a transition, the transport and editor MIDI are prepared exactly as in normal
    // processing.
    mCrossfade.Render(*this, bypassRequested, nFrames);
  }

  mOutputPeak = HostPeak(info->mAudioOutputs, hostOutputs, nFrames, kOutput);
  if (info->mMeters)
  {
    if (float* tap = info->mMeters[0])
      *tap = static_cast<float>(std::max(mInputPeak, static_cast<double>(*tap)));
    if (float* tap = info->mMeters[1])
      *tap = static_cast<float>(std::max(mOutputPeak, static_cast<double>(*tap)));
  }

  if (DoesMidiOut() && info->mOutputNode)
    SendMidiOut(*info);
}

// Plug-in -> host ---------------------------------------------------------------------------------

const char* IPlugAAX::ParamID(int paramIdx) const
{
  // An out-of-range index gives "", so the calls below pass the empty identifier on to the host.
  if (paramIdx < 0 || paramIdx >= static_cast<int>(mParamIDs.size()))
    return "";
  return mParamIDs[static_cast<size_t>(paramIdx)].c_str();
}

void IPlugAAX::HostBeginGesture(int paramIdx)
{
  TouchParameter(ParamID(paramIdx));
}

void IPlugAAX::HostEndGesture(int paramIdx)
{
  ReleaseParameter(ParamID(paramIdx));
}

void IPlugAAX::HostSetParamNormalized(int paramIdx, double normalizedValue)
{
  SetParameterNormalizedValue(ParamID(paramIdx), normalizedValue);
}

bool IPlugAAX::ResizeEditorWindow(int width, int height)
{
  if (!HasUI())
    return true;
  IPlugAAXView_Interface* view = GetAAXViewInterface();
  // The host is asked only when the size really changes and a container is attached. The size is
  // recorded and true returned in every case.
  if (view && (width != EditorWidth() || height != EditorHeight()) && view->GetViewContainer())
  {
    AAX_Point size;
    size.vert = static_cast<float>(height);
    size.horz = static_cast<float>(width);
    view->GetViewContainer()->SetViewSize(size);
  }
  SetEditorSize(width, height);
  return true;
}

void IPlugAAX::ChangeLatency(int samples)
{
  // The host is told before the base class records the new latency.
  if (Controller())
    Controller()->SetSignalLatency(samples);
  IPlugProcessor::ChangeLatency(samples);
}

bool IPlugAAX::EmitMidiEvent(const IMidiEvent& msg)
{
  // When the queue is full, it first compacts by moving waiting entries to the front. Only when
  // nothing was consumed does it grow to the next multiple of kMidiOutQueueStep, for example from
  // 512 to 1024 slots.
  if (mMidiOutCount >= static_cast<int>(mMidiOut.size()))
  {
    if (mMidiOutRead > 0)
    {
      std::move(mMidiOut.begin() + mMidiOutRead, mMidiOut.begin() + mMidiOutCount, mMidiOut.begin());
      mMidiOutCount -= mMidiOutRead;
      mMidiOutRead = 0;
    }
    else
    {
      try
      {
        const size_t grown = (mMidiOut.size() / kMidiOutQueueStep + 1) * kMidiOutQueueStep;
        mMidiOut.resize(grown);
      }
      catch (...)
      {
        // A failed allocation drops the event but still reports true.
        return true; // the event is dropped
      }
    }
  }
  // After the last entry whose offset is not greater: equal offsets keep their arrival order.
  auto begin = mMidiOut.begin() + mMidiOutRead;
  auto end = mMidiOut.begin() + mMidiOutCount;
  // With waiting offsets 0, 10, 10 and 20, a new event at 10 goes after both 10s.
  auto at = std::upper_bound(begin, end, msg.mOffset,
                             [](int offset, const IMidiEvent& entry) { return offset < entry.mOffset; });
  // Room exists because the block above guarantees mMidiOutCount is below the queue size.
  std::move_backward(at, end, end + 1);
  *at = msg;
  ++mMidiOutCount;
  return true;
}

void IPlugAAX::CopyTrackName(char* out, int outSize)
{
  if (!out || outSize <= 0)
    return;
  std::lock_guard<std::mutex> lock(mTrackNameLock);
  // The name is cut to fit: "Vocals" with outSize 4 gives "Voc" and a terminator.
  const size_t n = std::min(mTrackName.size(), static_cast<size_t>(outSize - 1));
  std::memcpy(out, mTrackName.data(), n);
  out[n] = 0;
}

// Editor --------------------------------------------------------------------------------------------

IPlugAAXView_Interface* IPlugAAX::GetAAXViewInterface()
{
  // The UI's own interface comes first; the fallback is used only when the UI has none.
  if (IPlugAAXView_Interface* editor = GetUIViewInterface())
    return editor;
  return mViewInterface.get();
}

void IPlugAAX::OnAAXEditorOpened(AAX_IViewContainer* container)
{
  if (!GetAAXViewInterface()) // an editor that is no graphics context
    mViewInterface = std::make_unique<IPlugAAXView_Interface>();
  GetAAXViewInterface()->SetViewContainer(container);
}

void IPlugAAX::OnAAXEditorClosing()
{
  if (IPlugAAXView_Interface* view = GetAAXViewInterface())
    view->SetViewContainer(nullptr);
  mViewInterface.reset();
}
} // namespace iplug
