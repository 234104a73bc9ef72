#pragma once

#include "IPlug/PluginSetupRecord.h"
#include "aax/AAX.h"

#include <cstdint>

class AAX_ICollection;
class AAX_IEffectDescriptor;

namespace iplug
{
// What one processing component declares: filled from defaults, then per channel layout.
struct AAX_SIPlugSetupInfo
{
  bool mNeedsGlobalMIDI = false;
  const char* mGlobalMIDINodeName = "GlobalMIDI";
  uint32_t mGlobalMIDIEventMask = 0xFFFF;
  bool mNeedsInputMIDI = false;
  const char* mInputMIDINodeName = "InputMIDI";
  uint32_t mInputMIDIChannelMask = 0xFFFF;
  int32_t mNumAdditionalInputMIDINodes = 0; // at most kMaxAdditionalMIDINodes
  bool mNeedsOutputMIDI = false;
  const char* mOutputMIDINodeName = "OutputMIDI";
  uint32_t mOutputMIDIChannelMask = 0xFFFF;
  bool mNeedsTransport = false;
  const char* mTransportMIDINodeName = "Transport";
  int32_t mNumMeters = 0;
  const AAX_CTypeID* mMeterIDs = nullptr;
  int32_t mNumAuxOutputStems = 0; // at most kMaxAuxOutputStems
  const char* mAuxOutputStemNames[kMaxAuxOutputStems] = {};
  int32_t mAuxOutputStemFormats[kMaxAuxOutputStems] = {};
  int32_t mHybridInputStemFormat = AAX_eStemFormat_None;
  int32_t mHybridOutputStemFormat = AAX_eStemFormat_None;
  int32_t mInputStemFormat = AAX_eStemFormat_Mono;
  int32_t mOutputStemFormat = AAX_eStemFormat_Mono;
  bool mUseHostGeneratedGUI = false; // sets property 151
  bool mCanBypass = true;
  bool mWantsSideChain = false;
  AAX_CTypeID mManufacturerID = AAX_NONE_ID;
  AAX_CTypeID mProductID = AAX_NONE_ID;
  AAX_CTypeID mPluginID = AAX_NONE_ID;
  AAX_CTypeID mAudioSuiteID = AAX_NONE_ID;
  bool mLeaveSaveRestoreUnset = true; // false sets property 304 to 0
  int32_t mLatency = 0;

  AAX_SIPlugSetupInfo()
  {
    for (int32_t& format : mAuxOutputStemFormats)
      format = AAX_eStemFormat_Mono;
  }
};

// The meters every component declares: input peak, then output peak.
constexpr AAX_CTypeID kAAXMeterIDs[2] = {AAX_MakeTypeID("mtrI"), AAX_MakeTypeID("mtrO")};

// The stem format of a bus with this many channels; AAX_eStemFormat_None for counts without one.
int32_t AAXStemFormatForChannels(int channels);

// The reverse-domain identifier of the effect.
constexpr const char* kAAXEffectID = "com.quenmark.aax.orvane";

// Declares one processing component into the effect descriptor; the ORed host results.
AAX_Result DescribeAAXComponent(AAX_IEffectDescriptor& effect, const AAX_SIPlugSetupInfo& setupInfo);

// [host] The whole description of the plug-in configured by config: names, category, one
// component per channel layout, the two factories, the meters, then the effect, the maker and
// the package version. Returns the ORed host results (0 is success).
AAX_Result DescribeAAXPlugin(AAX_ICollection* collection, const PluginSetupRecord& config, void* createEffectParameters,
                             void* createEffectGUI);
} // namespace iplug
