/*
 * Produces the host's description of a plug-in from its setup record. DescribeAAXPlugin parses the
 * channel-I/O string into layouts, registers names, category, creation callbacks and two meters,
 * and describes one component per selected layout. SetupInfoFor turns a layout into the setup
 * fields, and DescribeAAXComponent declares that component's fields at fixed indices, its
 * properties and its render callback. Every step ORs its result into one error value, so a failure
 * anywhere shows in the return.
 */
#include "IPlug/AAX/IPlugAAX_Describe.h"

#include "IPlug/AAX/IPlugAAX_Parameters.h"
#include "IPlug/ChannelLayout.h"
#include "aax/AAX_IDescriptors.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>
#include <vector>

namespace iplug
{
int32_t AAXStemFormatForChannels(int channels)
{
  // Channel counts not listed here, such as 11 to 15 or more than 16, give no stem format.
  switch (channels)
  {
  case 1:
    return AAX_eStemFormat_Mono;
  case 2:
    return AAX_eStemFormat_Stereo;
  case 3:
    return AAX_eStemFormat_LCR;
  case 4:
    return AAX_eStemFormat_Quad;
  case 5:
    return AAX_eStemFormat_5_0;
  case 6:
    return AAX_eStemFormat_5_1;
  case 7:
    return AAX_eStemFormat_6_1;
  case 8:
    return AAX_eStemFormat_7_1_DTS;
  case 9:
    return AAX_eStemFormat_7_1_2;
  case 10:
    return AAX_eStemFormat_7_0_2;
  case 16:
    return AAX_eStemFormat_7_1_6;
  default:
    return AAX_eStemFormat_None;
  }
}

namespace
{
// MIDI node field, or 4 bytes of private data in its place.
AAX_Result DeclareMIDIOrPlaceholder(AAX_IComponentDescriptor& comp, AAX_CFieldIndex field, bool needed,
                                    AAX_EMIDINodeType type, const char* name, uint32_t mask)
{
  // An unused MIDI field still gets 4 bytes of private data, so every field index is declared
  // whichever options are chosen.
  return needed ? comp.AddMIDINode(field, type, name, mask)
                : comp.AddPrivateData(field, 4, AAX_ePrivateDataOptions_DefaultOptions);
}
} // namespace

AAX_Result DescribeAAXComponent(AAX_IEffectDescriptor& effect, const AAX_SIPlugSetupInfo& setupInfo)
{
  AAX_IComponentDescriptor* comp = effect.NewComponentDescriptor();
  if (!comp)
    return AAX_ERROR_NULL_OBJECT;
  assert(setupInfo.mNumAdditionalInputMIDINodes <= kMaxAdditionalMIDINodes);
  assert(setupInfo.mNumAuxOutputStems <= kMaxAuxOutputStems);
  assert((setupInfo.mHybridInputStemFormat == AAX_eStemFormat_None) ==
         (setupInfo.mHybridOutputStemFormat == AAX_eStemFormat_None));

  AAX_Result err = AAX_SUCCESS;
  // Results are OR-ed, so any failing declaration leaves err non-zero.
  err |= DeclareMIDIOrPlaceholder(*comp, kAAXFieldGlobalMIDI, setupInfo.mNeedsGlobalMIDI, AAX_eMIDINodeType_Global,
                                  setupInfo.mGlobalMIDINodeName, setupInfo.mGlobalMIDIEventMask);
  err |= DeclareMIDIOrPlaceholder(*comp, kAAXFieldInputMIDI, setupInfo.mNeedsInputMIDI, AAX_eMIDINodeType_LocalInput,
                                  setupInfo.mInputMIDINodeName, setupInfo.mInputMIDIChannelMask);
  err |= DeclareMIDIOrPlaceholder(*comp, kAAXFieldOutputMIDI, setupInfo.mNeedsOutputMIDI, AAX_eMIDINodeType_LocalOutput,
                                  setupInfo.mOutputMIDINodeName, setupInfo.mOutputMIDIChannelMask);
  err |= DeclareMIDIOrPlaceholder(*comp, kAAXFieldTransport, setupInfo.mNeedsTransport, AAX_eMIDINodeType_Transport,
                                  setupInfo.mTransportMIDINodeName, 0xFFFF);
  // All 15 extra MIDI slots are declared every time; slots beyond mNumAdditionalInputMIDINodes
  // become placeholders.
  for (int32_t i = 0; i < kMaxAdditionalMIDINodes; ++i)
  {
    // The extra nodes' names must outlive the description; these are fixed texts.
    static const char* const kNames[kMaxAdditionalMIDINodes] = {
        "InputMIDI 2",  "InputMIDI 3",  "InputMIDI 4",  "InputMIDI 5",  "InputMIDI 6",
        "InputMIDI 7",  "InputMIDI 8",  "InputMIDI 9",  "InputMIDI 10", "InputMIDI 11",
        "InputMIDI 12", "InputMIDI 13", "InputMIDI 14", "InputMIDI 15", "InputMIDI 16"};
    err |= DeclareMIDIOrPlaceholder(*comp, kAAXFieldAdditionalMIDI + i, i < setupInfo.mNumAdditionalInputMIDINodes,
                                    AAX_eMIDINodeType_LocalInput, kNames[i], setupInfo.mInputMIDIChannelMask);
  }
  err |= comp->AddAudioIn(kAAXFieldAudioIn);
  err |= comp->AddAudioOut(kAAXFieldAudioOut);
  err |= comp->AddAudioBufferLength(kAAXFieldBufferLength);
  err |= comp->AddClock(kAAXFieldClock);
  // Meters need both a count and IDs; otherwise the meter field gets the 4-byte placeholder.
  if (setupInfo.mNumMeters > 0 && setupInfo.mMeterIDs)
    err |= comp->AddMeters(kAAXFieldMeters, setupInfo.mMeterIDs, static_cast<uint32_t>(setupInfo.mNumMeters));
  else
    err |= comp->AddPrivateData(kAAXFieldMeters, 4, AAX_ePrivateDataOptions_DefaultOptions);
  // The side-chain field exists only when requested, which is why RenderAudio reads it only when
  // the plug-in has more than one input bus.
  if (setupInfo.mWantsSideChain)
    err |= comp->AddSideChainIn(kAAXFieldSideChain);
  for (int32_t i = 0; i < setupInfo.mNumAuxOutputStems; ++i)
    err |= comp->AddAuxOutputStem(0, setupInfo.mAuxOutputStemFormats[i], setupInfo.mAuxOutputStemNames[i]);
  err |=
      comp->AddPrivateData(kAAXFieldPrivateData, sizeof(AAX_SIPlugPrivateData), AAX_ePrivateDataOptions_DefaultOptions);
  // Receives the 8-byte state number that IPlugAAX::GenerateCoefficients posts.
  err |= comp->AddDataInPort(kAAXFieldStateNumber, sizeof(uint64_t), AAX_eDataInPortType_Buffered);
  // Returns before the property map when any field failed.
  if (err != AAX_SUCCESS)
    return err;

  AAX_IPropertyMap* props = comp->NewPropertyMap();
  if (!props)
    return AAX_ERROR_NULL_OBJECT;
  if (setupInfo.mUseHostGeneratedGUI)
    err |= props->AddProperty(AAX_eProperty_NeedsGlobalMIDI, 1);
  if (setupInfo.mHybridInputStemFormat != AAX_eStemFormat_None &&
      setupInfo.mHybridOutputStemFormat != AAX_eStemFormat_None)
  {
    err |= props->AddProperty(AAX_eProperty_HybridInputStemFormat, setupInfo.mHybridInputStemFormat);
    err |= props->AddProperty(AAX_eProperty_HybridOutputStemFormat, setupInfo.mHybridOutputStemFormat);
  }
  if (setupInfo.mWantsSideChain)
    err |= props->AddProperty(AAX_eProperty_SupportsSideChainInput, 1);
  err |= props->AddProperty(AAX_eProperty_LatencyContribution, setupInfo.mLatency);
  err |= props->AddProperty(AAX_eProperty_InputStemFormat, setupInfo.mInputStemFormat);
  err |= props->AddProperty(AAX_eProperty_OutputStemFormat, setupInfo.mOutputStemFormat);
  err |= props->AddProperty(AAX_eProperty_CanBypass, setupInfo.mCanBypass ? 1 : 0);
  // The client GUI flag is always set.
  err |= props->AddProperty(AAX_eProperty_UsesClientGUI, 1);
  if (setupInfo.mNeedsTransport)
    err |= props->AddProperty(AAX_eProperty_UsesTransport, 1);
  err |= props->AddProperty(AAX_eProperty_ManufacturerID, static_cast<AAX_CPropertyValue>(setupInfo.mManufacturerID));
  err |= props->AddProperty(AAX_eProperty_ProductID, static_cast<AAX_CPropertyValue>(setupInfo.mProductID));
  err |= props->AddProperty(AAX_eProperty_PlugInID_Native, static_cast<AAX_CPropertyValue>(setupInfo.mPluginID));
  if (setupInfo.mAudioSuiteID != AAX_NONE_ID)
    err |=
        props->AddProperty(AAX_eProperty_PlugInID_AudioSuite, static_cast<AAX_CPropertyValue>(setupInfo.mAudioSuiteID));
  // Unless mLeaveSaveRestoreUnset is set, the save/restore property is written with the value 0.
  if (!setupInfo.mLeaveSaveRestoreUnset)
    err |= props->AddProperty(AAX_eProperty_SupportsSaveRestore, 0);
  if (err != AAX_SUCCESS)
    return err;

  err |= comp->AddProcessProc_Native(&AAX_CIPlugParameters::StaticRenderAudio, props, nullptr, nullptr);
  if (err != AAX_SUCCESS)
    return err;
  // The component is added only once its fields, properties and process procedure were all
  // accepted.
  return effect.AddComponent(comp);
}

namespace
{
// The n-th native ('OVN1', 'OVN2', ...) or AudioSuite ('OVA1', ...) identifier.
AAX_CTypeID LayoutID(char kind, int n)
{
  // The layout number becomes one character after the kind letter.
  char code[5] = {'O', 'V', kind, static_cast<char>('0' + n), 0};
  return AAX_MakeTypeID(code);
}

AAX_SIPlugSetupInfo SetupInfoFor(const PluginSetupRecord& config, const ChannelLayout& layout, int position,
                                 bool sideChain)
{
  AAX_SIPlugSetupInfo info;
  info.mInputMIDINodeName = "Orvane Midi";
  info.mInputMIDIChannelMask = 1;
  info.mOutputMIDINodeName = "Orvane Midi";
  info.mOutputMIDIChannelMask = 1;
  info.mNeedsInputMIDI = config.mPlugDoesMidiIn;
  info.mNeedsOutputMIDI = config.mPlugDoesMidiOut;
  info.mNeedsTransport = true;
  info.mNumMeters = 2;
  info.mMeterIDs = kAAXMeterIDs;
  // Main stem formats come from bus 0 of the layout on each side.
  info.mInputStemFormat = AAXStemFormatForChannels(layout.NChansOnBus(kInput, 0));
  info.mOutputStemFormat = AAXStemFormatForChannels(layout.NChansOnBus(kOutput, 0));
  info.mWantsSideChain = sideChain;
  info.mManufacturerID = static_cast<AAX_CTypeID>(config.mMfrID);
  info.mProductID = static_cast<AAX_CTypeID>(config.mUniqueID);
  info.mPluginID = LayoutID('N', position + 1);
  info.mAudioSuiteID = LayoutID('A', position + 1);
  info.mLatency = config.mLatency;
  // Aux output stems: every output bus after the first, named "Output 2" on.
  static thread_local std::vector<std::string> sAuxNames;
  sAuxNames.clear();
  for (int bus = 1; bus < layout.NBuses(kOutput) && info.mNumAuxOutputStems < kMaxAuxOutputStems; ++bus)
    sAuxNames.push_back("Output " + std::to_string(bus + 1));
  for (size_t i = 0; i < sAuxNames.size(); ++i)
  {
    info.mAuxOutputStemFormats[i] = AAXStemFormatForChannels(layout.NChansOnBus(kOutput, static_cast<int>(i) + 1));
    info.mAuxOutputStemNames[i] = sAuxNames[i].c_str();
    ++info.mNumAuxOutputStems;
  }
  return info;
}
} // namespace

AAX_Result DescribeAAXPlugin(AAX_ICollection* collection, const PluginSetupRecord& config, void* createEffectParameters,
                             void* createEffectGUI)
{
  if (!collection)
    return AAX_ERROR_NULL_OBJECT;
  std::vector<ChannelLayout> layouts;
  int totalIn = 0, totalOut = 0, busesIn = 0, busesOut = 0;
  // A string that does not parse fails the whole description, before any descriptor is created.
  if (ParseChannelLayouts(config.mChannelIOStr, layouts, totalIn, totalOut, busesIn, busesOut) < 0)
    return AAX_ERROR_INVALID_ARGUMENT; // the layouts on offer would not be the ones meant
  AAX_IEffectDescriptor* effect = collection->NewDescriptor();
  if (!effect)
    return AAX_ERROR_NULL_OBJECT;

  AAX_Result err = AAX_SUCCESS;
  const std::string names = config.mPluginName ? config.mPluginName : "";
  // One name per line of mPluginName: "Long Name\nShort" registers two names. An empty string
  // registers one empty name, and a trailing newline adds a final empty one.
  for (size_t start = 0; start <= names.size();)
  {
    const size_t end = std::min(names.find('\n', start), names.size());
    const std::string line = names.substr(start, end - start);
    err |= effect->AddName(line.c_str());
    err |= collection->AddPackageName(line.c_str());
    start = end + 1;
  }
  err |= effect->AddCategory(AAX_ePlugInCategory_Harmonic);

  bool multiInputBus = false;
  for (const ChannelLayout& layout : layouts)
    multiInputBus = multiInputBus || layout.NBuses(kInput) > 1;
  for (size_t i = 0; i < layouts.size(); ++i)
  {
    // In that case, only layouts with exactly one input bus are described, each one declaring a
    // side chain.
    if (multiInputBus && layouts[i].NBuses(kInput) != 1)
      continue;
    const AAX_Result componentErr =
        DescribeAAXComponent(*effect, SetupInfoFor(config, layouts[i], static_cast<int>(i), multiInputBus));
    // A failing component asserts in debug builds; otherwise its error is OR-ed in and the
    // remaining layouts are still described.
    assert(componentErr == AAX_SUCCESS && "err == AAX_SUCCESS");
    err |= componentErr;
  }

  err |= effect->AddProcPtr(createEffectParameters, kAAX_ProcPtrID_Create_EffectParameters);
  err |= effect->AddProcPtr(createEffectGUI, kAAX_ProcPtrID_Create_EffectGUI);

  const struct
  {
    AAX_CTypeID mID;
    const char* mName;
    AAX_EMeterType mType;
  } meters[] = {{kAAXMeterIDs[0], "Input", AAX_eMeterType_Input}, {kAAXMeterIDs[1], "Output", AAX_eMeterType_Output}};
  for (const auto& meter : meters)
  {
    AAX_IPropertyMap* props = effect->NewPropertyMap();
    if (!props)
    {
      err |= AAX_ERROR_NULL_OBJECT;
      // A missing property map is recorded as an error, and the next meter is still described.
      continue;
    }
    err |= props->AddProperty(AAX_eProperty_Meter_Type, meter.mType);
    err |= props->AddProperty(AAX_eProperty_Meter_Orientation, 0);
    err |= effect->AddMeterDescription(meter.mID, meter.mName, props);
  }

  // The effect is registered only when no step has failed; the manufacturer name and version are
  // set either way.
  if (err == AAX_SUCCESS)
    err |= collection->AddEffect(kAAXEffectID, effect);
  err |= collection->SetManufacturerName(config.mMfrName);
  err |= collection->SetPackageVersion(static_cast<uint32_t>(config.mVendorVersion));
  return err;
}
} // namespace iplug
