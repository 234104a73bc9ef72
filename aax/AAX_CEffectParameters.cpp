/*
 * Answers the host's parameter queries by looking each identifier up in the parameter manager, and
 * links host value changes to the packet dispatcher and the change counter. Initialize must come
 * first: it wires the controller's automation delegate into the manager and the controller into
 * the dispatcher before EffectInit creates the parameters. Uninitialize removes the parameters and
 * detaches both. UpdateParameterNormalizedValue marks a packet dirty, and GenerateCoefficients
 * then posts it. The chunk methods answer as if no chunk were stored.
 */
#include "aax/AAX_CEffectParameters.h"

#include "aax/AAX_Guard.h"
#include "aax/AAX_IController.h"

#include <cstring>

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller)
{
  return AAX_Guard(
      [&]
      {
        // A null controller fails before anything is stored, so EffectInit never runs without a
        // host.
        if (!controller)
          return static_cast<AAX_Result>(AAX_ERROR_NULL_OBJECT);
        mController = controller;
        mAutomation = controller->GetAutomationDelegate();
        mTransport = controller->GetTransport();
        // Manager and dispatcher get their host objects before EffectInit, so the parameters and
        // packets it creates already see them; EffectInit's own result becomes Initialize's
        // result.
        mParameterManager.Initialize(mAutomation);
        mPacketDispatcher.Initialize(mController);
        return EffectInit();
      });
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
  // The parameters are removed before the manager and dispatcher are re-initialized with null, the
  // reverse of the order in Initialize.
  mParameterManager.RemoveAllParameters();
  mParameterManager.Initialize(nullptr);
  mPacketDispatcher.Initialize(nullptr);
  mController = nullptr;
  mAutomation = nullptr;
  mTransport = nullptr;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived(AAX_CTypeID, const void*, uint32_t)
{
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const
{
  if (!count)
    return AAX_ERROR_NULL_OBJECT;
  *count = mParameterManager.NumParameters();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_CString* id) const
{
  if (!id)
    return AAX_ERROR_NULL_OBJECT;
  // Reported without checking that the manager holds a parameter with that identifier.
  id->Set(kAAX_MasterBypassID);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_CString* id) const
{
  const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
  // The index is checked before the output, so a bad index with a null id yields
  // AAX_ERROR_INVALID_PARAMETER_INDEX, not AAX_ERROR_NULL_OBJECT.
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_INDEX;
  if (!id)
    return AAX_ERROR_NULL_OBJECT;
  id->Set(parameter->Identifier());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(AAX_CParamID id, int32_t* index) const
{
  if (!index)
    return AAX_ERROR_NULL_OBJECT;
  *index = mParameterManager.GetParameterIndex(id);
  // The manager's index is written even when it is negative; a negative value means the identifier
  // is unknown and becomes AAX_ERROR_INVALID_PARAMETER_ID.
  return *index < 0 ? AAX_ERROR_INVALID_PARAMETER_ID : AAX_SUCCESS;
}

namespace
{
// Looks the parameter up and runs body on it; AAX_ERROR_INVALID_PARAMETER_ID when there is none,
// AAX_ERROR_NULL_OBJECT for a null output.
template <typename Out, typename Body>
AAX_Result WithParameter(const AAX_CParameterManager& manager, AAX_CParamID id, Out* out, Body&& body)
{
  // The lookup comes before the output check, so an unknown id with a null output reports
  // AAX_ERROR_INVALID_PARAMETER_ID; body runs only once both are valid.
  AAX_IParameter* parameter = manager.GetParameterByID(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!out)
    return AAX_ERROR_NULL_OBJECT;
  return body(*parameter, *out);
}
} // namespace

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID id, AAX_CString* name) const
{
  return WithParameter(mParameterManager, id, name,
                       [](AAX_IParameter& p, AAX_CString& out)
                       {
                         out.Set(p.Name());
                         return AAX_SUCCESS;
                       });
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID id, AAX_CBoolean* automatable) const
{
  return WithParameter(mParameterManager, id, automatable,
                       [](AAX_IParameter& p, AAX_CBoolean& out)
                       {
                         out = p.Automatable();
                         return AAX_SUCCESS;
                       });
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const
{
  return WithParameter(mParameterManager, id, steps,
                       [](AAX_IParameter& p, int32_t& out)
                       {
                         // The parameter's step count is narrowed to the int32_t the host expects.
                         out = static_cast<int32_t>(p.GetNumberOfSteps());
                         return AAX_SUCCESS;
                       });
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const
{
  return WithParameter(mParameterManager, id, type,
                       [](AAX_IParameter& p, AAX_EParameterType& out)
                       {
                         out = p.GetType();
                         return AAX_SUCCESS;
                       });
}

AAX_Result AAX_CEffectParameters::GetParameterValueType(AAX_CParamID id, AAX_EParameterValueType* type) const
{
  return WithParameter(mParameterManager, id, type,
                       [](AAX_IParameter& p, AAX_EParameterValueType& out)
                       {
                         out = p.GetValueType();
                         return AAX_SUCCESS;
                       });
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const
{
  return WithParameter(mParameterManager, id, value,
                       [](AAX_IParameter& p, double& out)
                       {
                         out = p.GetNormalizedDefaultValue();
                         return AAX_SUCCESS;
                       });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID id, double* value) const
{
  return WithParameter(mParameterManager, id, value,
                       [](AAX_IParameter& p, double& out)
                       {
                         out = p.GetNormalizedValue();
                         return AAX_SUCCESS;
                       });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID id, AAX_CString* text, int32_t maxLength) const
{
  return WithParameter(mParameterManager, id, text,
                       [maxLength](AAX_IParameter& p, AAX_CString& out)
                       {
                         // The current normalised value is formatted within maxLength; when the
                         // parameter reports failure the host gets
                         // AAX_ERROR_INVALID_STRING_CONVERSION.
                         return p.GetStringFromNormalizedValue(p.GetNormalizedValue(), maxLength, &out)
                                    ? AAX_SUCCESS
                                    : AAX_ERROR_INVALID_STRING_CONVERSION;
                       });
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID id, double normalizedValue,
                                                              AAX_CString* text, int32_t maxLength) const
{
  // Works like GetParameterValueString but formats a value the host supplies, which need not be
  // the parameter's current one.
  return WithParameter(mParameterManager, id, text,
                       [=](AAX_IParameter& p, AAX_CString& out)
                       {
                         return p.GetStringFromNormalizedValue(normalizedValue, maxLength, &out)
                                    ? AAX_SUCCESS
                                    : AAX_ERROR_INVALID_STRING_CONVERSION;
                       });
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID id, double* normalizedValue,
                                                              const AAX_CString& text) const
{
  return WithParameter(mParameterManager, id, normalizedValue,
                       [&text](AAX_IParameter& p, double& out) {
                         // Parsing is left to the parameter; a false return maps to
                         // AAX_ERROR_INVALID_STRING_CONVERSION.
                         return p.GetNormalizedValueFromString(text, &out) ? AAX_SUCCESS
                                                                           : AAX_ERROR_INVALID_STRING_CONVERSION;
                       });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double normalizedValue)
{
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // Unlike UpdateParameterNormalizedValue, this marks no packet dirty and counts no change.
  parameter->SetNormalizedValue(normalizedValue);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue)
{
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // The parameter takes the value first, then its packet is marked dirty so the next
  // GenerateCoefficients posts it, then the change counter grows; two updates raise
  // GetNumberOfChanges by two.
  parameter->UpdateNormalizedValue(normalizedValue);
  const AAX_Result result = mPacketDispatcher.SetDirty(id);
  CountPlugInChange();
  return result;
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID id)
{
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // Touch and release are passed on unchanged; the manager lookup is the only check.
  parameter->Touch();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID id)
{
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  parameter->Release();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* changes) const
{
  if (!changes)
    return AAX_ERROR_NULL_OBJECT;
  *changes = mNumPlugInChanges.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients()
{
  // Each dirty packet is built and posted to the controller, and the dispatcher's combined post
  // result is returned.
  return AAX_Guard([&] { return mPacketDispatcher.Dispatch(); });
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t size) const
{
  // A null buffer is accepted only when size is 0; otherwise, for size 16 say, all 16 bytes are
  // zeroed whatever the field index.
  if (!data)
    return size == 0 ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
  std::memset(data, 0, size);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const
{
  if (!count)
    return AAX_ERROR_NULL_OBJECT;
  *count = 1;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t, AAX_CTypeID* chunkID) const
{
  // The output is cleared to 0 when given, and any index is rejected.
  if (chunkID)
    *chunkID = 0;
  return AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID, uint32_t* size) const
{
  // The size is set to 0 when the output is given, and any chunk ID is rejected.
  if (size)
    *size = 0;
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID, AAX_SPlugInChunk*, uint32_t) const
{
  // Chunk data is neither written nor read, and any ID is rejected.
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID, const AAX_SPlugInChunk*, uint32_t)
{
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk*, uint32_t, AAX_CBoolean* isEqual) const
{
  if (!isEqual)
    return AAX_ERROR_NULL_OBJECT;
  *isEqual = 1;
  return AAX_SUCCESS;
}
