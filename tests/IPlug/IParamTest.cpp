/*
 * Tests how an IParam's setup fixes type, range, step, flags, shape and display texts, and what
 * the other methods derive from it. AssignValue, FromUnit and ToUnit, FormatValue, DisplayTextFor
 * and ParseText all work from that setup. Stepped parameters round to their step, half away from
 * zero, and assigned or parsed numbers are clamped to the range. Name, label, group and display
 * texts are held in fields of at most 31 characters, and any longer text is cut. The setup
 * functions share a trailing argument order: label, flags, group, then a shape or texts, unit, and
 * display and parse functions.
 */
#include "IPlug/IParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using iplug::IParam;

namespace
{
// The exponent of the low-frequency power curve, which falls in display type code 6.
constexpr double kE = 2.718281828459045;

// The effect's own parameters make realistic fixtures.
void SetupThreshold(IParam& p)
{
  p.SetupDouble("threshold", -30.0, -60.0, 0.0, 0.1, "dB");
}
void SetupLowFreq(IParam& p)
{
  p.SetupDouble("low freq", 95.2, 95.2, 3227.9, 1.0, "Hz", 0, "", IParam::ShapePowCurve(kE));
}
void SetupFilterType(IParam& p)
{
  p.SetupEnum("filter type", 1, 2);
  p.SetValueText(0, "all pass");
  p.SetValueText(1, "low pass");
}

// FormatValue writes into an out string. This returns it so cases can compare directly. With
// normalised set, v is read as 0..1.
std::string Format(const IParam& p, double v, bool normalised = false, bool useTexts = true)
{
  std::string out;
  p.FormatValue(v, normalised, out, useTexts);
  return out;
}
} // namespace

TEST(IParam, ConstructionDefaults)
{
  IParam p;
  EXPECT_EQ(p.Type(), IParam::kTypeNone);
  EXPECT_EQ(p.Unit(), 21);
  EXPECT_EQ(p.CurrentValue(), 0.0);
  EXPECT_EQ(p.Min(), 0.0);
  EXPECT_EQ(p.Max(), 1.0);
  EXPECT_EQ(p.Step(), 1.0);
  EXPECT_STREQ(p.Name(), "");
  EXPECT_EQ(p.GetShape().DisplayTypeCode(), 0);
  EXPECT_EQ(p.DisplayTextCount(), 0);
}

TEST(IParam, SetupKindsSetTypeRangeAndSteppedFlag)
{
  IParam d, i, e, b;
  d.SetupDouble("fx level", 0.75, 0.0, 1.0, 0.001);
  i.SetupInt("resonators", 4, 1, 4);
  SetupFilterType(e);
  b.SetupBool("limit", true);

  struct Case
  {
    const IParam& p;
    IParam::EParamType type;
    double min, max, step, value;
    // Int, enum and bool setups set kFlagStepped. A double set up without flags has none.
    int flags;
  } cases[] = {
      {d, IParam::kTypeDouble, 0, 1, 0.001, 0.75, 0},
      {i, IParam::kTypeInt, 1, 4, 1, 4, IParam::kFlagStepped},
      {e, IParam::kTypeEnum, 0, 1, 1, 1, IParam::kFlagStepped},
      {b, IParam::kTypeBool, 0, 1, 1, 1, IParam::kFlagStepped},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.p.Name());
    EXPECT_EQ(c.p.Type(), c.type);
    EXPECT_EQ(c.p.Min(), c.min);
    EXPECT_EQ(c.p.Max(), c.max);
    EXPECT_EQ(c.p.Step(), c.step);
    EXPECT_EQ(c.p.CurrentValue(), c.value);
    EXPECT_EQ(c.p.Default(), c.value);
    EXPECT_EQ(c.p.Flags(), c.flags);
    EXPECT_EQ(c.p.Unit(), IParam::kUnitCustom);
  }
  // The bool's two default texts are the "off" and "on" that FormatValue prints.
  EXPECT_EQ(b.DisplayTextCount(), 2);
}

