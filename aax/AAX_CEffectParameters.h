#pragma once

#include "aax/AAX_CPacketDispatcher.h"
#include "aax/AAX_CParameterManager.h"
#include "aax/AAX_IEffectParameters.h"
#include "aax/AAX_LiveObjects.h"

#include <atomic>

class AAX_IAutomationDelegate;
class AAX_ITransport;

// The class layer a plug-in's parameters object derives from: the parameter manager, the packet
// dispatcher, the host's controller, automation and transport, the change counter, and default
// answers for every host operation. A plug-in creates its parameters in EffectInit.
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
  AAX_CEffectParameters() = default;
  ~AAX_CEffectParameters() override = default;
  AAX_CEffectParameters(const AAX_CEffectParameters&) = delete;
  AAX_CEffectParameters& operator=(const AAX_CEffectParameters&) = delete;

  // [host] Keeps the controller and its automation and transport, then EffectInit.
  AAX_Result Initialize(AAX_IController* controller) override;
  // [host] Drops the parameters and the host's objects.
  AAX_Result Uninitialize() override;
  // [host] Default: nothing to do (AAX_SUCCESS).
  AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;

  // [host] Answered from the parameter manager: AAX_ERROR_INVALID_PARAMETER_ID for an unknown
  // identifier, AAX_ERROR_NULL_OBJECT for a null output.
  AAX_Result GetNumberOfParameters(int32_t* count) const override;
  AAX_Result GetMasterBypassParameter(AAX_CString* id) const override;
  AAX_Result GetParameterIDFromIndex(int32_t index, AAX_CString* id) const override;
  AAX_Result GetParameterIndex(AAX_CParamID id, int32_t* index) const override;
  AAX_Result GetParameterName(AAX_CParamID id, AAX_CString* name) const override;
  AAX_Result GetParameterIsAutomatable(AAX_CParamID id, AAX_CBoolean* automatable) const override;
  AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const override;
  AAX_Result GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const override;
  AAX_Result GetParameterValueType(AAX_CParamID id, AAX_EParameterValueType* type) const override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const override;
  AAX_Result GetParameterValueString(AAX_CParamID id, AAX_CString* text, int32_t maxLength) const override;
  AAX_Result GetParameterStringFromValue(AAX_CParamID id, double normalizedValue, AAX_CString* text,
                                         int32_t maxLength) const override;
  AAX_Result GetParameterValueFromString(AAX_CParamID id, double* normalizedValue,
                                         const AAX_CString& text) const override;
  // [any] The parameter takes the value and tells the host's automation.
  AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double normalizedValue) override;
  // [host] Default: the parameter takes the value, its packet is marked dirty, one more change.
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue) override;
  AAX_Result TouchParameter(AAX_CParamID id) override;
  AAX_Result ReleaseParameter(AAX_CParamID id) override;
  AAX_Result GetNumberOfChanges(int32_t* changes) const override;

  // [host] Default: posts the dirty packets.
  AAX_Result GenerateCoefficients() override;
  // [host] Default: zero-fills the field.
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;
  // [host] Default: nothing to do.
  AAX_Result TimerWakeup() override { return AAX_SUCCESS; }

  // [host] Default: one chunk.
  AAX_Result GetNumberOfChunks(int32_t* count) const override;
  // [host] Defaults: no chunk is known (AAX_ERROR_INVALID_CHUNK_INDEX / _ID); equal.
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk, uint32_t recordBytes) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk, uint32_t recordBytes) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, uint32_t recordBytes,
                                AAX_CBoolean* isEqual) const override;

  // The longest display text a host asks for when it gives no length.
  static constexpr int32_t kMaxDisplayLength = 31;

protected:
  // [host] Creates the parameters; runs inside Initialize. Default: nothing (AAX_SUCCESS).
  virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

  AAX_IController* Controller() const { return mController; }
  AAX_IAutomationDelegate* AutomationDelegate() const { return mAutomation; }
  AAX_ITransport* HostTransport() const { return mTransport; }
  void CountPlugInChange() { mNumPlugInChanges.fetch_add(1, std::memory_order_relaxed); }

  AAX_CParameterManager mParameterManager;
  AAX_CPacketDispatcher mPacketDispatcher;

private:
  AAX_IController* mController = nullptr;
  AAX_IAutomationDelegate* mAutomation = nullptr;
  AAX_ITransport* mTransport = nullptr;
  // Bumped by host updates and by chunk loads, which a host may make on different threads.
  std::atomic<int32_t> mNumPlugInChanges{0};
  AAX_LiveObject mLive;
};
