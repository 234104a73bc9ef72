#pragma once

// The host's side of a plug-in's description: the library's description routine receives a
// collection and fills it through these interfaces. The host owns every object they return;
// they stay valid until the description routine has returned.

#include "aax/AAX.h"

class AAX_IPropertyMap
{
public:
  virtual ~AAX_IPropertyMap() = default;
  // [host] Sets (or replaces) one numbered property.
  virtual AAX_Result AddProperty(int32_t property, AAX_CPropertyValue value) = 0;
};

// The processing procedure: called with the contexts of every instance to render, [begin, end).
using AAX_CProcessProc = void (*)(void* const inInstancesBegin[], const void* inInstancesEnd);
using AAX_CInstanceInitProc = int32_t (*)(const void* instanceContext, int32_t action);
using AAX_CBackgroundProc = int32_t (*)();

class AAX_IComponentDescriptor
{
public:
  virtual ~AAX_IComponentDescriptor() = default;
  // [host] Each declares what the host writes into one field of the algorithm context.
  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddClock(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddSideChainIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) = 0;
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                 uint32_t channelMask) = 0;
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, int32_t options) = 0;
  virtual AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) = 0;
  virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) = 0;
  // [host] A property map owned by this component; null when none can be made.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                           AAX_CInstanceInitProc instanceInitProc,
                                           AAX_CBackgroundProc backgroundProc) = 0;
};

class AAX_IEffectDescriptor
{
public:
  virtual ~AAX_IEffectDescriptor() = default;
  // [host] Null when none can be made.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  // [host] procPtr is a factory function; id says which (AAX_EProcPtrID).
  virtual AAX_Result AddProcPtr(void* procPtr, AAX_CProcPtrID id) = 0;
  // [host] Null when none can be made.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddMeterDescription(AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties) = 0;
};

class AAX_ICollection
{
public:
  virtual ~AAX_ICollection() = default;
  // [host] Null when none can be made.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};
