#pragma once

#include "aax/AAX.h"
#include "aax/AAX_CString.h"

class AAX_IAutomationDelegate;

// One parameter as the host sees it: an identifier, a name, a normalised value with its taper
// and display, steps and type. Values are exchanged atomically: the host's threads write them
// and the audio thread reads them.
class AAX_IParameter
{
public:
  virtual ~AAX_IParameter() = default;

  virtual const char* Identifier() const = 0;
  virtual const char* Name() const = 0;
  virtual bool Automatable() const = 0;
  virtual AAX_EParameterValueType GetValueType() const = 0;

  // [any]
  virtual double GetNormalizedValue() const = 0;
  virtual double GetNormalizedDefaultValue() const = 0;
  // [any] The plug-in sets the value and tells the host's automation.
  virtual void SetNormalizedValue(double normalizedValue) = 0;
  // [host] The host's value arrives; the host is not told again.
  virtual void UpdateNormalizedValue(double normalizedValue) = 0;
  // [any] Gesture begin / end, told to the host's automation.
  virtual void Touch() = 0;
  virtual void Release() = 0;

  // [host] Set while the parameters are created, read by the host's queries.
  virtual uint32_t GetNumberOfSteps() const = 0;
  // Refuses 0 (the previous count stays).
  virtual void SetNumberOfSteps(uint32_t steps) = 0;
  virtual AAX_EParameterType GetType() const = 0;
  virtual void SetType(AAX_EParameterType type) = 0;

  // [host] Text of the normalised value in at most maxLength bytes; false when there is none.
  virtual bool GetStringFromNormalizedValue(double normalizedValue, int32_t maxLength, AAX_CString* text) const = 0;
  // [host] false (value untouched) when the text means no value.
  virtual bool GetNormalizedValueFromString(const AAX_CString& text, double* normalizedValue) const = 0;

  virtual void SetAutomationDelegate(AAX_IAutomationDelegate* automation) = 0;
};
