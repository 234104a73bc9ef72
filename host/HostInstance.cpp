/*
 * Implements the host side of one plug-in instance. The transport and MIDI node answer the plug-in
 * from plain fields. HostInstance builds a context of one pointer per declared field index at
 * construction, and Create then makes the parameters object, initialises it and resets the private
 * data fields. Render fills the audio pointers, runs the component's process procedure and
 * advances the clock and transport position. Controller calls report the fixed format, record
 * latency and copy data-in packets into context storage, while automation calls append events
 * under a mutex.
 */
#include "HostInstance.h"

#include "AAXPluginLibrary.h"
#include "aax/AAX_IEffectParameters.h"

#include <algorithm>
#include <cstring>

namespace orvane::aaxhost
{
// Each transport getter returns AAX_ERROR_NULL_OBJECT when an out-pointer is null, else copies its
// field.
AAX_Result HostTransport::GetCurrentTempo(double* bpm) const
{
  if (!bpm)
    return AAX_ERROR_NULL_OBJECT;
  *bpm = mTempo;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::IsTransportPlaying(bool* isPlaying) const
{
  if (!isPlaying)
    return AAX_ERROR_NULL_OBJECT;
  *isPlaying = mPlaying;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentMeter(int32_t* numerator, int32_t* denominator) const
{
  if (!numerator || !denominator)
    return AAX_ERROR_NULL_OBJECT;
  *numerator = mNumerator;
  *denominator = mDenominator;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentNativeSampleLocation(int64_t* sampleLocation) const
{
  if (!sampleLocation)
    return AAX_ERROR_NULL_OBJECT;
  *sampleLocation = mSampleLocation;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentTickPosition(int64_t* ticks) const
{
  if (!ticks)
    return AAX_ERROR_NULL_OBJECT;
  *ticks = mTicks;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentLoopPosition(bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const
{
  if (!looping || !loopStartTick || !loopEndTick)
    return AAX_ERROR_NULL_OBJECT;
  *looping = mLooping;
  *loopStartTick = mLoopStart;
  *loopEndTick = mLoopEnd;
  return AAX_SUCCESS;
}

AAX_Result HostMIDINode::PostMIDIPacket(AAX_CMidiPacket* packet)
{
  if (!packet)
    return AAX_ERROR_NULL_OBJECT;
  // The packet is copied into mSent; the node's stream buffer is left as it was.
  mSent.push_back(*packet);
  return AAX_SUCCESS;
}

HostInstance::HostInstance(AAX_CreateEffectParametersProc create, const HostComponent& component)
    : mCreate(create), mComponent(component)
{
  // Built here so the context exists before Create, whose ResetFieldData hands the plug-in these
  // slots.
  BuildContext();
}

HostInstance::HostInstance(const AAXPluginLibrary& library, const HostComponent& component)
    : HostInstance(reinterpret_cast<AAX_CreateEffectParametersProc>(
                       library.GetClassFactory(kAAX_ProcPtrID_Create_EffectParameters)),
                   component)
{
}

HostInstance::~HostInstance()
{
  if (mParameters)
  {
    // Uninitialize before delete, only when Create got an object from the factory.
    mParameters->Uninitialize();
    delete mParameters;
  }
}

void HostInstance::BuildContext()
{
  // Starting at -1 gives an empty context when there are no fields; indices no field names stay
  // null.
  AAX_CFieldIndex maxIndex = -1;
  for (const HostField& field : mComponent.Fields())
    maxIndex = std::max(maxIndex, field.mIndex);
  mContext.assign(static_cast<size_t>(maxIndex + 1), nullptr);
  mFieldStorage.reserve(mComponent.Fields().size());
  for (const HostField& field : mComponent.Fields())
  {
    // A duplicated index takes the kind of the last field declared with it.
    void*& slot = mContext[static_cast<size_t>(field.mIndex)];
    if (field.mKind == "audio-in")
      slot = nullptr; // set per block
    else if (field.mKind == "buffer-length")
      slot = &mNumSamples;
    else if (field.mKind == "clock")
      slot = &mClock;
    else if (field.mKind == "midi-node")
    {
      if (field.mMIDINodeType == AAX_eMIDINodeType_Transport)
        slot = static_cast<AAX_IMIDINode*>(&mTransportNode);
      else
      {
        mMIDINodes.push_back(std::make_unique<HostMIDINode>());
        slot = static_cast<AAX_IMIDINode*>(mMIDINodes.back().get());
      }
    }
    else if (field.mKind == "private-data" || field.mKind == "data-in-port")
    {
      // Zeroed 8-byte words rounded up plus one spare: mSize 12 gives (12 + 7) / 8 + 1 = 3 words
      // (24 bytes); mSize 0 gives 1.
      mFieldStorage.emplace_back(static_cast<size_t>((field.mSize + 7) / 8 + 1), 0);
      slot = mFieldStorage.back().data();
      if (field.mKind == "data-in-port")
        mStateField = field.mIndex;
    }
    else if (field.mKind == "meters")
    {
      mMeterTaps.assign(field.mMeterIDs.size(), 0.f);
      mMeterPointers.clear();
      for (float& tap : mMeterTaps)
        mMeterPointers.push_back(&tap);
      // The slot leads to an array of float pointers, one per meter ID, each pointing at a tap
      // that MeterTap reads back.
      slot = mMeterPointers.data();
    }
  }
}

bool HostInstance::Create(double sampleRate, std::string& error)
{
  mSampleRate = sampleRate;
  mParameters = mCreate ? mCreate() : nullptr;
  if (!mParameters)
  {
    error = "the library made no parameters object";
    return false;
  }
  if (const AAX_Result result = mParameters->Initialize(this); result != AAX_SUCCESS)
  {
    error = "Initialize failed with " + std::to_string(result);
    return false;
  }
  // Private data is reset only after Initialize succeeded, with the declared size, into the zeroed
  // storage BuildContext made.
  for (const HostField& field : mComponent.Fields())
    if (field.mKind == "private-data")
    {
      const AAX_Result result =
          mParameters->ResetFieldData(field.mIndex, mContext[static_cast<size_t>(field.mIndex)], field.mSize);
      if (result != AAX_SUCCESS)
      {
        error = "ResetFieldData(" + std::to_string(field.mIndex) + ") failed with " + std::to_string(result);
        return false;
      }
    }
  return true;
}

int HostInstance::InputChannels() const
{
  // The low 16 bits of the stem format are taken as the channel count; mono when the component
  // does not set the property.
  return mComponent.Property(AAX_eProperty_InputStemFormat, AAX_eStemFormat_Mono) & 0xFFFF;
}

int HostInstance::OutputChannels() const
{
  return mComponent.Property(AAX_eProperty_OutputStemFormat, AAX_eStemFormat_Mono) & 0xFFFF;
}

void HostInstance::Render(float* const* inputs, float* const* outputs, int nFrames)
{
  // Does nothing before a successful Create or without a process procedure.
  if (!mParameters || !mComponent.ProcessProc())
    return;
  mParameters->GenerateCoefficients();
  // The caller's pointers are copied so the context points at arrays owned here; inputs and
  // outputs must hold at least the channel counts.
  mInputPointers.assign(inputs, inputs + InputChannels());
  mOutputPointers.assign(outputs, outputs + OutputChannels());
  mNumSamples = nFrames;
  for (const HostField& field : mComponent.Fields())
  {
    if (field.mKind == "audio-in")
      mContext[static_cast<size_t>(field.mIndex)] = mInputPointers.data();
    else if (field.mKind == "audio-out")
      mContext[static_cast<size_t>(field.mIndex)] = mOutputPointers.data();
  }
  void* const instances[1] = {mContext.data()};
  // The procedure takes a range of instance context pointers; here it is one instance long.
  mComponent.ProcessProc()(instances, instances + 1);
  // Advanced after the call, so during the block the plug-in sees the clock and sample location of
  // its first frame.
  mClock += nFrames;
  mTransport.mSampleLocation += nFrames;
}

float HostInstance::MeterTap(int index) const
{
  // An index out of range reads as 0 rather than failing.
  return index >= 0 && index < static_cast<int>(mMeterTaps.size()) ? mMeterTaps[static_cast<size_t>(index)] : 0.f;
}

void HostInstance::ResetMeters()
{
  for (float& tap : mMeterTaps)
    tap = 0.f;
}

AAX_Result HostInstance::GetSampleRate(double* sampleRate) const
{
  if (!sampleRate)
    return AAX_ERROR_NULL_OBJECT;
  *sampleRate = mSampleRate;
  return AAX_SUCCESS;
}

AAX_Result HostInstance::GetInputStemFormat(int32_t* stemFormat) const
{
  if (!stemFormat)
    return AAX_ERROR_NULL_OBJECT;
  *stemFormat = mComponent.Property(AAX_eProperty_InputStemFormat, AAX_eStemFormat_Mono);
  return AAX_SUCCESS;
}

AAX_Result HostInstance::GetOutputStemFormat(int32_t* stemFormat) const
{
  if (!stemFormat)
    return AAX_ERROR_NULL_OBJECT;
  *stemFormat = mComponent.Property(AAX_eProperty_OutputStemFormat, AAX_eStemFormat_Mono);
  return AAX_SUCCESS;
}

AAX_Result HostInstance::SetSignalLatency(int32_t samples)
{
  mLatency = samples;
  return AAX_SUCCESS;
}

AAX_Result HostInstance::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
  const HostField* declared = mComponent.FindField(field);
  if (!declared || declared->mKind != "data-in-port")
    return AAX_ERROR_INVALID_FIELD_INDEX;
  // The packet must be exactly the declared field size; a shorter or longer one is refused before
  // any copy.
  if (!data || size != static_cast<uint32_t>(declared->mSize))
    return AAX_ERROR_INVALID_ARGUMENT;
  std::memcpy(mContext[static_cast<size_t>(field)], data, size);
  // The state number is taken only from the state field and only from an 8-byte packet.
  if (field == mStateField && size == sizeof mStateNumber)
    std::memcpy(&mStateNumber, data, sizeof mStateNumber);
  return AAX_SUCCESS;
}

void HostInstance::RecordAutomation(const char* kind, AAX_CParamID id, double value)
{
  std::lock_guard lock(mAutomationLock);
  // A null parameter ID is recorded as an empty string.
  mAutomation.push_back({kind, id ? id : "", value});
}

std::vector<HostAutomationEvent> HostInstance::AutomationEvents() const
{
  std::lock_guard lock(mAutomationLock);
  return mAutomation;
}

AAX_Result HostInstance::TouchParameter(AAX_CParamID id)
{
  RecordAutomation("touch", id, 0.0);
  return AAX_SUCCESS;
}

AAX_Result HostInstance::ReleaseParameter(AAX_CParamID id)
{
  RecordAutomation("release", id, 0.0);
  return AAX_SUCCESS;
}

AAX_Result HostInstance::PostCurrentValue(AAX_CParamID id, double normalizedValue)
{
  RecordAutomation("value", id, normalizedValue);
  return AAX_SUCCESS;
}
} // namespace orvane::aaxhost