TEST(IParam, RangeIsNeverNarrowerThanOneStep)
{
  IParam p;
  // A zero-width range is widened to min + step, here 1, and the default 5 is then clamped to 1.
  p.SetupDouble("x", 5.0, 0.0, 0.0, 1.0);
  EXPECT_EQ(p.Max(), 1.0);
  EXPECT_EQ(p.CurrentValue(), 1.0);
}

TEST(IParam, AssignValueRoundsSteppedAndClamps)
{
  IParam stepped;
  stepped.SetupInt("n", 2, 1, 4);
  IParam smooth;
  smooth.SetupDouble("x", 0.5, 0.0, 1.0, 0.25);
  IParam negativeStep;
  negativeStep.SetupDouble("x", 0.0, 0.0, 2.0, -0.5, "", IParam::kFlagStepped);

  struct Case
  {
    const char* what;
    IParam& p;
    // Stepped values go to the nearest step, half away from zero: 2.5 gives 3 and 1.5 gives 2.
    // Infinities clamp, and NaN falls back to the default. A negative step rounds by its size 0.5,
    // so 0.8 gives 1.0 and 1.25 gives 1.5.
    double in, held;
  } cases[] = {
      {"half rounds up", stepped, 2.5, 3},
      {"half rounds away from zero", stepped, 1.5, 2},
      {"above max", stepped, 7, 4},
      {"below min", stepped, -3, 1},
      {"+inf", stepped, std::numeric_limits<double>::infinity(), 4},
      {"NaN gives the default", stepped, std::nan(""), 2},
      {"not stepped keeps fractions", smooth, 0.3, 0.3},
      {"not stepped clamps", smooth, 1.5, 1.0},
      {"NaN on double", smooth, std::nan(""), 0.5},
      {"negative step still rounds", negativeStep, 0.8, 1.0},
      {"negative step rounds half away from zero", negativeStep, 1.25, 1.5},
  };
  for (const Case& c : cases)
  {
    c.p.AssignValue(c.in);
    EXPECT_EQ(c.p.CurrentValue(), c.held) << c.what;
  }
}

TEST(IParam, DisplayPrecisionFollowsStep)
{
  struct Case
  {
    double step;
    int precision;
  } cases[] = {{0.001, 3}, {0.1, 1}, {1.0, 0}, {5.0, 0}, {0.25, 2}, {0.00001, 5}, {0.0000001, 6}};
  for (const Case& c : cases)
  {
    IParam p;
    p.SetupDouble("x", 0.0, 0.0, 10.0, c.step);
    EXPECT_EQ(p.DisplayPrecision(), c.precision) << "step " << c.step;
  }
}

