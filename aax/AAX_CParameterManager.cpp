/*
 * Keeps parameters in added order and gives each the current automation delegate as it is added.
 * Identifier lookups scan with strcmp, and GetParameterByID passes a -1 index on to GetParameter,
 * which returns null.
 */
#include "aax/AAX_CParameterManager.h"

#include <cstring>

void AAX_CParameterManager::AddParameter(AAX_IParameter* parameter)
{
  if (!parameter)
    return;
  parameter->SetAutomationDelegate(mAutomation);
  mParameters.emplace_back(parameter);
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const
{
  if (index < 0 || index >= NumParameters())
    return nullptr;
  return mParameters[static_cast<size_t>(index)].get();
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID id) const
{
  return GetParameter(GetParameterIndex(id));
}

int32_t AAX_CParameterManager::GetParameterIndex(AAX_CParamID id) const
{
  if (!id)
    return -1;
  // The first match wins, so later parameters with a duplicate identifier can't be reached by ID.
  for (size_t i = 0; i < mParameters.size(); ++i)
    if (std::strcmp(mParameters[i]->Identifier(), id) == 0)
      return static_cast<int32_t>(i);
  return -1;
}
