/*
 * Runs the validation categories in one fixed order, each given the same context, optionally
 * limited to a list of names.
 */
#include "Categories.h"

#include <algorithm>

namespace orvane::validate
{
void RunCategories(CategoryContext& ctx, const std::vector<std::string>& only)
{
  using Runner = void (*)(CategoryContext&);
  const std::pair<const char*, Runner> kAll[] = {{"description", RunDescriptionCategory},
                                                 {"processing", RunProcessingCategory},
                                                 {"random", RunRandomCategory},
                                                 {"state", RunStateCategory},
                                                 {"parameters", RunParametersCategory},
                                                 {"bypass", RunBypassCategory},
                                                 {"editor", RunEditorCategory}};
  // The order follows kAll, not the list. Names matching no category are ignored, and repeated
  // names still run once.
  for (const auto& [name, run] : kAll)
    if (only.empty() || std::find(only.begin(), only.end(), name) != only.end())
      run(ctx);
}
} // namespace orvane::validate