TEST(IParam, ShapeDisplayTypeCodes)
{
  struct Case
  {
    double exponent;
    int code;
  } cases[] = {{kE, 6},        {2.51, 6}, {2.5, 4}, {2.0, 4}, {1.51, 4}, {1.5, 0}, {1.0, 0},
               {2.0 / 3.0, 0}, {0.66, 3}, {0.5, 3}, {0.4, 3}, {0.39, 5}, {0.1, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(IParam::ShapePowCurve(c.exponent).DisplayTypeCode(), c.code) << "e = " << c.exponent;
  EXPECT_EQ(IParam::ShapeLinear().DisplayTypeCode(), 0);
}

TEST(IParam, NormalisedMappingOfLinearAndPowerCurve)
{
  IParam lowFreq;
  SetupLowFreq(lowFreq);
  EXPECT_EQ(lowFreq.GetShape().DisplayTypeCode(), 6);

  // Not stepped, so the mapped value is not rounded.
  const double expected = 95.2 + std::pow(0.5, kE) * (3227.9 - 95.2);
  EXPECT_DOUBLE_EQ(lowFreq.FromUnit(0.5), expected);
  EXPECT_NEAR(lowFreq.FromUnit(0.5), 571.23, 0.005);
  lowFreq.AssignNormalised(0.5);
  EXPECT_DOUBLE_EQ(lowFreq.CurrentValue(), expected);
  EXPECT_NEAR(lowFreq.NormalisedValue(), 0.5, 1e-12);

  IParam threshold;
  SetupThreshold(threshold);
  struct Case
  {
    const IParam& p;
    double normalised, value;
  } cases[] = {
      {threshold, 0.0, -60.0},
      {threshold, 0.5, -30.0},
      {threshold, 1.0, 0.0},
      {lowFreq, 0.0, 95.2},
      {lowFreq, 1.0, 3227.9},
      // Outside 0..1 the input is clamped (a power of a negative number would be NaN).
      {lowFreq, -0.5, 95.2},
      {lowFreq, 1.5, 3227.9},
      {threshold, 2.0, 0.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.p.Name()) + " n=" + std::to_string(c.normalised));
    EXPECT_DOUBLE_EQ(c.p.FromUnit(c.normalised), c.value);
    if (c.normalised >= 0.0 && c.normalised <= 1.0)
    {
      // Only in-range inputs are inverted, since clamped ones cannot map back to themselves.
      EXPECT_NEAR(c.p.ToUnit(c.value), c.normalised, 1e-12);
    }
  }
  // Values outside the range map to the ends.
  EXPECT_EQ(lowFreq.ToUnit(10.0), 0.0);
  EXPECT_EQ(lowFreq.ToUnit(1e6), 1.0);

  // Round trip across the power curve.
  for (double n = 0.0; n <= 1.0; n += 0.0625)
    EXPECT_NEAR(lowFreq.ToUnit(lowFreq.FromUnit(n)), n, 1e-12) << n;
}

TEST(IParam, ZeroStepGivesAnEmptyRangeWithoutNaN)
{
  IParam p;
  // Min equals max at 3 with step 0. Both directions still return finite ends: 0 from ToUnit and 3
  // from FromUnit.
  p.SetupDouble("x", 3.0, 3.0, 3.0, 0.0, "", IParam::kFlagStepped, "", IParam::ShapePowCurve(2.0));
  EXPECT_EQ(p.CurrentValue(), 3.0);
  EXPECT_EQ(p.ToUnit(3.0), 0.0);
  EXPECT_EQ(p.FromUnit(0.7), 3.0);
}

TEST(IParam, FormatValue)
{
  IParam threshold, lowFreq, fx, filterType, cpu, count;
  SetupThreshold(threshold);
  SetupLowFreq(lowFreq);
  fx.SetupDouble("fx level", 0.75, 0.0, 1.0, 0.001);
  SetupFilterType(filterType);
  cpu.SetupBool("CPU killer", false);
  count.SetupInt("resonators", 4, 1, 4);

  IParam negated, signedDb, signedInt;
  negated.SetupDouble("gain", 0.0, -10.0, 10.0, 0.1, "", IParam::kFlagNegateDisplay);
  signedDb.SetupDouble("trim", 0.0, -10.0, 10.0, 0.1, "", IParam::kFlagSignDisplay);
  signedInt.SetupInt("semis", 0, -12, 12, "", IParam::kFlagSignDisplay);

  struct Case
  {
    const IParam& p;
    double v;
    bool normalised, useTexts;
    // Decimals follow the step, so lowFreq's step of 1 prints 571.23 as "571" and threshold's 0.1
    // prints "-30.0". Normalised inputs are mapped to a value first. The negate flag flips the
    // shown sign. The sign flag adds '+' to positive values but not to zero.
    const char* text;
  } cases[] = {
      {threshold, -30.0, false, true, "-30.0"},
      {threshold, 0.5, true, true, "-30.0"},
      {lowFreq, 95.2, false, true, "95"},
      {lowFreq, 3227.9, false, true, "3228"},
      {lowFreq, 0.5, true, true, "571"},
      {fx, 0.75, false, true, "0.750"},
      {count, 3.0, false, true, "3"},
      {filterType, 0.0, false, true, "all pass"},
      {filterType, 1.0, false, true, "low pass"},
      {filterType, 1.0, false, false, "1"},
      {filterType, 0.5, false, true, "1"}, // no text of its own: the number, rounded half away from zero
      {cpu, 0.0, false, true, "off"},
      {cpu, 1.0, false, true, "on"},
      {cpu, 1.0, true, true, "on"},
      {negated, 3.0, false, true, "-3.0"},
      {negated, -2.5, false, true, "2.5"},
      {negated, 0.0, false, true, "0.0"},
      {signedDb, 3.0, false, true, "+3.0"},
      {signedDb, -3.0, false, true, "-3.0"},
      {signedDb, 0.0, false, true, "0.0"},
      {signedInt, 5.0, false, true, "5"}, // whole numbers never carry the forced sign
  };
  for (const Case& c : cases)
    EXPECT_EQ(Format(c.p, c.v, c.normalised, c.useTexts), c.text) << c.p.Name() << " " << c.v;
}

TEST(IParam, EmptyDisplayTextFallsThroughToTheNumber)
{
  IParam p;
  // The arguments after the count are label, flags and group, then the texts. The empty second
  // text still counts as one of the 3 texts.
  p.SetupEnum("mode", 0, 3, "", 0, "", "first", "", "third");
  EXPECT_EQ(p.DisplayTextCount(), 3);
  EXPECT_EQ(Format(p, 0), "first");
  EXPECT_EQ(Format(p, 1), "1");
  EXPECT_EQ(Format(p, 2), "third");
}

TEST(IParam, DisplayFunctionReplacesFormattingAndIsCut)
{
  IParam p;
  p.SetupDouble("x", 0.5, 0.0, 1.0, 0.01, "", 0, "", IParam::ShapeLinear(), IParam::kUnitCustom,
                [](double v, std::string& out) { out = "v=" + std::to_string(v) + std::string(40, '!'); });
  p.SetValueText(0.5, "half"); // the function wins over display texts
  const std::string text = Format(p, 0.5);
  EXPECT_EQ(text.rfind("v=0.5", 0), 0u);
  EXPECT_EQ(text.size(), 31u);
}

TEST(IParam, EnumTexts)
{
  IParam three, nullFirst, fewer, none;
  three.SetupEnum("three", 0, 3, "", 0, "", "a", "b", "c");
  // A null first text ends reading at once, so nothing is stored.
  nullFirst.SetupEnum("null", 0, 3, "", 0, "", nullptr, "b", "c");
  fewer.SetupEnum("fewer", 0, 3, "", 0, "", "a", "b"); // only the given texts are read
  none.SetupEnum("none", 0, 3);
  EXPECT_EQ(three.DisplayTextCount(), 3);
  EXPECT_EQ(nullFirst.DisplayTextCount(), 0);
  EXPECT_EQ(fewer.DisplayTextCount(), 2);
  EXPECT_EQ(none.DisplayTextCount(), 0);

  double value = -1;
  EXPECT_STREQ(three.DisplayTextAt(2, &value), "c");
  EXPECT_EQ(value, 2.0);
  // An index outside 0..2 returns null and leaves the value output as it was.
  EXPECT_EQ(three.DisplayTextAt(3, &value), nullptr);
  EXPECT_EQ(three.DisplayTextAt(-1, &value), nullptr);
  EXPECT_EQ(value, 2.0);
  EXPECT_STREQ(three.DisplayTextFor(1.0), "b");
  // A value with no text gives an empty string, not null.
  EXPECT_STREQ(three.DisplayTextFor(1.5), "");
}

TEST(IParam, SetValueTextKeepsTheFirstEntryForAValue)
{
  IParam p;
  p.SetupBool("switch", false, "", 0, "", "off", "on");
  // The second text for value 1 is still stored, giving 3, but lookup returns the earlier "on".
  p.SetValueText(1, "ON AGAIN");
  EXPECT_EQ(p.DisplayTextCount(), 3);
  EXPECT_STREQ(p.DisplayTextFor(1), "on");
}

TEST(IParam, LongTextsAreCutToTheField)
{
  const std::string longText(60, 'x');
  IParam p;
  p.SetupBool(longText.c_str(), false, longText.c_str(), 0, longText.c_str(), longText.c_str(), "on");
  const std::string cut(31, 'x');
  EXPECT_EQ(p.Name(), cut);
  EXPECT_EQ(p.Label(), cut);
  EXPECT_EQ(p.Group(), cut);
  EXPECT_EQ(p.DisplayTextFor(0), cut);
  // The cut text parses back to 0, the value whose cut display text it is.
  EXPECT_EQ(p.ParseText(cut.c_str()), 0.0);
}

TEST(IParam, VisibleLabel)
{
  IParam threshold, cpu, mode;
  SetupThreshold(threshold);
  cpu.SetupBool("CPU killer", false, "unused");
  // The label is visible only when the current value has no non-empty display text. The bool's
  // "off" hides "unused", and mode value 1 has an empty text.
  mode.SetupEnum("mode", 1, 3, "st", 0, "", "first", "", "third");

  EXPECT_STREQ(threshold.VisibleLabel(), "dB");
  EXPECT_STREQ(cpu.VisibleLabel(), "");
  EXPECT_STREQ(mode.VisibleLabel(), "st"); // value 1 has an empty text
  mode.AssignValue(2);
  EXPECT_STREQ(mode.VisibleLabel(), "");
}

TEST(IParam, ParseText)
{
  IParam filterType, cpu, threshold, lowFreq, negated, parsed;
  SetupFilterType(filterType);
  cpu.SetupBool("CPU killer", false);
  SetupThreshold(threshold);
  SetupLowFreq(lowFreq);
  negated.SetupDouble("gain", 0.0, -10.0, 10.0, 0.1, "", IParam::kFlagNegateDisplay);
  parsed.SetupDouble("x", 0.0, 0.0, 10.0, 0.1, "", 0, "", IParam::ShapeLinear(), IParam::kUnitCustom, {},
                     [](const char* text) { return 100.0 + std::strlen(text); });
  threshold.SetValueText(-100.0, "silence"); // a display text's value is returned unclamped

  struct Case
  {
    const IParam& p;
    const char* text;
    double value;
  } cases[] = {
      {filterType, "low pass", 1.0},
      {filterType, "all pass", 0.0},
      {filterType, "high pass", 0.0},
      {filterType, "1", 0.0}, // no number is read for enum parameters
      {cpu, "on", 1.0},
      {cpu, "1", 0.0},
      {threshold, "-12.5 dB", -12.5},
      {threshold, "-99", -60.0},
      {threshold, "12", 0.0},
      {threshold, "abc", 0.0},
      {threshold, "", 0.0},
      {threshold, "silence", -100.0},
      {threshold, "nan", -30.0},
      {lowFreq, "440Hz", 440.0},
      {negated, "3", -3.0},
      {parsed, "abc", 10.0}, // the function's result is clamped
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(c.p.ParseText(c.text), c.value) << c.p.Name() << " \"" << c.text << "\"";
  // A null text gives 0 rather than a clamped or default value.
  EXPECT_EQ(threshold.ParseText(nullptr), 0.0);
}

TEST(IParam, SetupReplacesTheShape)
{
  IParam p;
  SetupLowFreq(p);
  EXPECT_EQ(p.GetShape().DisplayTypeCode(), 6);
  // A second setup without a shape argument returns to the linear shape, code 0.
  p.SetupDouble("x", 0.0, 0.0, 1.0, 0.1);
  EXPECT_EQ(p.GetShape().DisplayTypeCode(), 0);
  EXPECT_EQ(p.Type(), IParam::kTypeDouble); // the first setup's type stays
}
