// orvane-validate: drives the Orvane plug-in as hosts do and checks that it survives (see
// --help).
#include "Categories.h"
#include "LV2Plugin.h"
#include "OutputSet.h"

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

  // The report is checked (and its temporary made) before any case runs, so a report that
  // cannot be written fails at once; it appears only once complete.
  orvane::files::OutputSet outputs;
  orvane::files::OutputFile* json = options.json.empty() ? nullptr : &outputs.Add("--json", options.json);
  std::string error;
  bool refused = false;
  if (json && !outputs.Prepare({}, error, refused))
  {
    std::cerr << "orvane-validate: " << error << "\n";
    return kExitReportIo;
  }

  std::unique_ptr<PluginUnderTest> plugin;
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

  if (json)
  {
    const std::string text = report.Json(plugin->Name(), options.level, options.seed);
    bool interrupted = false;
    if (!json->Write(text.data(), text.size()) || !outputs.CommitAll(error, interrupted))
    {
      std::cerr << "orvane-validate: " << (error.empty() ? "cannot write the report " + options.json : error) << "\n";
      return kExitReportIo;
    }
  }
  return report.Failed() == 0 ? kExitPassed : kExitFailed;
}
