#pragma once

#include "aax/AAX_DisplayDelegates.h"
#include "aax/AAX_IAutomationDelegate.h"
#include "aax/AAX_IParameter.h"
#include "aax/AAX_TaperDelegates.h"

#include <atomic>
#include <memory>
#include <string>
#include <type_traits>

// A parameter of real type T (bool, int or double) with its own copies of a taper and a display.
template <typename T> class AAX_CParameter : public AAX_IParameter
{
public:
  AAX_CParameter(const char* identifier, const char* name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                 const AAX_IDisplayDelegate<T>& display, bool automatable)
      : mID(identifier ? identifier : ""), mName(name ? name : ""), mTaper(taper.Clone()), mDisplay(display.Clone()),
        mAutomatable(automatable)
  {
    mDefault = mTaper->ConstrainRealValue(defaultValue);
    mValue.store(mDefault);
  }

  const char* Identifier() const override { return mID.c_str(); }
  const char* Name() const override { return mName.c_str(); }
  bool Automatable() const override { return mAutomatable; }
  AAX_EParameterValueType GetValueType() const override
  {
    if constexpr (std::is_same_v<T, bool>)
      return AAX_eParameterValueType_Bool;
    else if constexpr (std::is_same_v<T, float>)
      return AAX_eParameterValueType_Float;
    else if constexpr (std::is_same_v<T, double>)
      return AAX_eParameterValueType_Double;
    else
      return AAX_eParameterValueType_Int32;
  }

  T GetValue() const { return mValue.load(std::memory_order_acquire); }
  const AAX_ITaperDelegate<T>& Taper() const { return *mTaper; }

  // [any] The value is atomic; SetNormalizedValue also tells the host's automation.
  double GetNormalizedValue() const override { return mTaper->RealToNormalized(GetValue()); }
  double GetNormalizedDefaultValue() const override { return mTaper->RealToNormalized(mDefault); }
  void SetNormalizedValue(double normalizedValue) override
  {
    UpdateNormalizedValue(normalizedValue);
    if (mAutomation)
      mAutomation->PostCurrentValue(mID.c_str(), normalizedValue);
  }
  // [host] The host's value; the host is not told again.
  void UpdateNormalizedValue(double normalizedValue) override
  {
    mValue.store(mTaper->NormalizedToReal(normalizedValue), std::memory_order_release);
  }
  // [any] Gesture begin / end, told to the host's automation when there is one.
  void Touch() override
  {
    if (mAutomation)
      mAutomation->TouchParameter(mID.c_str());
  }
  void Release() override
  {
    if (mAutomation)
      mAutomation->ReleaseParameter(mID.c_str());
  }

  // [host] Set while the parameters are created, read by the host's queries.
  uint32_t GetNumberOfSteps() const override { return mSteps; }
  void SetNumberOfSteps(uint32_t steps) override
  {
    if (steps > 0)
      mSteps = steps;
  }
  AAX_EParameterType GetType() const override { return mType; }
  void SetType(AAX_EParameterType type) override { mType = type; }

  // [host] Through the taper and the display; a read-back value is constrained to the taper.
  bool GetStringFromNormalizedValue(double normalizedValue, int32_t maxLength, AAX_CString* text) const override
  {
    return mDisplay->ValueToString(mTaper->NormalizedToReal(normalizedValue), maxLength, text);
  }
  bool GetNormalizedValueFromString(const AAX_CString& text, double* normalizedValue) const override
  {
    T real{};
    if (!mDisplay->StringToValue(text, &real))
      return false;
    if (normalizedValue)
      *normalizedValue = mTaper->RealToNormalized(mTaper->ConstrainRealValue(real));
    return true;
  }

  void SetAutomationDelegate(AAX_IAutomationDelegate* automation) override { mAutomation = automation; }

private:
  std::string mID;
  std::string mName;
  std::unique_ptr<AAX_ITaperDelegate<T>> mTaper;
  std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplay;
  bool mAutomatable;
  T mDefault{};
  std::atomic<T> mValue{};
  uint32_t mSteps = 128;
  AAX_EParameterType mType = AAX_eParameterType_Continuous;
  AAX_IAutomationDelegate* mAutomation = nullptr;
};
