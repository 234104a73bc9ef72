/*
 * Turns the command line into ValidateOptions and a level into a LevelPlan. ParseValidateArguments
 * walks the arguments once and stops at the first bad one with an error and whatever was parsed so
 * far; the conflict between the plug-in sources is checked only after the loop. MakeLevelPlan maps
 * a level from 1 to 10 to the amounts each category runs, and ValidateUsage holds the help text.
 */
#include "ValidateOptions.h"

#include <algorithm>
#include <charconv>

namespace orvane::validate
{
namespace
{
// Accepts text only if from_chars consumes all of it without error: empty text, a leading '+' or
// space, trailing characters and out-of-range values fail, and for unsigned T a minus sign does
// too, so "-1" is refused as a seed.
template <typename T> bool ParseNumber(const std::string& text, T& out)
{
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}
} // namespace

const std::vector<std::string>& CategoryNames()
{
  // Also the list that --category names are checked against.
  static const std::vector<std::string> kNames = {"description", "processing", "random", "state",
                                                  "parameters",  "bypass",     "editor"};
  return kNames;
}

ValidateParse ParseValidateArguments(const std::vector<std::string>& args)
{
  ValidateParse result;
  ValidateOptions& o = result.options;
  for (size_t i = 0; i < args.size(); ++i)
  {
    const std::string& arg = args[i];
    // Takes the next argument as this option's value and advances i past it; at the end of the
    // list it records the error, and the caller returns.
    auto value = [&](std::string& out) -> bool
    {
      if (i + 1 >= args.size())
      {
        result.error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h")
      o.help = true;
    else if (arg == "--in-process")
      o.inProcess = true;
    else if (arg == "--plugin")
    {
      // A repeated option overwrites the earlier value.
      if (!value(o.plugin))
        return result;
    }
    else if (arg == "--lv2")
    {
      if (!value(o.lv2))
        return result;
    }
    else if (arg == "--json")
    {
      if (!value(o.json))
        return result;
    }
    else if (arg == "--level")
    {
      if (!value(text))
        return result;
      // The 1..10 range is required beyond validation: MakeLevelPlan indexes its tables with level
      // - 1.
      if (!ParseNumber(text, o.level) || o.level < 1 || o.level > 10)
      {
        result.error = "--level takes a whole number from 1 to 10, not \"" + text + "\"";
        return result;
      }
    }
    else if (arg == "--seed")
    {
      if (!value(text))
        return result;
      if (!ParseNumber(text, o.seed))
      {
        result.error = "--seed takes a non-negative whole number, not \"" + text + "\"";
        return result;
      }
    }
    else if (arg == "--rates")
    {
      if (!value(text))
        return result;
      // A later --rates replaces an earlier one. For "44100,48000" the loop parses "44100" (comma
      // at 5), then, finding no comma, takes the rest to the end and stops at start 12; an empty
      // list or a doubled or trailing comma leaves an empty piece, which ParseNumber refuses.
      o.rates.clear();
      size_t start = 0;
      while (start <= text.size())
      {
        const size_t comma = std::min(text.find(',', start), text.size());
        double rate = 0.0;
        // Negated range so a parsed NaN fails as well.
        if (!ParseNumber(text.substr(start, comma - start), rate) || !(rate >= 8000.0 && rate <= 768000.0))
        {
          result.error = "--rates takes sample rates from 8000 to 768000 separated by commas, not \"" + text + "\"";
          return result;
        }
        o.rates.push_back(rate);
        start = comma + 1;
      }
    }
    else if (arg == "--category")
    {
      if (!value(text))
        return result;
      const auto& names = CategoryNames();
      if (std::find(names.begin(), names.end(), text) == names.end())
      {
        result.error = "unknown category \"" + text + "\"";
        return result;
      }
      // Categories accumulate; a name given twice is stored twice.
      o.categories.push_back(text);
    }
    else
    {
      // Anything unmatched, with or without a dash, ends parsing.
      result.error = (arg.starts_with("-") ? "unknown option \"" : "unknown argument \"") + arg + "\"";
      return result;
    }
  }
  // Checked after the loop, so argument order does not matter, and only reached when no earlier
  // error returned; at most one source may be chosen.
  if (int(o.inProcess) + int(!o.plugin.empty()) + int(!o.lv2.empty()) > 1)
    result.error = "--plugin, --lv2 and --in-process exclude each other";
  return result;
}

std::string ValidateUsage()
{
  return "usage: orvane-validate [--plugin PATH | --lv2 BUNDLE_OR_URI | --in-process] [--level 1-10]\n"
         "                       [--seed N]\n"
         "                       [--json REPORT] [--category NAME]... [--rates R1,R2...]\n"
         "\n"
         "Drives the Orvane plug-in as hosts do and checks that it survives: odd rates and\n"
         "block sizes, automation from another thread, bypass toggles, state saved and\n"
         "restored while rendering, garbage chunks, editor cycles. Prints one line per case\n"
         "and closes with \"N passed, M failed\".\n"
         "\n"
         "  --plugin PATH    the plug-in library to load through its entry points, as a host\n"
         "                   does (default: the one built beside this program)\n"
         "  --in-process     check the framework instance built into this program instead (no\n"
         "                   description, host bypass or editor: those categories are skipped)\n"
         "  --lv2 TARGET     an LV2 bundle folder, or the URI of a plug-in on LV2_PATH (its bundle\n"
         "                   is taken), loaded through lilv as Linux hosts load it: one plug-in\n"
         "                   per channel layout; no editor is opened\n"
         "  --level N        strictness and length, 1 (quick) to 10 (nightly); default 5\n"
         "  --seed N         seed of every random choice; default 1\n"
         "  --json REPORT    also write the results as JSON to REPORT\n"
         "  --category NAME  run only this category (repeatable): description, processing,\n"
         "                   random, state, parameters, bypass, editor\n"
         "  --rates R1,R2    the sample rates the processing category runs (default: the level's)\n"
         "  --help           show this text\n"
         "\n"
         "Exit codes: 0 every case passed, 1 a case failed, 2 bad arguments or the plug-in\n"
         "could not be loaded, 3 the JSON report could not be written (checked before any case\n"
         "runs; the report appears only once complete).\n";
}

LevelPlan MakeLevelPlan(int level)
{
  LevelPlan plan;
  plan.level = level;
  // Indexed by level - 1: level 5 gives 10000 random blocks, 4000 fuzzed chunks and 25 editor
  // cycles.
  static const int kRandomBlocks[] = {500, 1000, 2000, 5000, 10000, 15000, 25000, 40000, 60000, 100000};
  static const int kFuzzedChunks[] = {500, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8500, 10000};
  static const int kEditorCycles[] = {5, 10, 15, 20, 25, 40, 50, 70, 85, 100};
  plan.randomBlocks = kRandomBlocks[level - 1];
  plan.fuzzedChunks = kFuzzedChunks[level - 1];
  plan.editorCycles = kEditorCycles[level - 1];
  // Level 5: 10 random values per parameter and 50 load cycles.
  plan.randomValues = 2 * level;
  plan.loadCycles = level >= 5 ? 50 : 10;
  // Rates, block sizes and layouts grow in three tiers: levels 1-2, 3-4 and 5-10.
  if (level <= 2)
  {
    plan.rates = {44100, 48000};
    plan.blockSizes = {1, 61, 512, 4096};
    plan.layouts = {2};
  }
  else if (level <= 4)
  {
    plan.rates = {22050, 44100, 48000, 96000, 37800};
    plan.blockSizes = {1, 16, 61, 512, 8192};
    plan.layouts = {1, 2};
  }
  else
  {
    plan.rates = {22050, 44100, 48000, 88200, 96000, 176400, 192000, 37800};
    plan.blockSizes = {1, 16, 61, 64, 256, 512, 1024, 4096, 8192};
    plan.layouts = {1, 2};
  }
  // Longer signals only from level 8.
  plan.signalSeconds = level >= 8 ? 2.0 : 0.5;
  return plan;
}
} // namespace orvane::validate
