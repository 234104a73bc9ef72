// description: the entry points exist, the description succeeds and is the same when asked
// twice, and loading and unloading the library many times does not leak.
#include "Categories.h"
#include "ResidentMemory.h"

#include <algorithm>

namespace orvane::validate
{
namespace
{
// Memory a load/unload cycle may leave behind before it counts as a leak (allocator slack).
constexpr long long kLeakSlackBytes = 2 << 20;
} // namespace

// Every check except the reload one uses the first description, taken once here. A target without
// a description skips the whole category.
void RunDescriptionCategory(CategoryContext& ctx)
{
  const char* kCat = "description";
  PluginDescription first = ctx.plugin.Describe();
  if (!first.available)
  {
    ctx.report.Skip(kCat, "the target has no host-facing description (needs the plug-in library)");
    return;
  }
  RunCase(ctx.report, kCat, "entry points present",
          [&]() -> std::string
          {
            std::string missing;
            // Joins the names into a message such as "missing A, B"; the result is empty when
            // nothing is missing, which passes.
            for (const std::string& name : first.missingEntryPoints)
              missing += (missing.empty() ? "missing " : ", ") + name;
            return missing;
          });
  RunCase(ctx.report, kCat, "description succeeds and declares components",
          [&]() -> std::string
          {
            if (first.result != kResultOk)
              return "the description answered " + std::to_string(first.result);
            // A successful description that declares no facts also fails.
            return first.lines.empty() ? "nothing was declared" : "";
          });
  if (ctx.declared)
    RunCase(ctx.report, kCat, "every component and property as declared",
            [&]() -> std::string
            {
              const auto& lines = first.lines;
              // Required facts are matched as whole lines and forbidden prefixes as line starts;
              // the first failure found is reported.
              for (const std::string& fact : ctx.declared->required)
                if (std::find(lines.begin(), lines.end(), fact) == lines.end())
                  return "\"" + fact + "\" is not declared";
              for (const std::string& prefix : ctx.declared->forbiddenPrefixes)
                for (const std::string& line : lines)
                  if (line.rfind(prefix, 0) == 0)
                    return "\"" + line + "\" is declared";
              return {};
            });
  RunCase(ctx.report, kCat, "describe twice gives the same answer",
          [&]() -> std::string
          {
            const PluginDescription second = ctx.plugin.Describe();
            // Lines are compared in order, so a reordering counts as a difference.
            if (second.result != first.result || second.lines.size() != first.lines.size())
              return "the second description differs in size or result";
            for (size_t i = 0; i < first.lines.size(); ++i)
              if (first.lines[i] != second.lines[i])
                return "\"" + first.lines[i] + "\" became \"" + second.lines[i] + "\"";
            return {};
          });
  RunCase(ctx.report, kCat, "load and unload " + std::to_string(ctx.plan.loadCycles) + " times without leaking",
          [&]() -> std::string
          {
            // One cycle reloads the library, describes it, and creates and destroys an instance,
            // so each instance is gone before the next reload.
            auto cycle = [&]() -> bool
            {
              if (!ctx.plugin.Reload())
                return false;
              ctx.plugin.Describe();
              ctx.plugin.CreateInstance().reset();
              return true;
            };
            for (int i = 0; i < 3; ++i) // allocator and loader warm-up
              if (!cycle())
                return "reloading failed";
            // Only the measured cycles after the warm-up count toward growth.
            const long long before = test::ResidentBytes();
            for (int i = 0; i < ctx.plan.loadCycles; ++i)
              if (!cycle())
                return "reloading failed at cycle " + std::to_string(i);
            const long long grown = test::ResidentBytes() - before;
            // Growth fails the case only where resident memory reveals leaks and the growth
            // exceeds the 2 MiB slack (2 << 20 bytes); it is reported in KiB.
            if (test::ResidentMemoryShowsLeaks() && grown > kLeakSlackBytes)
              return "resident memory grew by " + std::to_string(grown / 1024) + " KiB";
            return {};
          });
}
} // namespace orvane::validate
