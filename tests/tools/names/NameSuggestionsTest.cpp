/*
 * Tests the name suggestions on a parameter list and a preset list. NearestNames must find the
 * intended name after typical slips: a wrong or swapped letter, a trailing space, a missing or
 * dashed blank, a different case, or only the start of the name. Unrelated, empty or numeric input
 * must find nothing. DidYouMean must phrase its result as the tail of an error message, or give an
 * empty string.
 */
#include "NameSuggestions.h"

#include <gtest/gtest.h>

namespace orvane::names::test
{
namespace
{
const std::vector<std::string> kParams = {"attack",     "release",   "resonance", "fx level",
                                          "low freq",   "high freq", "threshold", "filter type",
                                          "resonators", "limit",     "CPU killer"};
const std::vector<std::string> kPresets = {"Default", "Talking Bass", "Low Glow", "Under Water", "Drum Break"};

TEST(NameSuggestions, SlipsFindTheNameAndStrangersFindNothing)
{
  struct Case
  {
    std::string given;
    // A reference to one of the file-scope lists, which outlive every case.
    const std::vector<std::string>& names;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"Talking Base", kPresets, {"Talking Bass"}}, // one letter
      {"Low Glow ", kPresets, {"Low Glow"}},        // a trailing space
      {"fxlevel", kParams, {"fx level"}},           // a missing blank
      {"FX-LEVEL", kParams, {"fx level"}},          // case and a dash for the blank
      {"relaese", kParams, {"release"}},            // two letters swapped
      {"talking", kPresets, {"Talking Bass"}},      // the start of a name
      {"resonanse", kParams, {"resonance"}},
      {"res", kParams, {"resonance", "resonators"}},
      {"cpukiller", kParams, {"CPU killer"}},
      {"volume", kParams, {}},
      {"", kParams, {}},
      {"17", kPresets, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NearestNames(c.given, c.names), c.expected) << '"' << c.given << '"';
}

TEST(NameSuggestions, DidYouMeanReadsAsTheEndOfAMessage)
{
  EXPECT_EQ(DidYouMean("fxlevel", kParams), "; did you mean \"fx level\"?");
  EXPECT_EQ(DidYouMean("res", kParams), "; did you mean \"resonance\" or \"resonators\"?");
  EXPECT_EQ(DidYouMean("volume", kParams), "");
  // The third argument caps the result at two, although all four names are one letter away from
  // "a".
  EXPECT_EQ(NearestNames("a", {"ab", "ac", "ad", "ae"}, 2).size(), 2u);
}
} // namespace
} // namespace orvane::names::test
