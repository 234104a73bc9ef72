/*
 * Tests the validate tool's argument parser, its per-level plans and its report. The parser cases
 * form a table: each argument list is either accepted with an empty error or refused with an error
 * that contains a given text, and a few parsed values are then read back. Level plans are checked
 * against fixed lists at level 5 and fixed counts at level 10, and random block counts may not
 * drop as the level rises. The report test runs a passing, a failing and a throwing case through
 * RunCase, adds a skip, and then checks the exact text lines, the summary and the escaped JSON
 * fields.
 */
#include "ValidateOptions.h"
#include "ValidateReport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace orvane::validate::test
{
namespace
{
TEST(ValidateOptions, ArgumentsAreReadOrRefusedWithAReason)
{
  struct Case
  {
    std::vector<std::string> args;
    // An empty string marks an accepted list; otherwise the refusal message only has to contain
    // this text, not equal it.
    const char* error; // substring; "" when accepted
  };
  // The refusals cover a trailing empty rate, a rate too low to be a sample rate, a missing value,
  // each pair of the three plug-in sources, a level outside 1 to 10 or with trailing characters, a
  // negative seed, and an unknown category or option.
  const Case kCases[] = {
      {{}, ""},
      {{"--level", "10", "--seed", "42", "--json", "r.json", "--plugin", "x.so"}, ""},
      {{"--category", "state", "--category", "bypass"}, ""},
      {{"--in-process"}, ""},
      {{"--rates", "44100,96000"}, ""},
      {{"--rates", "44100,"}, "--rates takes sample rates"},
      {{"--rates", "100"}, "--rates takes sample rates"},
      {{"--lv2", "Orvane.lv2"}, ""},
      {{"--lv2"}, "--lv2 needs a value"},
      {{"--in-process", "--plugin", "x.so"}, "--plugin, --lv2 and --in-process exclude each other"},
      {{"--lv2", "Orvane.lv2", "--plugin", "x.so"}, "exclude each other"},
      {{"--in-process", "--lv2", "urn:x"}, "exclude each other"},
      {{"--level", "0"}, "--level takes a whole number from 1 to 10"},
      {{"--level", "11"}, "--level takes"},
      {{"--level", "5x"}, "--level takes"},
      {{"--seed", "-1"}, "--seed takes"},
      {{"--json"}, "--json needs a value"},
      {{"--category", "sound"}, "unknown category \"sound\""},
      {{"--fast"}, "unknown option \"--fast\""},
  };
  for (const Case& c : kCases)
  {
    const ValidateParse parsed = ParseValidateArguments(c.args);
    // *c.error reads the first character, so this branch runs only for a non-empty expected
    // message.
    if (*c.error)
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    else
      EXPECT_EQ(parsed.error, "") << (c.args.empty() ? "" : c.args[0]);
  }
  const ValidateOptions o = ParseValidateArguments({"--level", "10", "--seed", "42", "--json", "r.json"}).options;
  EXPECT_EQ(o.level, 10);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.json, "r.json");
  EXPECT_EQ(ParseValidateArguments({"--lv2", "urn:x"}).options.lv2, "urn:x");
  // With no arguments the level defaults to 5.
  EXPECT_EQ(ParseValidateArguments({}).options.level, 5);
  EXPECT_EQ(ParseValidateArguments({"--rates", "44100,96000"}).options.rates, (std::vector<double>{44100, 96000}));
}

TEST(ValidateOptions, LevelFiveCoversTheWholeProcessingTableAndLevelTenTheNightlyCounts)
{
  const LevelPlan five = MakeLevelPlan(5);
  // The vector comparison checks order as well as contents, so 37800 must come last, after the
  // ascending rates.
  EXPECT_EQ(five.rates, (std::vector<double>{22050, 44100, 48000, 88200, 96000, 176400, 192000, 37800}));
  EXPECT_EQ(five.blockSizes, (std::vector<int>{1, 16, 61, 64, 256, 512, 1024, 4096, 8192}));
  EXPECT_EQ(five.layouts, (std::vector<int>{1, 2}));
  EXPECT_EQ(five.loadCycles, 50);
  const LevelPlan ten = MakeLevelPlan(10);
  EXPECT_EQ(ten.randomBlocks, 100000);
  EXPECT_EQ(ten.fuzzedChunks, 10000);
  EXPECT_EQ(ten.editorCycles, 100);
  // Each level from 2 to 10 must plan at least as many random blocks as the level below it.
  for (int level = 2; level <= 10; ++level)
    EXPECT_GE(MakeLevelPlan(level).randomBlocks, MakeLevelPlan(level - 1).randomBlocks);
}

TEST(ValidateReport, PrintsOneLinePerCaseAndTheClosingCounts)
{
  std::ostringstream out;
  ValidateReport report(out);
  // An empty string means the case passed and a non-empty one is the failure detail; an exception
  // is caught and reported as a failure whose detail is "exception: " followed by its message.
  RunCase(report, "state", "passes", [] { return std::string(); });
  RunCase(report, "state", "fails", [] { return std::string("bad \"chunk\"\n"); });
  RunCase(report, "state", "throws", []() -> std::string { throw std::runtime_error("boom"); });
  report.Skip("editor", "no editor");
  // The detail is written as it is, so its trailing newline leaves an empty line after that FAIL
  // line; "ok" is padded to the width of "FAIL".
  EXPECT_EQ(out.str(), "ok   state: passes\n"
                       "FAIL state: fails -- bad \"chunk\"\n\n"
                       "FAIL state: throws -- exception: boom\n"
                       "skip editor: all cases -- no editor\n");
  // The skip is counted in neither total.
  EXPECT_EQ(report.SummaryLine(), "1 passed, 2 failed");
  const std::string json = report.Json("fake", 5, 1);
  // In the JSON the quotes and the newline of the detail appear escaped.
  EXPECT_NE(json.find("\"detail\": \"bad \\\"chunk\\\"\\n\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"result\": \"skipped\""), std::string::npos);
  EXPECT_NE(json.find("\"passed\": 1,\n  \"failed\": 2"), std::string::npos);
}
} // namespace
} // namespace orvane::validate::test
