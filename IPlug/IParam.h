#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace iplug
{
// One automatable parameter: type, range, step, default, the current value, names,
// display rules, value texts and the mapping between its own units and the normalised
// range 0..1 used by hosts and controls.
//
// Threads: a parameter is defined once (Setup*, SetValueText) before any other thread
// sees it; after that only the value changes. The value is a 64-bit double read and
// written atomically, so the audio, host and UI threads use it without locks. All other
// members are read-only after definition and safe to read from any thread.
//
// Texts (name, label, group, display texts) are stored in fixed 32-byte fields; longer
// texts are cut at 31 bytes (at a byte, not a character boundary) instead of overrunning
// the field.
class IParam
{
public:
  enum EParamType
  {
    kTypeNone = 0,
    kTypeBool = 1,
    kTypeInt = 2,
    kTypeEnum = 3,
    kTypeDouble = 4
  };

  // Flag bits.
  static constexpr int kFlagCannotAutomate = 1; // the host adapter registers it as not automatable
  static constexpr int kFlagStepped = 2;        // values snap to multiples of the step
  static constexpr int kFlagNegateDisplay = 4;  // shown (and parsed) with the opposite sign
  static constexpr int kFlagSignDisplay = 8;    // non-zero values shown with a forced sign

  // Unit code handed to hosts; "custom" is the only one this program uses.
  static constexpr int kUnitCustom = 21;

  // Capacity of every text field, terminator included.
  static constexpr int kMaxTextLength = 32;

  // Mapping between the parameter's own units and 0..1. Variants hold only their own
  // settings and read the range from the parameter, so one shape may serve any range.
  class Shape
  {
  public:
    virtual ~Shape() = default;
    // [any] A new heap copy of this shape.
    virtual std::unique_ptr<Shape> Duplicate() const = 0;
    // [any] Called once the parameter has taken the shape; the built-in variants do nothing.
    virtual void Attach(const IParam& param);
    // [any] A small integer hosts may use to pick a display taper (0 = linear).
    virtual int DisplayTypeCode() const = 0;
    // [any] Normalised 0..1 -> own units (not clamped).
    virtual double ToValue(double normalised, const IParam& param) const = 0;
    // [any] Own units (within the range) -> normalised 0..1.
    virtual double ToNormalised(double value, const IParam& param) const = 0;
  };

  // value = min + n * (max - min)
  class ShapeLinear : public Shape
  {
  public:
    // [any] Shape hooks; const and pure.
    std::unique_ptr<Shape> Duplicate() const override;
    int DisplayTypeCode() const override;
    double ToValue(double normalised, const IParam& param) const override;
    double ToNormalised(double value, const IParam& param) const override;
  };

  // value = min + n^e * (max - min); e > 1 gives finer control near min.
  class ShapePowCurve : public Shape
  {
  public:
    explicit ShapePowCurve(double exponent) : mExponent(exponent) {}
    // [any] Shape hooks; const and pure.
    std::unique_ptr<Shape> Duplicate() const override;
    // [any] 6 if e > 2.5, 4 if e > 1.5, 5 if e < 0.4, 3 if e < 2/3, else 0.
    int DisplayTypeCode() const override;
    double ToValue(double normalised, const IParam& param) const override;
    double ToNormalised(double value, const IParam& param) const override;
    double Exponent() const { return mExponent; }

  private:
    double mExponent;
  };

  // Replaces the built-in formatting: (value in own units, out text).
  using DisplayFunc = std::function<void(double, std::string&)>;
  // Replaces the built-in parsing: text -> value in own units (clamped afterwards).
  using TextToValueFunc = std::function<double(const char*)>;

  IParam();
  ~IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  // Definition --------------------------------------------------------------------------

  // The range is never narrower than one step: max becomes max(min + step, max).
  // The display precision follows from the step (0.001 -> 3 decimals, 1 -> 0).
  void SetupDouble(const char* name, double defaultValue, double min, double max, double step, const char* label = "",
                   int flags = 0, const char* group = "", const Shape& shape = ShapeLinear(), int unit = kUnitCustom,
                   DisplayFunc displayFunc = {}, TextToValueFunc textToValueFunc = {});

  // Step 1, stepped.
  void SetupInt(const char* name, int defaultValue, int min, int max, const char* label = "", int flags = 0,
                const char* group = "");

  // Values 0..count-1, stepped. With texts, the first min(count, number of texts) values
  // get them as display texts; a null first text adds none.
  template <typename... Texts>
  void SetupEnum(const char* name, int defaultValue, int count, const char* label = "", int flags = 0,
                 const char* group = "", Texts... texts)
  {
    const char* list[] = {static_cast<const char*>(texts)..., nullptr};
    SetupEnumWithTexts(name, defaultValue, count, label, flags, group, list, static_cast<int>(sizeof...(texts)));
  }

  // Values 0 and 1, stepped, shown as offText and onText.
  void SetupBool(const char* name, bool defaultValue, const char* label = "", int flags = 0, const char* group = "",
                 const char* offText = "off", const char* onText = "on");

  // Appends a display text; an existing entry for the same value stays and wins lookups.
  void SetValueText(double value, const char* text);

  // Value ---------------------------------------------------------------------------------

  double CurrentValue() const { return mValue.load(std::memory_order_acquire); }
  // Stores ClampToRange(v) atomically.
  void AssignValue(double v);
  // Rounds to the step when stepped (half away from zero), then clamps to [min, max].
  // NaN, which no range holds, becomes the default.
  double ClampToRange(double v) const;
  // Normalised (clamped to 0..1) -> own units, clamped to the range.
  double FromUnit(double normalised) const;
  void AssignNormalised(double normalised) { AssignValue(FromUnit(normalised)); }
  // Own units -> normalised, in 0..1.
  double ToUnit(double value) const;
  double NormalisedValue() const { return ToUnit(CurrentValue()); }

  // Texts ---------------------------------------------------------------------------------

  // Text for v (normalised when isNormalised), at most 31 characters: the display function
  // if set, else a matching non-empty display text (when useDisplayTexts), else the number
  // with the display precision.
  void FormatValue(double v, bool isNormalised, std::string& out, bool useDisplayTexts = true) const;
  // Text of the first display text entry for exactly v, else "".
  const char* DisplayTextFor(double v) const;
  // Entry i's text and value; null (value untouched) when i is out of range.
  const char* DisplayTextAt(int i, double* value = nullptr) const;
  int DisplayTextCount() const { return static_cast<int>(mDisplayTexts.size()); }
  // "" when the current value (truncated) has a non-empty display text, else the label.
  const char* VisibleLabel() const;
  // Text -> value: the text-to-value function if set, else a matching display text's
  // value, else the leading number of the text (0 for enum and bool parameters).
  double ParseText(const char* text) const;

  // Getters ------------------------------------------------------------------------------

  EParamType Type() const { return mType; }
  int Unit() const { return mUnit; }
  double Min() const { return mMin; }
  double Max() const { return mMax; }
  double Step() const { return mStep; }
  double Default() const { return mDefault; }
  int DisplayPrecision() const { return mDisplayPrecision; }
  int Flags() const { return mFlags; }
  bool CanAutomate() const { return !(mFlags & kFlagCannotAutomate); }
  bool IsStepped() const { return mFlags & kFlagStepped; }
  const char* Name() const { return mName; }
  const char* Label() const { return mLabel; }
  const char* Group() const { return mGroup; }
  const Shape& GetShape() const { return *mShape; }

private:
  struct DisplayText
  {
    double mValue;
    char mText[kMaxTextLength];
  };

  void SetupEnumWithTexts(const char* name, int defaultValue, int count, const char* label, int flags,
                          const char* group, const char* const* texts, int numTexts);

  static_assert(std::atomic<double>::is_always_lock_free, "parameter values must be lock-free");

  EParamType mType = kTypeNone;
  int mUnit = kUnitCustom;
  std::atomic<double> mValue{0.0};
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  int mFlags = 0;
  char mName[kMaxTextLength] = {};
  char mLabel[kMaxTextLength] = {};
  char mGroup[kMaxTextLength] = {};
  std::unique_ptr<Shape> mShape;
  DisplayFunc mDisplayFunc;
  TextToValueFunc mTextToValueFunc;
  std::vector<DisplayText> mDisplayTexts;
};
} // namespace iplug
