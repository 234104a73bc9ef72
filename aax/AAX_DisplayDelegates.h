#pragma once

// Display delegates: how a parameter's real value is shown to the user and read back.

#include "aax/AAX_CString.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

template <typename T> class AAX_IDisplayDelegate
{
public:
  virtual ~AAX_IDisplayDelegate() = default;
  virtual AAX_IDisplayDelegate* Clone() const = 0;
  // [host] The text of value in at most maxNumChars bytes; false when there is none.
  virtual bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const = 0;
  // [host] false (value untouched) when the text means no value.
  virtual bool StringToValue(const AAX_CString& valueString, T* value) const = 0;
};

// Two fixed texts, for false and for true.
template <typename T> class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
  AAX_CBinaryDisplayDelegate(const char* falseString, const char* trueString)
      : mFalse(falseString ? falseString : ""), mTrue(trueString ? trueString : "")
  {
  }
  // [host] AAX_IDisplayDelegate hooks.
  AAX_CBinaryDisplayDelegate* Clone() const override { return new AAX_CBinaryDisplayDelegate(*this); }
  bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const override
  {
    if (!valueString)
      return false;
    valueString->Set(value ? mTrue.c_str() : mFalse.c_str());
    if (maxNumChars >= 0)
      valueString->Truncate(static_cast<size_t>(maxNumChars));
    return true;
  }
  bool StringToValue(const AAX_CString& valueString, T* value) const override
  {
    if (!value)
      return false;
    if (valueString == mTrue.c_str())
      *value = true;
    else if (valueString == mFalse.c_str())
      *value = false;
    else
      return false;
    return true;
  }

private:
  std::string mFalse;
  std::string mTrue;
};

// A text per value; a value without one shows "String Not Found".
template <typename T> class AAX_CStringDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
  explicit AAX_CStringDisplayDelegate(const std::map<T, std::string>& valueToStringMap) : mTexts(valueToStringMap) {}
  // [host] AAX_IDisplayDelegate hooks.
  AAX_CStringDisplayDelegate* Clone() const override { return new AAX_CStringDisplayDelegate(*this); }
  bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const override
  {
    if (!valueString)
      return false;
    const auto it = mTexts.find(value);
    valueString->Set(it == mTexts.end() ? "String Not Found" : it->second.c_str());
    if (maxNumChars >= 0)
      valueString->Truncate(static_cast<size_t>(maxNumChars));
    return true;
  }
  bool StringToValue(const AAX_CString& valueString, T* value) const override
  {
    for (const auto& [v, text] : mTexts)
      if (valueString == text.c_str())
      {
        if (value)
          *value = v;
        return true;
      }
    return false;
  }

private:
  std::map<T, std::string> mTexts;
};

// The number with Precision decimals (and a space after it when SpaceAfter is non-zero), cut to
// the host's length with a trailing "." dropped.
template <typename T, int Precision = 2, int SpaceAfter = 0>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
  // [host] AAX_IDisplayDelegate hooks.
  AAX_CNumberDisplayDelegate* Clone() const override { return new AAX_CNumberDisplayDelegate(*this); }
  bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const override
  {
    if (!valueString)
      return false;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%s", Precision, static_cast<double>(value), SpaceAfter ? " " : "");
    valueString->Set(text);
    if (maxNumChars >= 0)
    {
      valueString->Truncate(static_cast<size_t>(maxNumChars));
      if (valueString->Length() > 0 && valueString->Get()[valueString->Length() - 1] == '.')
        valueString->Truncate(valueString->Length() - 1);
    }
    return true;
  }
  bool StringToValue(const AAX_CString& valueString, T* value) const override
  {
    const char* text = valueString.Get();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    if (end == text || errno == ERANGE || !std::isfinite(v))
      return false;
    if (value)
      *value = static_cast<T>(v);
    return true;
  }
};

// Wraps another display and adds a unit text directly after the number when it fits; a
// trailing unit is stripped before the text is read back.
template <typename T> class AAX_CUnitDisplayDelegateDecorator : public AAX_IDisplayDelegate<T>
{
public:
  AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& inner, const char* unit)
      : mInner(inner.Clone()), mUnit(unit ? unit : "")
  {
  }
  AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other)
      : mInner(other.mInner->Clone()), mUnit(other.mUnit)
  {
  }
  AAX_CUnitDisplayDelegateDecorator& operator=(const AAX_CUnitDisplayDelegateDecorator&) = delete;
  ~AAX_CUnitDisplayDelegateDecorator() override { delete mInner; }

  // [host] AAX_IDisplayDelegate hooks.
  AAX_CUnitDisplayDelegateDecorator* Clone() const override { return new AAX_CUnitDisplayDelegateDecorator(*this); }
  bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const override
  {
    if (!mInner->ValueToString(value, maxNumChars, valueString))
      return false;
    if (maxNumChars < 0 || valueString->Length() + mUnit.size() <= static_cast<size_t>(maxNumChars))
      valueString->Append(mUnit.c_str());
    return true;
  }
  bool StringToValue(const AAX_CString& valueString, T* value) const override
  {
    AAX_CString number = valueString;
    const size_t n = number.Length();
    if (!mUnit.empty() && n >= mUnit.size() && std::strcmp(number.Get() + n - mUnit.size(), mUnit.c_str()) == 0)
      number.Truncate(n - mUnit.size());
    return mInner->StringToValue(number, value);
  }

private:
  AAX_IDisplayDelegate<T>* mInner; // owned
  std::string mUnit;
};
