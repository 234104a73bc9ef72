/*
 * Checks the render tool's command-line parsing. ParseRenderArguments turns an argument list into
 * a ParseResult: an empty error means success, and options then holds the parsed values.
 * ResolveOutputPath then derives the output name from those options. The tests pin the defaults,
 * every option in both the "--name value" and "--name=value" spellings, the "--" terminator, a set
 * of refused argument lists, and the words the help text must contain.
 */
#include "RenderOptions.h"

#include <gtest/gtest.h>

namespace orvane::render
{
namespace
{
TEST(RenderOptions, DefaultsWithoutArguments)
{
  // An empty list gives the defaults: no input, blocks of 512 frames, a fixed block size, one
  // second of tail, and the demo file as output.
  const ParseResult r = ParseRenderArguments({});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.input, "");
  EXPECT_EQ(r.options.blockSize, 512);
  EXPECT_FALSE(r.options.randomBlocks);
  EXPECT_EQ(r.options.tailSeconds, 1.0);
  EXPECT_EQ(ResolveOutputPath(r.options), "orvane-demo.wav");
}

TEST(RenderOptions, ReadsEveryOption)
{
  // Mixes the separate-value and "=" spellings. --set splits at the "=" and keeps spaces inside
  // the name and the value, so "filter type" maps to "all pass". The first bare argument is the
  // input and the second is the output.
  const ParseResult r = ParseRenderArguments({"--preset",
                                              "Low Glow",
                                              "--load-state",
                                              "a.state",
                                              "--save-state=b.state",
                                              "--set",
                                              "filter type=all pass",
                                              "--set=fx level=1",
                                              "--voices",
                                              "v.csv",
                                              "--block",
                                              "64",
                                              "--random-blocks",
                                              "--seed",
                                              "7",
                                              "--tail",
                                              "2.5",
                                              "--piano-roll",
                                              "p.PNG",
                                              "--list-presets",
                                              "in.wav",
                                              "out.flac"});
  // ASSERT stops the test here, so a failed parse does not go on to compare every option against
  // defaults.
  ASSERT_EQ(r.error, "");
  const RenderOptions& o = r.options;
  EXPECT_EQ(o.preset, "Low Glow");
  EXPECT_EQ(o.loadState, "a.state");
  EXPECT_EQ(o.saveState, "b.state");
  ASSERT_EQ(o.sets.size(), 2u);
  EXPECT_EQ(o.sets[0], std::make_pair(std::string("filter type"), std::string("all pass")));
  EXPECT_EQ(o.sets[1], std::make_pair(std::string("fx level"), std::string("1")));
  EXPECT_EQ(o.voicesCsv, "v.csv");
  EXPECT_EQ(o.blockSize, 64);
  EXPECT_TRUE(o.randomBlocks);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.tailSeconds, 2.5);
  // The upper-case extension is accepted and stored exactly as given.
  EXPECT_EQ(o.pianoRoll, "p.PNG");
  EXPECT_TRUE(o.listPresets);
  EXPECT_EQ(o.input, "in.wav");
  EXPECT_EQ(o.output, "out.flac");
}

TEST(RenderOptions, DoubleDashEndsOptions)
{
  // After "--", an argument that starts with "-" is taken as a file name, not an option.
  const ParseResult r = ParseRenderArguments({"--", "-odd name.wav"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.input, "-odd name.wav");
}

TEST(RenderOptions, RefusesBadArguments)
{
  // Each list must give a non-empty error. The cases cover an unknown option, a missing value,
  // block sizes 0 and 65537, trailing garbage, an empty value, a negative or non-finite tail, a
  // negative seed, --set without "=" or without a name, a value on a flag, a third positional
  // argument, --seed without --random-blocks, and options that cannot go with --print-params. They
  // also cover an unknown or space-padded --type, and "-" as input with no output.
  const std::vector<std::vector<std::string>> cases = {
      {"--frobnicate"},
      {"--block"},
      {"--block", "0"},
      {"--block", "65537"},
      {"--block", "12x"},
      {"--block", ""},
      {"--tail", "-1"},
      {"--tail", "nan"},
      {"--tail", "inf"},
      {"--seed", "-3"},
      {"--set", "no equals sign"},
      {"--set", "=1"},
      {"--help=yes"},
      {"--random-blocks=1"},
      {"a.wav", "b.wav", "c.wav"},
      {"--seed", "3"}, // without --random-blocks it would change nothing
      {"--piano-roll", "roll.jpg"},
      {"--print-params", "--voices", "v.csv"},
      {"--print-params", "--piano-roll", "p.png"},
      {"--print-params", "--type", "wav"},
      {"--type", "mp3"},
      {"--type", "WAV "},
      {"-"}, // standard input gives OUT no name to follow
  };
  for (const auto& args : cases)
  {
    // Brackets each argument, so empty arguments and arguments with spaces stay visible in the
    // failure message.
    std::string joined;
    for (const auto& a : args)
      joined += "[" + a + "]";
    EXPECT_NE(ParseRenderArguments(args).error, "") << joined;
  }
}

TEST(RenderOptions, OutputPathFollowsInput)
{
  struct Case
  {
    std::string input, output, expected;
  };
  // Without an output, "-orvane" is added to the input's stem, keeping its extension and its case
  // when that extension is a format the tool writes; otherwise ".wav" is used. For example,
  // "dir/take.flac" gives "dir/take-orvane.flac" and "voice.mp3" gives "voice-orvane.wav". An
  // explicit output is always used as given.
  const Case cases[] = {
      {"", "", "orvane-demo.wav"},
      {"", "x.flac", "x.flac"},
      {"take.aiff", "", "take-orvane.aiff"},
      {"take.AIF", "", "take-orvane.AIF"},
      {"dir/take.flac", "", "dir/take-orvane.flac"},
      {"in.ogg", "", "in-orvane.ogg"},
      {"in.wav", "", "in-orvane.wav"},
      {"dir/take.flac", "o.ogg", "o.ogg"},
      {"voice.mp3", "", "voice-orvane.wav"}, // a format we cannot write
      {"noext", "", "noext-orvane.wav"},
  };
  for (const Case& c : cases)
  {
    RenderOptions o;
    o.input = c.input;
    o.output = c.output;
    EXPECT_EQ(ResolveOutputPath(o), c.expected) << c.input << " " << c.output;
  }
}

TEST(RenderOptions, HelpNamesOptionsExamplesAndExitCodes)
{
  // Each word the help must contain is checked on its own, so every missing word is reported
  // separately.
  const std::string help = UsageText();
  for (const char* word : {"--preset", "--list-presets", "--set", "--print-params", "--save-state", "--load-state",
                           "--block", "--random-blocks", "--seed", "--tail", "--voices", "--piano-roll", "-h, --help",
                           "semitones above 55 Hz", "Examples:", "Exit codes:", "130", "SIGHUP"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}
} // namespace
} // namespace orvane::render
