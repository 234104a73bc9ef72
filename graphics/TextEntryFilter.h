#pragma once

#include "IPlug/IParam.h"

namespace igraphics
{
// Whether a parameter's text entry takes a typed character: numeric parameters take digits and
// signs, doubles a decimal point too; other entries take everything. Every platform's text field
// filters what is typed with this one rule.
inline bool TextEntryAccepts(int paramType, char32_t c)
{
  const bool digitOrSign = (c >= '0' && c <= '9') || c == '+' || c == '-';
  switch (paramType)
  {
  case iplug::IParam::kTypeBool:
  case iplug::IParam::kTypeInt:
  case iplug::IParam::kTypeEnum:
    return digitOrSign;
  case iplug::IParam::kTypeDouble:
    return digitOrSign || c == '.';
  default:
    return true;
  }
}
} // namespace igraphics
