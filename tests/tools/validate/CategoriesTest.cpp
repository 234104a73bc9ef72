/*
 * Runs validator categories one at a time against FakePlugin, built with a mask of fault bits.
 * RunFake collects the report into an Outcome: passed and failed counts, skipped cases, and the
 * first failure's text. The tests check four things. A plugin without faults passes every category
 * and skips nothing. Each fault fails the category that guards it, with a reason naming the fault.
 * The description check enforces required and forbidden facts. A feature the plugin lacks leads to
 * a skipped case, not a pass.
 */
#include "Categories.h"
#include "FakePlugin.h"

#include <gtest/gtest.h>
#include <sstream>

namespace orvane::validate::test
{
namespace
{
struct Outcome
{
  int passed = 0;
  int failed = 0;
  int skipped = 0;
  std::string firstFailure; // "case -- detail"
};

// Builds a fresh plugin and report for each call, so outcomes never mix between runs.
Outcome RunFake(unsigned faults, const std::string& category, const DeclaredDescription* declared = nullptr)
{
  FakePlugin plugin(faults);
  std::ostringstream out;
  ValidateReport report(out);
  const LevelPlan plan = MakeLevelPlan(1);
  CategoryContext ctx{plugin, plan, 7u, report, declared};
  RunCategories(ctx, {category});
  // Passed and failed counts come from the report itself; skipped cases are counted from the
  // individual results below.
  Outcome o{report.Passed(), report.Failed(), 0, {}};
  for (const CaseResult& r : report.Results())
  {
    // The comparison yields a bool, which adds 0 or 1.
    o.skipped += r.outcome == CaseResult::kSkipped;
    // Only the first failed case is kept, so expected reasons must show up in the earliest
    // failure.
    if (r.outcome == CaseResult::kFailed && o.firstFailure.empty())
      o.firstFailure = r.name + " -- " + r.detail;
  }
  return o;
}

TEST(ValidateCategories, AWellBehavedPluginPassesEveryCategory)
{
  for (const std::string& category : CategoryNames())
  {
    const Outcome o = RunFake(kNoFault, category);
    EXPECT_EQ(o.failed, 0) << category << ": " << o.firstFailure;
    // The fault-free plugin has both a bypass and an editor, so no category may skip.
    EXPECT_EQ(o.skipped, 0) << category;
    EXPECT_GT(o.passed, 0) << category;
  }
}

// Each fault is caught by the category that guards its promise, with a reason that names it.
TEST(ValidateCategories, EachFaultFailsItsCategory)
{
  struct Case
  {
    unsigned fault;
    const char* category;
    const char* reason;
  };
  const Case kCases[] = {
      {kAllocatesInRender, "random", "heap allocations on the render thread"},
      {kAllocatesInRender, "parameters", "heap allocations on the render thread"},
      {kLeavesLastSampleUnwritten, "processing", "NaN (sample not written"},
      {kEmitsSubnormals, "processing", "subnormal"},
      // a failure under automation names the seed and what the other thread changed before it
      {kEmitsSubnormals, "random", "(case seed "},
      {kNeverFallsSilent, "processing", "after the input fell silent"},
      {kTrustsInput, "processing", "NaN, infinite and huge input samples -- "},
      {kFadeOneFrameLong, "bypass", "toward bypass, frame"},
      {kNoFade, "bypass", "toward bypass, frame 0"},
      {kBypassHalvesInput, "bypass", "bypassed, frame"},
      {kStoresUnclampedState, "state", "outside 0..1"},
      {kAcceptsUnknownIds, "parameters", "answered 0"},
      {kDisplayLosesValue, "parameters", "reads back as"},
      {kChunkCallsIgnoreIds, "state", "chunk index 1 answered 0"},
      {kEditorBroken, "editor", "open -- the UI did not instantiate"},
      {kEditorIgnoresHostSize, "editor", "cycle 0: the host made its window"},
  };
  for (const Case& c : kCases)
  {
    const Outcome o = RunFake(c.fault, c.category);
    EXPECT_GT(o.failed, 0) << c.category << " missed fault " << c.fault;
    EXPECT_NE(o.firstFailure.find(c.reason), std::string::npos)
        << c.category << ", fault " << c.fault << ": " << o.firstFailure;
  }
}

TEST(ValidateCategories, TheDescriptionMustHoldEveryRequiredFactAndNoForbiddenOne)
{
  // The first list holds facts the plugin must declare, the second facts it must not. The fake
  // declares "effect fake", "component mono" and "component stereo", so these lists are satisfied.
  const DeclaredDescription good{{"effect fake", "component stereo"}, {"component quad"}};
  EXPECT_EQ(RunFake(kNoFault, "description", &good).failed, 0);
  const DeclaredDescription missing{{"effect fake", "component surround"}, {}};
  EXPECT_NE(RunFake(kNoFault, "description", &missing).firstFailure.find("\"component surround\" is not declared"),
            std::string::npos);
  // A forbidden entry of "component m" is enough to catch the declared "component mono", and the
  // failure quotes the full declared fact.
  const DeclaredDescription forbidden{{}, {"component m"}};
  EXPECT_NE(RunFake(kNoFault, "description", &forbidden).firstFailure.find("\"component mono\" is declared"),
            std::string::npos);
}

TEST(ValidateCategories, WhatTheTargetLacksIsSkippedNotPassed)
{
  // A missing bypass or editor gives exactly one skipped case and no passes or failures.
  const Outcome noBypass = RunFake(kNoBypass, "bypass");
  EXPECT_EQ(noBypass.skipped, 1);
  EXPECT_EQ(noBypass.passed + noBypass.failed, 0);
  const Outcome noEditor = RunFake(kNoEditor, "editor");
  EXPECT_EQ(noEditor.skipped, 1);
  EXPECT_EQ(noEditor.passed + noEditor.failed, 0);
}
} // namespace
} // namespace orvane::validate::test
