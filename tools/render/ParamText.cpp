/*
 * Turns the text after NAME= into a parameter value and builds the messages that say what a
 * parameter accepts. ParseParamValue first tries the parameter's display texts, then a leading
 * decimal number with an optional unit, and then checks wholeness and range. DescribeAccepted
 * supplies the wording that every refusal uses.
 */
#include "ParamText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace orvane::render
{
namespace
{
std::string Trim(const std::string& s)
{
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  // Only spaces and tabs are trimmed, and an all-blank string gives an empty one.
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool SameText(const std::string& a, const std::string& b)
{
  // The comparison ignores ASCII letter case, so "OFF" matches "off".
  return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string Number(double v)
{
  char text[32];
  // %g drops trailing zeros, so 0.5 prints as 0.5 and 20000 as 20000, while a million prints as
  // 1e+06.
  std::snprintf(text, sizeof(text), "%g", v);
  return text;
}

// A plain decimal number at the start of `text` ("-20", "0.5", "1e3", ".5"; no hex, no
// "inf" or "nan"); returns the characters it took, 0 if there is none.
size_t LeadingDecimal(const std::string& text, double& value)
{
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    ++i;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
    ++i, ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));)
      ++i, ++digits;
  // A sign or a dot with no digits is not a number, so "-" and "." take 0 characters.
  if (digits == 0)
    return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
  {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
      ++j;
    // An 'e' not followed by digits stays outside the number, so "5e" takes 1 character and the
    // 'e' is then read as a unit.
    if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
    {
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
        ++j;
      i = j;
    }
  }
  value = std::strtod(text.substr(0, i).c_str(), nullptr);
  // Overflow is refused: "1e999" parses to infinity, which makes this return 0.
  return std::isfinite(value) ? i : 0;
}

std::string Quoted(const std::string& s)
{
  return "\"" + s + "\"";
}
} // namespace

std::string DescribeAccepted(const ParamSpec& param)
{
  const std::string range = Number(param.min) + " to " + Number(param.max);
  if (param.kind == ParamSpec::Kind::kChoice)
  {
    std::string texts;
    for (size_t i = 0; i < param.texts.size(); ++i)
      texts += (i == 0 ? "" : i + 1 == param.texts.size() ? " or " : ", ") + Quoted(param.texts[i]);
    return texts + " (or " + range + ")";
  }
  std::string what = param.kind == ParamSpec::Kind::kWhole ? "a whole number from " : "a number from ";
  what += range;
  if (!param.label.empty())
    what += " (" + param.label + ")";
  return what;
}

bool ParseParamValue(const ParamSpec& param, const std::string& rawText, double& value, std::string& error)
{
  const std::string text = Trim(rawText);
  // Display texts are tried before any number, and the text at index i maps to the value min + i.
  for (size_t i = 0; i < param.texts.size(); ++i)
    if (!param.texts[i].empty() && SameText(param.texts[i], text))
    {
      value = param.min + static_cast<double>(i);
      return true;
    }

  const std::string refusal =
      Quoted(param.name) + " takes " + DescribeAccepted(param) + ", not " + Quoted(text.empty() ? rawText : text);
  double number = 0.0;
  const size_t used = LeadingDecimal(text, number);
  if (used == 0)
  {
    error = refusal;
    return false;
  }
  const std::string unit = Trim(text.substr(used));
  if (!unit.empty())
  {
    const bool ownUnit = param.kind != ParamSpec::Kind::kChoice && !param.label.empty() && SameText(unit, param.label);
    // kHz is accepted only for a label of exactly "Hz", and "1.5 kHz" then becomes 1500.
    const bool kiloHertz = param.label == "Hz" && SameText(unit, "kHz");
    if (!ownUnit && !kiloHertz)
    {
      error = refusal;
      return false;
    }
    if (kiloHertz)
      number *= 1000.0;
  }
  // Whole and choice parameters refuse fractions, so "2.5" fails while "2.0" passes.
  if (param.kind != ParamSpec::Kind::kNumber && number != std::floor(number))
  {
    error = refusal;
    return false;
  }
  // The range is checked after the kHz scaling, so "25 kHz" against a maximum of 20000 Hz is
  // refused, not clamped.
  if (number < param.min || number > param.max)
  {
    error = Quoted(param.name) + " ranges from " + Number(param.min) + " to " + Number(param.max) +
            (param.label.empty() ? "" : " " + param.label) + "; " + Quoted(text) + " is outside";
    return false;
  }
  value = number;
  return true;
}
} // namespace orvane::render
