#pragma once

#include <string>
#include <vector>

namespace orvane::validate
{
// Exit codes of orvane-validate.
enum ExitCode : int
{
  kExitPassed = 0,   // every case passed
  kExitFailed = 1,   // at least one case failed
  kExitUsage = 2,    // bad arguments, or the plug-in could not be loaded
  kExitReportIo = 3, // the JSON report could not be written
};

// The category names, in the order they run.
const std::vector<std::string>& CategoryNames();

struct ValidateOptions
{
  std::string plugin;     // empty: the library built beside the program
  bool inProcess = false; // check the framework instance built into the program instead
  std::string lv2;        // an LV2 bundle folder or plug-in URI to load through lilv instead
  int level = 5;
  unsigned seed = 1;
  std::string json;                    // empty: no JSON report
  std::vector<std::string> categories; // empty: all
  std::vector<double> rates;           // empty: the level's sample rates for processing
  bool help = false;
};

struct ValidateParse
{
  ValidateOptions options;
  std::string error; // non-empty when the arguments are bad
};

// Parses argv[1..]; never prints or exits.
ValidateParse ParseValidateArguments(const std::vector<std::string>& args);
std::string ValidateUsage();

// How much each category does at a level (1 quick .. 10 nightly).
struct LevelPlan
{
  int level = 5;
  // processing
  std::vector<double> rates;
  std::vector<int> blockSizes;
  std::vector<int> layouts; // channel counts
  double signalSeconds = 0.5;
  // random
  int randomBlocks = 0;
  // state
  int fuzzedChunks = 0;
  // parameters: random values per parameter
  int randomValues = 0;
  // description: load/unload cycles
  int loadCycles = 0;
  // editor: open/close cycles
  int editorCycles = 0;
};
LevelPlan MakeLevelPlan(int level);
} // namespace orvane::validate
