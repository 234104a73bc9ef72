#pragma once

#include "aax/AAX.h"

// How parameter changes that start in the plug-in reach the host's automation. The host keeps
// its own view of each parameter; the plug-in reports gestures and the values it has taken.
class AAX_IAutomationDelegate
{
public:
  virtual ~AAX_IAutomationDelegate() = default;
  // [any] A user gesture on the parameter begins / ends.
  virtual AAX_Result TouchParameter(AAX_CParamID id) = 0;
  virtual AAX_Result ReleaseParameter(AAX_CParamID id) = 0;
  // [any] The parameter now holds this normalised value.
  virtual AAX_Result PostCurrentValue(AAX_CParamID id, double normalizedValue) = 0;
};
