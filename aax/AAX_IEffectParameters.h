#pragma once

#include "aax/AAX.h"
#include "aax/AAX_CString.h"
#include "aax/AAX_SPlugInChunk.h"

class AAX_IController;

// The host's handle on one plug-in instance's parameters, state and per-instance data. Every
// operation returns an AAX result code; none lets an exception out.
class AAX_IEffectParameters
{
public:
  virtual ~AAX_IEffectParameters() = default;

  // [host] Once, before anything else; the controller outlives the object.
  virtual AAX_Result Initialize(AAX_IController* controller) = 0;
  virtual AAX_Result Uninitialize() = 0;
  // [host] type is an AAX_ENotificationEvent (or one this object does not know).
  virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) = 0;

  // Parameters, by identifier text -----------------------------------------------------------
  // [host] Queries, and conversions through each parameter's taper and display.
  virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
  virtual AAX_Result GetMasterBypassParameter(AAX_CString* id) const = 0;
  virtual AAX_Result GetParameterIDFromIndex(int32_t index, AAX_CString* id) const = 0;
  virtual AAX_Result GetParameterIndex(AAX_CParamID id, int32_t* index) const = 0;
  virtual AAX_Result GetParameterName(AAX_CParamID id, AAX_CString* name) const = 0;
  virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID id, AAX_CBoolean* automatable) const = 0;
  virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const = 0;
  virtual AAX_Result GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const = 0;
  virtual AAX_Result GetParameterValueType(AAX_CParamID id, AAX_EParameterValueType* type) const = 0;
  virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const = 0;
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const = 0;
  virtual AAX_Result GetParameterValueString(AAX_CParamID id, AAX_CString* text, int32_t maxLength) const = 0;
  virtual AAX_Result GetParameterStringFromValue(AAX_CParamID id, double normalizedValue, AAX_CString* text,
                                                 int32_t maxLength) const = 0;
  virtual AAX_Result GetParameterValueFromString(AAX_CParamID id, double* normalizedValue,
                                                 const AAX_CString& text) const = 0;
  // [any] The plug-in's own change: sets the value and tells the host.
  virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double normalizedValue) = 0;
  // [host] The host's automation or user edit arrives.
  virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue) = 0;
  virtual AAX_Result TouchParameter(AAX_CParamID id) = 0;
  virtual AAX_Result ReleaseParameter(AAX_CParamID id) = 0;
  // [host] How many changes the plug-in made on its own since it was created.
  virtual AAX_Result GetNumberOfChanges(int32_t* changes) const = 0;

  // Algorithm data ---------------------------------------------------------------------------
  // [host] After parameter changes, before the next render: packets for the data-in ports.
  virtual AAX_Result GenerateCoefficients() = 0;
  // [host] Fills a private-data field of size bytes for a new instance context.
  virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const = 0;
  // [host] Periodic, outside the audio thread.
  virtual AAX_Result TimerWakeup() = 0;

  // State chunks: each record comes with its total length in bytes (header included) ------------
  // [host] Saving, restoring and comparing the plug-in's state.
  virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
  virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const = 0;
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const = 0;
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk, uint32_t recordBytes) const = 0;
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk, uint32_t recordBytes) = 0;
  virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, uint32_t recordBytes,
                                        AAX_CBoolean* isEqual) const = 0;
};
