#pragma once

#include <string>
#include <vector>

namespace orvane::names
{
// [any] The names a mistyped one was probably meant to be, nearest first (at most `max`):
// compared without regard to letter case, blanks and surrounding spaces ("fxlevel",
// "FX Level " and "fx level" are all one name), a name counts as near when a few letters
// differ, are missing, extra or swapped (more for longer names), or when it begins with
// the given text. Empty when nothing is near enough to be a slip.
std::vector<std::string> NearestNames(const std::string& given, const std::vector<std::string>& names,
                                      std::size_t max = 3);

// [any] The same as the end of a message: "; did you mean \"fx level\"?" (or "\"A\" or \"B\"");
// empty when no name is near.
std::string DidYouMean(const std::string& given, const std::vector<std::string>& names);
} // namespace orvane::names
