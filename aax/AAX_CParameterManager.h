#pragma once

#include "aax/AAX_IParameter.h"

#include <memory>
#include <vector>

class AAX_IAutomationDelegate;

// Owns a plug-in's AAX parameters in the order they were added and finds them by identifier.
class AAX_CParameterManager
{
public:
  // [host] Parameters added from now on report to this delegate (null: none).
  void Initialize(AAX_IAutomationDelegate* automation) { mAutomation = automation; }
  // Takes ownership; a null parameter is ignored.
  void AddParameter(AAX_IParameter* parameter);
  void RemoveAllParameters() { mParameters.clear(); }

  int32_t NumParameters() const { return static_cast<int32_t>(mParameters.size()); }
  // Null when there is none.
  AAX_IParameter* GetParameter(int32_t index) const;
  AAX_IParameter* GetParameterByID(AAX_CParamID id) const;
  // -1 when there is none.
  int32_t GetParameterIndex(AAX_CParamID id) const;

private:
  std::vector<std::unique_ptr<AAX_IParameter>> mParameters;
  AAX_IAutomationDelegate* mAutomation = nullptr;
};
