/*
 * Checks the plug-in base's parameter state and presets through TestPlugin, whose three default
 * parameters start at -30, 4 and 1. SerializeParams writes one little-endian double per parameter
 * in index order. UnserializeParams reads them back from a given position, clamps and rounds each
 * value as its parameter does, and skips values that are not finite. It returns the end position,
 * or -1 when the chunk runs short, and records a change and an editor notification for every
 * parameter. Presets fill a fixed-size list in order, and extra ones are dropped.
 */
#include "TestPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace iplug
{
namespace
{
using test::TestPlugin;

// Puts each value in order, so ChunkOf({a, b, c}) is 24 bytes in the same layout SerializeParams
// writes; the preset chunks are compared against it too.
IByteChunk ChunkOf(std::initializer_list<double> values)
{
  IByteChunk chunk;
  for (double v : values)
    chunk.Put(&v);
  return chunk;
}

// The events TestPlugin records after a load: for each index in order, a change and then an editor
// notification, both from the source Preset, so 3 parameters give 6 strings.
std::vector<std::string> PresetNotifications(int nParams)
{
  std::vector<std::string> expected;
  for (int i = 0; i < nParams; ++i)
  {
    expected.push_back("change " + std::to_string(i) + " Preset");
    expected.push_back("editor " + std::to_string(i) + " Preset");
  }
  return expected;
}

TEST(SerializeParams, WritesOneLittleEndianDoublePerParameterInIndexOrder)
{
  TestPlugin plugin;
  plugin.GetParam(0)->AssignValue(-12.5);
  plugin.GetParam(1)->AssignValue(2);
  plugin.GetParam(2)->AssignValue(0);

  IByteChunk chunk;
  ASSERT_TRUE(plugin.SerializeParams(chunk));
  // Three parameters at 8 bytes each make 24 bytes.
  ASSERT_EQ(chunk.Size(), 24);
  // -12.5 is 0xC029000000000000; little-endian puts the low byte first.
  const uint8_t expectedFirst[8] = {0, 0, 0, 0, 0, 0, 0x29, 0xC0};
  EXPECT_EQ(std::memcmp(chunk.GetData(), expectedFirst, 8), 0);
  double values[3];
  std::memcpy(values, chunk.GetData(), sizeof values);
  EXPECT_EQ(values[0], -12.5);
  EXPECT_EQ(values[1], 2.0);
  EXPECT_EQ(values[2], 0.0);

  // Config(0, 0) gives a plug-in with nothing to write, and serializing it still succeeds with an
  // empty chunk.
  TestPlugin empty(TestPlugin::Config(0, 0));
  IByteChunk none;
  EXPECT_TRUE(empty.SerializeParams(none));
  EXPECT_EQ(none.Size(), 0);
}

// Chunks of 8 x N, 8 x N - 1 and 0 bytes against three parameters that start at -30, 4, 1.
struct LoadCase
{
  const char* mName;
  int mChunkSize;
  // The position UnserializeParams must return: the end of the data, or -1 when a value is cut
  // short.
  int mExpectedPos;
  double mExpected[3];
};

class UnserializeLength : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(UnserializeLength, RestoresWhatFitsAndAlwaysNotifiesEveryParameter)
{
  const LoadCase& c = GetParam();
  IByteChunk full = ChunkOf({-6.0, 2.0, 0.0});
  IByteChunk chunk;
  // Copies only the first mChunkSize bytes, so 23 leaves the third double one byte short.
  chunk.PutBytes(full.GetData(), c.mChunkSize);

  TestPlugin plugin;
  EXPECT_EQ(plugin.UnserializeParams(chunk, 0), c.mExpectedPos);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(plugin.GetParam(i)->CurrentValue(), c.mExpected[i]) << "parameter " << i;
  EXPECT_EQ(plugin.mEvents, PresetNotifications(3));
}

// Exact restores all three values; OneByteShort restores two, returns -1 and leaves the third at
// its starting 1; Empty restores nothing. Every case still expects all six notifications.
INSTANTIATE_TEST_SUITE_P(Chunks, UnserializeLength,
                         ::testing::Values(LoadCase{"Exact", 24, 24, {-6.0, 2.0, 0.0}},
                                           LoadCase{"OneByteShort", 23, -1, {-6.0, 2.0, 1.0}},
                                           LoadCase{"Empty", 0, -1, {-30.0, 4.0, 1.0}}),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST(UnserializeParams, ClampsAndRoundsStoredValuesLikeTheParameter)
{
  struct Case
  {
    double mStored[3];
    double mExpected[3];
  };
  // The ranges these cases imply: the first parameter runs from -60 to 0, the second is an integer
  // from 1 to 4, and the third turns on at 0.6 and off at 0.4.
  const Case cases[] = {
      {{5.0, 9.0, -3.0}, {0.0, 4.0, 0.0}},      // above / above / below the range
      {{-75.0, 0.0, 0.6}, {-60.0, 1.0, 1.0}},   // below the range; 0.6 rounds to on
      {{-12.34, 2.5, 0.4}, {-12.34, 3.0, 0.0}}, // a double is not stepped; 2.5 rounds half away
  };
  for (const Case& c : cases)
  {
    TestPlugin plugin;
    // Each chunk holds three doubles, so a full read ends at 24.
    EXPECT_EQ(plugin.UnserializeParams(ChunkOf({c.mStored[0], c.mStored[1], c.mStored[2]}), 0), 24);
    for (int i = 0; i < 3; ++i)
      EXPECT_DOUBLE_EQ(plugin.GetParam(i)->CurrentValue(), c.mExpected[i]) << "stored " << c.mStored[i];
  }
}

TEST(UnserializeParams, SkipsValuesThatAreNotFiniteAndReadsOn)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  TestPlugin plugin;
  plugin.GetParam(0)->AssignValue(-12.0);
  plugin.GetParam(1)->AssignValue(2);
  // NaN and +inf leave the first two parameters at -12 and 2, yet each still uses its 8 bytes, so
  // the read ends at 24 and the third is set to 0.
  EXPECT_EQ(plugin.UnserializeParams(ChunkOf({nan, inf, 0.0}), 0), 24);
  EXPECT_EQ(plugin.GetParam(0)->CurrentValue(), -12.0);
  EXPECT_EQ(plugin.GetParam(1)->CurrentValue(), 2.0);
  EXPECT_EQ(plugin.GetParam(2)->CurrentValue(), 0.0) << "the value after the bad ones must still be read";

  // -inf is skipped the same way, while the finite 3 and 1 are applied.
  EXPECT_EQ(plugin.UnserializeParams(ChunkOf({-inf, 3.0, 1.0}), 0), 24);
  EXPECT_EQ(plugin.GetParam(0)->CurrentValue(), -12.0);
  EXPECT_EQ(plugin.GetParam(1)->CurrentValue(), 3.0);
}

TEST(UnserializeParams, StartsAtTheGivenPositionAndIgnoresTrailingBytes)
{
  IByteChunk chunk;
  // A 4-byte int prefix puts the doubles at offset 4; the fourth double, 99, is extra.
  const int prefix = 0x12345678;
  chunk.Put(&prefix);
  IByteChunk values = ChunkOf({-1.0, 1.0, 0.0, 99.0});
  chunk.PutBytes(values.GetData(), values.Size());

  TestPlugin plugin;
  // Reading from 4 takes three doubles and returns 4 + 24 = 28, leaving the trailing 99 unread.
  EXPECT_EQ(plugin.UnserializeParams(chunk, 4), 28);
  EXPECT_EQ(plugin.GetParam(0)->CurrentValue(), -1.0);
  EXPECT_EQ(plugin.GetParam(1)->CurrentValue(), 1.0);
  EXPECT_EQ(plugin.GetParam(2)->CurrentValue(), 0.0);
  // A start of -1 yields -1.
  EXPECT_EQ(plugin.UnserializeParams(chunk, -1), -1);
}

TEST(State, SaveThenLoadRoundTrips)
{
  TestPlugin source;
  source.GetParam(0)->AssignValue(-42.1);
  source.GetParam(1)->AssignValue(1);
  source.GetParam(2)->AssignValue(0);
  IByteChunk chunk;
  ASSERT_TRUE(source.SaveState(chunk));

  TestPlugin target;
  // LoadState returns the position after what it read, which here is the whole saved chunk.
  EXPECT_EQ(target.LoadState(chunk, 0), chunk.Size());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(target.GetParam(i)->CurrentValue(), source.GetParam(i)->CurrentValue());
}

TEST(Presets, AreMadeInOrderAndUnusedOnesStayEmpty)
{
  // Three parameters and a preset list of five.
  TestPlugin plugin(TestPlugin::Config(3, 5));
  // The two presets from current values and the typed one fill slots 0 to 2. The preset given no
  // name becomes Empty. Slots 3 and 4 stay uninitialised under the name empty, with no data.
  plugin.AddPresetsFromCurrentValues("Default", 1);
  plugin.AddPresetsFromCurrentValues(nullptr, 1);
  plugin.AddFactoryPreset("Typed", -75.5, 2.7, 1);
  EXPECT_EQ(plugin.NPresets(), 5);

  const char* names[] = {"Default", "Empty", "Typed", "empty", "empty"};
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_STREQ(plugin.GetPresetName(i), names[i]) << i;
    EXPECT_EQ(plugin.GetPreset(i)->mInitialized, i < 3) << i;
  }
  EXPECT_EQ(plugin.GetPreset(3)->mChunk.Size(), 0);
  // Slot 0 captured the current values, which are still the defaults -30, 4 and 1.
  EXPECT_EQ(plugin.GetPreset(0)->mChunk, ChunkOf({-30.0, 4.0, 1.0}));
  // Stored without clamping; the int parameter's value is taken as an integer.
  EXPECT_EQ(plugin.GetPreset(2)->mChunk, ChunkOf({-75.5, 2.0, 1.0}));
  // Out of range, a name reads as an empty string and a negative index gives no preset.
  EXPECT_STREQ(plugin.GetPresetName(5), "");
  EXPECT_EQ(plugin.GetPreset(-1), nullptr);
}

TEST(Presets, MoreThanTheListHoldsAreIgnored)
{
  TestPlugin plugin(TestPlugin::Config(3, 2));
  // Three copies with room for two fill both slots with A, and the later B finds no free slot.
  plugin.AddPresetsFromCurrentValues("A", 3);
  plugin.AddFactoryPreset("B", 0.0, 1, 0);
  EXPECT_STREQ(plugin.GetPresetName(0), "A");
  EXPECT_STREQ(plugin.GetPresetName(1), "A");
  EXPECT_EQ(plugin.NPresets(), 2);
}

TEST(Presets, MissingValuesTakeDefaultsAndLongNamesAreCut)
{
  TestPlugin plugin;
  const std::string longName(300, 'n');
  // Only the first value is given, so the others take their defaults 4 and 1; the 300-character
  // name is kept as 255 characters.
  plugin.AddFactoryPreset(longName.c_str(), -1.0);
  EXPECT_EQ(plugin.GetPreset(0)->mChunk, ChunkOf({-1.0, 4.0, 1.0}));
  EXPECT_EQ(std::strlen(plugin.GetPresetName(0)), 255u);
}
} // namespace
} // namespace iplug
