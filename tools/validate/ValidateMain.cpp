// orvane-validate: drives the Orvane plug-in as hosts do and checks that it survives (see
// --help).
#include "Categories.h"
#include "LV2Plugin.h"

#include <fstream>
#include <iostream>

using namespace orvane::validate;

int main(int argc, char** argv)
{
  const ValidateParse parsed = ParseValidateArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty())
  {
    std::cerr << "orvane-validate: " << parsed.error << "\nTry 'orvane-validate --help'.\n";
    return kExitUsage;
  }
  const ValidateOptions& options = parsed.options;
  if (options.help)
  {
    std::cout << ValidateUsage();
    return kExitPassed;
  }

  std::unique_ptr<PluginUnderTest> plugin;
  std::string error;
  if (options.inProcess)
  {
    plugin = MakeInProcessPlugin();
    error = "this build has no framework instance built in (use --plugin)";
  }
  else if (!options.lv2.empty())
    plugin = LoadLV2Bundle(options.lv2, error);
  else
    plugin = LoadPluginLibrary(options.plugin.empty() ? ORVANE_VALIDATE_DEFAULT_PLUGIN : options.plugin, error);
  if (!plugin)
  {
    std::cerr << "orvane-validate: " << error << "\n";
    return kExitUsage;
  }

  ValidateReport report(std::cout);
  LevelPlan plan = MakeLevelPlan(options.level);
  if (!options.rates.empty())
    plan.rates = options.rates;
  std::cout << "orvane-validate: " << plugin->Name() << ", level " << options.level << ", seed " << options.seed
            << "\n";
  // The declared description is the AAX library's; an LV2 bundle gets the generic checks.
  CategoryContext ctx{*plugin, plan, options.seed, report,
                      options.lv2.empty() ? &OrvaneDeclaredDescription() : nullptr};
  RunCategories(ctx, options.categories);
  std::cout << report.SummaryLine() << "\n";

  if (!options.json.empty())
  {
    std::ofstream json(options.json, std::ios::binary | std::ios::trunc);
    json << report.Json(plugin->Name(), options.level, options.seed);
    if (!json.flush())
    {
      std::cerr << "orvane-validate: cannot write the report \"" << options.json << "\"\n";
      return kExitReportIo;
    }
  }
  return report.Failed() == 0 ? kExitPassed : kExitFailed;
}
