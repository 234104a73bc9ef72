#pragma once

#include "IPlug/IParam.h"
#include "aax/AAX_CEffectParameters.h"
#include "aax/AAX_TaperDelegates.h"

class AAX_IMIDINode;

namespace iplug
{
class AAX_CIPlugParameters;

// What the host writes into the private-data field of each instance context: the address of
// the instance's parameters object (set by ResetFieldData).
struct AAX_SIPlugPrivateData
{
  AAX_CIPlugParameters* mParameters;
};
static_assert(sizeof(AAX_SIPlugPrivateData) == 8);

// One instance's algorithm context, one pointer-sized field per index, in the order the
// description declares them.
struct AAX_SIPlugRenderInfo
{
  float** mAudioInputs;                                              // 0
  float** mAudioOutputs;                                             // 1
  int32_t* mNumSamples;                                              // 2
  AAX_CTimestamp* mClock;                                            // 3
  AAX_IMIDINode* mInputNode;                                         // 4
  AAX_IMIDINode* mOutputNode;                                        // 5
  AAX_IMIDINode* mGlobalNode;                                        // 6
  AAX_IMIDINode* mTransportNode;                                     // 7
  AAX_IMIDINode* mAdditionalInputMIDINodes[kMaxAdditionalMIDINodes]; // 8-22
  AAX_SIPlugPrivateData* mPrivateData;                               // 23
  float** mMeters;                                                   // 24
  uint64_t* mCurrentStateNum;                                        // 25
  int32_t* mSideChainP;                                              // 26
};

// Field indices of AAX_SIPlugRenderInfo.
enum EAAXContextField : AAX_CFieldIndex
{
  kAAXFieldAudioIn = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mAudioInputs),
  kAAXFieldAudioOut = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mAudioOutputs),
  kAAXFieldBufferLength = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mNumSamples),
  kAAXFieldClock = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mClock),
  kAAXFieldInputMIDI = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mInputNode),
  kAAXFieldOutputMIDI = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mOutputNode),
  kAAXFieldGlobalMIDI = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mGlobalNode),
  kAAXFieldTransport = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mTransportNode),
  kAAXFieldAdditionalMIDI = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mAdditionalInputMIDINodes),
  kAAXFieldPrivateData = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mPrivateData),
  kAAXFieldMeters = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mMeters),
  kAAXFieldStateNumber = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mCurrentStateNum),
  kAAXFieldSideChain = AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mSideChainP),
  kAAXNumFields
};
static_assert(kAAXFieldPrivateData == 23 && kAAXFieldMeters == 24 && kAAXFieldStateNumber == 25 &&
              kAAXFieldSideChain == 26);

// A synchronised parameter value the processing procedure hands to the render.
struct AAX_SIPlugParamValue
{
  const char* mID;
  double mNormalizedValue;
};

// A taper that defers to its IParam: its range, clamping and shape. Copies share the IParam.
template <typename T> class AAX_CIPlugTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
  explicit AAX_CIPlugTaperDelegate(const IParam& param) : mParam(&param) {}
  AAX_CIPlugTaperDelegate* Clone() const override { return new AAX_CIPlugTaperDelegate(*this); }
  // [any] AAX_ITaperDelegate hooks: the IParam's range, clamping and shape.
  T GetMinimumValue() const override { return static_cast<T>(mParam->Min()); }
  T GetMaximumValue() const override { return static_cast<T>(mParam->Max()); }
  T ConstrainRealValue(T value) const override { return static_cast<T>(mParam->ClampToRange(value)); }
  T NormalizedToReal(double normalized) const override { return static_cast<T>(mParam->FromUnit(normalized)); }
  double RealToNormalized(T real) const override { return mParam->ToUnit(static_cast<double>(real)); }

private:
  const IParam* mParam;
};

// The parameters object of the SDK's class layer as the framework uses it: it fills the
// private-data field with its own address and carries the processing procedure, which finds
// each instance through that field and calls its RenderAudio.
class AAX_CIPlugParameters : public AAX_CEffectParameters
{
public:
  // [host] Field 23: size must be 8; it receives this object's address. Other fields: zeros.
  // A wrong size for field 23 is zero-filled as any other field and refused.
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;

  // [audio] The processing procedure the description registers: renders every instance context
  // in [begin, end).
  static void StaticRenderAudio(void* const inInstancesBegin[], const void* inInstancesEnd);

  // [audio] One render call with the values synchronised for this block.
  virtual void RenderAudio(AAX_SIPlugRenderInfo* ioRenderInfo, const AAX_SIPlugParamValue* inSynchronizedParamValues,
                           int32_t inNumSynchronizedParamValues) = 0;
};
} // namespace iplug
