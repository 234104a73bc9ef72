#pragma once

// Tapers: how a parameter's real value maps to the host's normalised 0..1 and back.

#include <algorithm>
#include <cmath>

template <typename T> class AAX_ITaperDelegate
{
public:
  virtual ~AAX_ITaperDelegate() = default;
  virtual AAX_ITaperDelegate* Clone() const = 0;
  // [any] Pure: value reads on any thread, the audio thread included, go through these.
  virtual T GetMinimumValue() const = 0;
  virtual T GetMaximumValue() const = 0;
  virtual T ConstrainRealValue(T value) const = 0;
  virtual T NormalizedToReal(double normalized) const = 0;
  virtual double RealToNormalized(T real) const = 0;
};

// false below one half, true from one half on; true is 1.
template <typename T> class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
  AAX_CBinaryTaperDelegate* Clone() const override { return new AAX_CBinaryTaperDelegate(*this); }
  // [any] AAX_ITaperDelegate hooks.
  T GetMinimumValue() const override { return false; }
  T GetMaximumValue() const override { return true; }
  T ConstrainRealValue(T value) const override { return value; }
  T NormalizedToReal(double normalized) const override { return normalized >= 0.5; }
  double RealToNormalized(T real) const override { return real ? 1.0 : 0.0; }
};

// value = min + n * (max - min), rounded to 1 / RealPrecision (integers for 1), within [min, max].
template <typename T, int RealPrecision = 1000> class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
  AAX_CLinearTaperDelegate(T minValue = 0, T maxValue = 1) : mMin(minValue), mMax(maxValue) {}
  AAX_CLinearTaperDelegate* Clone() const override { return new AAX_CLinearTaperDelegate(*this); }
  // [any] AAX_ITaperDelegate hooks.
  T GetMinimumValue() const override { return mMin; }
  T GetMaximumValue() const override { return mMax; }
  T ConstrainRealValue(T value) const override
  {
    const T lo = std::min(mMin, mMax);
    const T hi = std::max(mMin, mMax);
    if (RealPrecision > 0)
      value = static_cast<T>(std::round(static_cast<double>(value) * RealPrecision) / RealPrecision);
    return std::clamp(value, lo, hi);
  }
  T NormalizedToReal(double normalized) const override
  {
    const double n = std::clamp(std::isnan(normalized) ? 0.0 : normalized, 0.0, 1.0);
    const double real = static_cast<double>(mMin) + n * (static_cast<double>(mMax) - static_cast<double>(mMin));
    const double rounded = RealPrecision > 0 ? std::round(real * RealPrecision) / RealPrecision : real;
    return ConstrainRealValue(static_cast<T>(rounded));
  }
  double RealToNormalized(T real) const override
  {
    if (mMax == mMin)
      return 0.0;
    real = ConstrainRealValue(real);
    return (static_cast<double>(real) - static_cast<double>(mMin)) /
           (static_cast<double>(mMax) - static_cast<double>(mMin));
  }

private:
  T mMin;
  T mMax;
};
