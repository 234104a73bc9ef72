/*
 * Parameter definition, clamping and text conversion. Setup calls are layered: SetupBool calls
 * SetupEnum, SetupEnumWithTexts calls SetupInt, and SetupInt calls SetupDouble with step 1 and the
 * stepped flag. Only the first call in a chain sets the type. Stored values always pass through
 * ClampToRange. FromUnit and ToUnit map between 0..1 and the range through the parameter's own
 * shape copy. FormatValue and ParseText prefer a custom function, then the display-text table,
 * then plain number handling.
 */
#include "IPlug/IParam.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace iplug
{
namespace
{
// Copies src into a 32-byte field, cutting it to fit; null counts as "".
void CopyText(char (&dst)[IParam::kMaxTextLength], const char* src)
{
  // snprintf always NUL-terminates and cuts anything past kMaxTextLength - 1 characters.
  std::snprintf(dst, sizeof(dst), "%s", src ? src : "");
}

// Width of the range, or 0 when the range is empty (min == max can only come from a
// zero step), so that the shapes never divide by zero.
double Span(const IParam& p)
{
  const double span = p.Max() - p.Min();
  return span > 0.0 ? span : 0.0;
}

// (int)round(v), saturated to the int range; NaN gives 0.
int RoundToInt(double v)
{
  if (std::isnan(v))
    return 0;
  const double r = std::round(v);
  // The bounds are compared as doubles so that out-of-range values never reach the cast; 3e9 gives
  // INT_MAX.
  if (r >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (r <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(r);
}
} // namespace

// Shapes -----------------------------------------------------------------------------------

void IParam::Shape::Attach(const IParam&) {}

std::unique_ptr<IParam::Shape> IParam::ShapeLinear::Duplicate() const
{
  return std::make_unique<ShapeLinear>(*this);
}

int IParam::ShapeLinear::DisplayTypeCode() const
{
  return 0;
}

double IParam::ShapeLinear::ToValue(double normalised, const IParam& p) const
{
  return p.Min() + normalised * (p.Max() - p.Min());
}

double IParam::ShapeLinear::ToNormalised(double value, const IParam& p) const
{
  const double span = Span(p);
  return span > 0.0 ? (value - p.Min()) / span : 0.0;
}

std::unique_ptr<IParam::Shape> IParam::ShapePowCurve::Duplicate() const
{
  return std::make_unique<ShapePowCurve>(*this);
}

int IParam::ShapePowCurve::DisplayTypeCode() const
{
  // The exponent is bucketed: above 2.5 gives 6, above 1.5 gives 4, below 0.4 gives 5, below 2/3
  // gives 3, and 2/3..1.5 gives the linear code 0. So exponent 3 gives 6 and 0.5 gives 3.
  if (mExponent > 2.5)
    return 6;
  if (mExponent > 1.5)
    return 4;
  if (mExponent < 0.4)
    return 5;
  if (mExponent < 2.0 / 3.0)
    return 3;
  return 0;
}

double IParam::ShapePowCurve::ToValue(double normalised, const IParam& p) const
{
  // With range 0..100 and exponent 2, normalised 0.5 gives 25.
  return p.Min() + std::pow(normalised, mExponent) * (p.Max() - p.Min());
}

double IParam::ShapePowCurve::ToNormalised(double value, const IParam& p) const
{
  const double span = Span(p);
  // This is the inverse of ToValue: 25 in 0..100 with exponent 2 gives sqrt(0.25) = 0.5. A value
  // below Min would give NaN here, which is why ToUnit clamps first.
  return span > 0.0 ? std::pow((value - p.Min()) / span, 1.0 / mExponent) : 0.0;
}

// Definition -------------------------------------------------------------------------------

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

IParam::~IParam() = default;

void IParam::SetupDouble(const char* name, double defaultValue, double min, double max, double step, const char* label,
                         int flags, const char* group, const Shape& shape, int unit, DisplayFunc displayFunc,
                         TextToValueFunc textToValueFunc)
{
  // Only the first Setup call in a chain sets the type, so SetupInt reached from
  // SetupEnumWithTexts leaves kTypeEnum.
  if (mType == kTypeNone)
    mType = kTypeDouble;

  CopyText(mName, name);
  CopyText(mLabel, label);
  CopyText(mGroup, group);

  mMin = min;
  // The maximum is raised to at least min + step, so min 0, max 0 and step 1 give a maximum of 1.
  mMax = std::max(min + step, max);
  mStep = step;
  mDefault = defaultValue;
  mUnit = unit;
  mFlags = flags;

  mDisplayFunc = std::move(displayFunc);
  mTextToValueFunc = std::move(textToValueFunc);

  // The value starts at the default, clamped and, when stepped, rounded.
  mValue.exchange(ClampToRange(defaultValue), std::memory_order_acq_rel);

  // Decimals needed to show the step exactly, found by repeated multiplication (not
  // log10) so that 0.001 reliably gives 3.
  mDisplayPrecision = 6;
  // For step 0.25 the loop tries 0.25, then 2.5, then 25, which is whole at i = 2, giving two
  // decimals. A step needing more than five decimals keeps 6.
  double scaled = step;
  for (int i = 0; i <= 5; ++i)
  {
    if (scaled == std::floor(scaled))
    {
      mDisplayPrecision = i;
      break;
    }
    scaled *= 10.0;
  }

  // The shape is copied, so a temporary argument such as the ShapeLinear() passed by SetupInt may
  // end after this call.
  mShape = shape.Duplicate();
  mShape->Attach(*this);
}

void IParam::SetupInt(const char* name, int defaultValue, int min, int max, const char* label, int flags,
                      const char* group)
{
  if (mType == kTypeNone)
    mType = kTypeInt;
  // Step 1 with the stepped flag makes ClampToRange round every value to a whole number.
  SetupDouble(name, defaultValue, min, max, 1.0, label, flags | kFlagStepped, group, ShapeLinear(), kUnitCustom);
}

void IParam::SetupEnumWithTexts(const char* name, int defaultValue, int count, const char* label, int flags,
                                const char* group, const char* const* texts, int numTexts)
{
  if (mType == kTypeNone)
    mType = kTypeEnum;
  // count values map to 0..count-1, so count 3 gives 0, 1 and 2.
  SetupInt(name, defaultValue, 0, count - 1, label, flags | kFlagStepped, group);
  // Texts are attached only when the first is non-null, and at most min(count, numTexts) of them,
  // to values 0, 1 and so on.
  if (numTexts > 0 && texts[0])
  {
    const int n = std::min(count, numTexts);
    for (int i = 0; i < n; ++i)
      SetValueText(i, texts[i]);
  }
}

void IParam::SetupBool(const char* name, bool defaultValue, const char* label, int flags, const char* group,
                       const char* offText, const char* onText)
{
  if (mType == kTypeNone)
    mType = kTypeBool;
  // A bool is a two-value enum, with 0 for off and 1 for on.
  SetupEnum(name, defaultValue ? 1 : 0, 2, label, flags | kFlagStepped, group);
  SetValueText(0, offText);
  SetValueText(1, onText);
}

void IParam::SetValueText(double value, const char* text)
{
  DisplayText entry{value, {}};
  CopyText(entry.mText, text);
  // Entries are appended, not replaced. DisplayTextFor returns the first match, so a repeated
  // value keeps its first text.
  mDisplayTexts.push_back(entry);
}

// Value ------------------------------------------------------------------------------------

void IParam::AssignValue(double v)
{
  mValue.exchange(ClampToRange(v), std::memory_order_acq_rel);
}

double IParam::ClampToRange(double v) const
{
  if (std::isnan(v))
  {
    // A NaN would slip through the comparisons below and reach the audio code.
    v = std::isnan(mDefault) ? mMin : mDefault;
  }
  // Only a zero step is skipped (it would divide by zero); a negative step rounds to the
  // same multiples as its magnitude.
  if ((mFlags & kFlagStepped) && mStep != 0.0)
    v = std::round(v / mStep) * mStep;
  return std::clamp(v, mMin, mMax);
}

double IParam::FromUnit(double normalised) const
{
  // Outside 0..1 a power curve would give NaN for negative input; clamp first.
  if (!std::isnan(normalised))
    normalised = std::clamp(normalised, 0.0, 1.0);
  return ClampToRange(mShape->ToValue(normalised, *this));
}

double IParam::ToUnit(double value) const
{
  // The value is clamped and stepped before shaping, and a NaN result maps to 0.
  const double n = mShape->ToNormalised(ClampToRange(value), *this);
  return std::isnan(n) ? 0.0 : std::clamp(n, 0.0, 1.0);
}

// Texts ------------------------------------------------------------------------------------

void IParam::FormatValue(double v, bool isNormalised, std::string& out, bool useDisplayTexts) const
{
  // A normalised input is first mapped to real units, so display functions and texts always see
  // real values.
  if (isNormalised)
    v = FromUnit(v);

  if (mDisplayFunc)
  {
    mDisplayFunc(v, out);
    // Custom output is cut to the same length the fixed text fields hold.
    if (out.size() >= kMaxTextLength)
      out.resize(kMaxTextLength - 1);
    return;
  }

  if (useDisplayTexts)
  {
    const char* text = DisplayTextFor(v);
    // An empty string means no entry matched the exact value.
    if (text[0])
    {
      out = text;
      return;
    }
  }

  if (mFlags & kFlagNegateDisplay)
  {
    v = -v;
    if (v == 0.0)
      v = 0.0; // never "-0"
  }

  char buf[kMaxTextLength];
  // Precision 0 prints through RoundToInt, so 2.6 shows as 3, and this branch ignores the sign
  // flag. With sign display and precision 2, 1.5 shows as +1.50 while 0 stays 0.00.
  if (mDisplayPrecision == 0)
    std::snprintf(buf, sizeof(buf), "%d", RoundToInt(v));
  else if ((mFlags & kFlagSignDisplay) && v != 0.0)
    std::snprintf(buf, sizeof(buf), "%+.*f", mDisplayPrecision, v);
  else
    std::snprintf(buf, sizeof(buf), "%.*f", mDisplayPrecision, v);
  out = buf;
}

const char* IParam::DisplayTextFor(double v) const
{
  for (const DisplayText& entry : mDisplayTexts)
  {
    // Matching uses exact equality, so only precisely stored values find their text.
    if (entry.mValue == v)
      return entry.mText;
  }
  return "";
}

const char* IParam::DisplayTextAt(int i, double* value) const
{
  if (i < 0 || i >= DisplayTextCount())
    return nullptr;
  if (value)
    *value = mDisplayTexts[i].mValue;
  return mDisplayTexts[i].mText;
}

const char* IParam::VisibleLabel() const
{
  const double v = CurrentValue();
  // Truncation as for the value an integer-valued display text would carry.
  const double truncated = std::isfinite(v) ? std::trunc(v) : v;
  // A value of 1.7 is truncated to 1; if 1 has a display text, an empty label is returned instead
  // of mLabel.
  return DisplayTextFor(truncated)[0] ? "" : mLabel;
}

double IParam::ParseText(const char* text) const
{
  if (!text)
    text = "";

  if (mTextToValueFunc)
    return ClampToRange(mTextToValueFunc(text));

  for (const DisplayText& entry : mDisplayTexts)
  {
    // A text match returns the stored value as is, without clamping.
    if (std::strcmp(entry.mText, text) == 0)
      return entry.mValue;
  }

  // For enum and bool parameters, text matching no entry gives 0 rather than a parsed number.
  if (mType == kTypeEnum || mType == kTypeBool)
    return 0.0;

  double x = std::strtod(text, nullptr); // leading numeric part, 0 if none
  // The negated display is undone, so text typed as shown maps back to the stored value.
  if (mFlags & kFlagNegateDisplay)
    x = -x;
  return ClampToRange(x);
}
} // namespace iplug
