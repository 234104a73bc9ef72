#pragma once

#include "aax/AAX_IDescriptors.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvane::aaxhost
{
// A property map as the plug-in filled it: (id, value) in the order set (a repeated id keeps
// its first place and takes the new value).
class HostPropertyMap : public AAX_IPropertyMap
{
public:
  // [host] AAX_IPropertyMap hook.
  AAX_Result AddProperty(int32_t property, AAX_CPropertyValue value) override;
  // False when the property was never set.
  bool Find(int32_t property, AAX_CPropertyValue& value) const;
  const std::vector<std::pair<int32_t, AAX_CPropertyValue>>& Properties() const { return mProperties; }

private:
  std::vector<std::pair<int32_t, AAX_CPropertyValue>> mProperties;
};

// One declared context field.
struct HostField
{
  AAX_CFieldIndex mIndex = 0;
  std::string mKind; // "audio-in", "audio-out", "buffer-length", "clock", "midi-node", "private-data",
                     // "meters", "data-in-port", "side-chain-in", "aux-output-stem"
  int32_t mSize = 0; // bytes: private data and data-in packets
  int32_t mMIDINodeType = -1;
  std::string mName;
  uint32_t mMask = 0;
  std::vector<AAX_CTypeID> mMeterIDs;
  int32_t mStemFormat = 0;
};

class HostComponent : public AAX_IComponentDescriptor
{
public:
  // [host] AAX_IComponentDescriptor hooks, called while the description routine runs.
  AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
  AAX_Result AddClock(AAX_CFieldIndex field) override;
  AAX_Result AddSideChainIn(AAX_CFieldIndex field) override;
  AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                         uint32_t channelMask) override;
  AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, int32_t options) override;
  AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) override;
  AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) override;
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                   AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc) override;

  const std::vector<HostField>& Fields() const { return mFields; }
  const HostField* FindField(AAX_CFieldIndex index) const;
  AAX_CProcessProc ProcessProc() const { return mProcessProc; }
  // The map handed with the processing procedure (null before).
  const HostPropertyMap* Properties() const { return mProcessProperties; }
  AAX_CPropertyValue Property(int32_t id, AAX_CPropertyValue fallback) const;

private:
  AAX_Result Add(HostField field);
  std::vector<HostField> mFields;
  std::vector<std::unique_ptr<HostPropertyMap>> mMaps;
  AAX_CProcessProc mProcessProc = nullptr;
  const HostPropertyMap* mProcessProperties = nullptr;
};

struct HostMeter
{
  AAX_CTypeID mID = 0;
  std::string mName;
  const HostPropertyMap* mProperties = nullptr;
};

class HostEffect : public AAX_IEffectDescriptor
{
public:
  // [host] AAX_IEffectDescriptor hooks, called while the description routine runs.
  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_Result AddProcPtr(void* procPtr, AAX_CProcPtrID id) override;
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result AddMeterDescription(AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties) override;

  const std::vector<std::string>& Names() const { return mNames; }
  uint32_t Category() const { return mCategory; }
  // Components added with AddComponent, in order.
  const std::vector<const HostComponent*>& Components() const { return mAdded; }
  const std::vector<HostMeter>& Meters() const { return mMeters; }
  void* ProcPtr(AAX_CProcPtrID id) const;

private:
  std::vector<std::string> mNames;
  uint32_t mCategory = 0;
  std::vector<std::unique_ptr<HostComponent>> mComponents;
  std::vector<const HostComponent*> mAdded;
  std::vector<std::unique_ptr<HostPropertyMap>> mMaps;
  std::vector<HostMeter> mMeters;
  std::vector<std::pair<AAX_CProcPtrID, void*>> mProcPtrs;
};

// The whole description a library gave: its collection, effects and their parts.
class HostCollection : public AAX_ICollection
{
public:
  // [host] AAX_ICollection hooks, called while the description routine runs.
  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  // Effects added with AddEffect: identifier and descriptor.
  const std::vector<std::pair<std::string, const HostEffect*>>& Effects() const { return mEffects; }
  const std::string& ManufacturerName() const { return mManufacturer; }
  const std::vector<std::string>& PackageNames() const { return mPackageNames; }
  uint32_t PackageVersion() const { return mPackageVersion; }

  // The description as JSON (see the README's orvane-aaxhost section), with the result code of
  // the description routine.
  std::string ToJSON(AAX_Result describeResult) const;

private:
  std::vector<std::unique_ptr<HostEffect>> mDescriptors;
  std::vector<std::pair<std::string, const HostEffect*>> mEffects;
  std::string mManufacturer;
  std::vector<std::string> mPackageNames;
  uint32_t mPackageVersion = 0;
};

// A four-character code as text ("Orvn"), or as 0x... when a byte is not printable.
std::string FourCharText(uint32_t code);
} // namespace orvane::aaxhost
