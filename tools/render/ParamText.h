#pragma once

#include "RenderProcessor.h"

#include <string>

namespace orvane::render
{
// Reads the VALUE of --set "NAME=VALUE" for a parameter, strictly: the whole text must be a
// decimal number, optionally followed by the parameter's own unit ("-20 dB", "95 Hz",
// "1.5 kHz" for a parameter in Hz), or one of its display texts in any letter case, or, for
// a choice, the index its display shows ("0" for "all pass"). A number outside the range is
// refused rather than clamped. False with a message naming the parameter and what it takes.
bool ParseParamValue(const ParamSpec& param, const std::string& text, double& value, std::string& error);

// What a parameter accepts, for messages: "a number from -60 to 0 (dB)", "\"off\" or \"on\" (or 0 to 1)".
std::string DescribeAccepted(const ParamSpec& param);
} // namespace orvane::render
