#pragma once

#include "DeclaredDescription.h"
#include "PluginUnderTest.h"
#include "ValidateOptions.h"
#include "ValidateReport.h"

namespace orvane::validate
{
// What every category gets: the plug-in, how much to do, the seed, and where results go.
struct CategoryContext
{
  PluginUnderTest& plugin;
  const LevelPlan& plan;
  unsigned seed;
  ValidateReport& report;
  // What the plug-in must declare; null: only the generic description checks.
  const DeclaredDescription* declared = nullptr;
};

// Each runs its table of cases and adds one result per case (or one skip for the whole
// category when the target lacks what it needs).
void RunDescriptionCategory(CategoryContext& ctx);
void RunProcessingCategory(CategoryContext& ctx);
void RunRandomCategory(CategoryContext& ctx);
void RunStateCategory(CategoryContext& ctx);
void RunParametersCategory(CategoryContext& ctx);
void RunBypassCategory(CategoryContext& ctx);
void RunEditorCategory(CategoryContext& ctx);

// Runs the named categories (all when empty) in their fixed order.
void RunCategories(CategoryContext& ctx, const std::vector<std::string>& only);
} // namespace orvane::validate
