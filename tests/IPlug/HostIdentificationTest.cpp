/*
 * Checks that a host name is classified by the first entry in kHostTable whose search text it
 * contains. The expectations show the match ignores case ("CUBASE 12" gives 3) and that table
 * order settles overlaps.
 */
#include "IPlug/HostIdentification.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace iplug
{
namespace
{
struct HostCase
{
  const char* mName;
  int mCode;
};

class ClassifyHost : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(ClassifyHost, YieldsTheCodeOfTheFirstMatchingEntry)
{
  EXPECT_EQ(ClassifyHostName(GetParam().mName), GetParam().mCode) << GetParam().mName;
}

// "Olive" gets 9 like "Ableton Live 11", so any name that contains the search text matches.
// "reaper cubase" gets 1 from the earlier reaper entry. Bare "Bitwig" gets 0, so that entry needs
// more than the one word. Empty and null names both give 0.
INSTANTIATE_TEST_SUITE_P(HostNames, ClassifyHost,
                         ::testing::Values(HostCase{"ProTools", 2}, HostCase{"Pro Tools", 0}, // no substring "protools"
                                           HostCase{"Ableton Live 11", 9}, HostCase{"Olive", 9},
                                           HostCase{"WaveLab Elements 12", 32}, HostCase{"WaveLab Pro", 31},
                                           HostCase{"Bitwig Studio", 34}, HostCase{"Bitwig", 0},
                                           HostCase{"reaper cubase", 1}, HostCase{"CUBASE 12", 3},
                                           HostCase{"My Standalone App", 24}, HostCase{"www.example", 35},
                                           HostCase{"Blue Cat's VST Host", 44}, HostCase{"", 0}, HostCase{nullptr, 0}));

TEST(HostTable, BroadEntriesComeLastAndEveryCodeIsUnique)
{
  // "standalone" and "www" are broad texts that many names contain, so they sit last and every
  // narrower entry is tried first. Unique codes let each code lead back to exactly one entry.
  ASSERT_EQ(kHostTable.size(), 45u);
  EXPECT_STREQ(kHostTable[0].mSearch, "reaper");
  EXPECT_STREQ(kHostTable[43].mSearch, "standalone");
  EXPECT_EQ(kHostTable[43].mCode, 24);
  EXPECT_STREQ(kHostTable[44].mSearch, "www");
  EXPECT_EQ(kHostTable[44].mCode, 35);
  std::set<int> codes;
  for (const HostEntry& entry : kHostTable)
    EXPECT_TRUE(codes.insert(entry.mCode).second) << entry.mSearch;
}

TEST(ClassifyHostName, OnlyTheFirst255CharactersTakePart)
{
  // With 255 'x' characters in front, "reaper" falls past the cut and the name gives 0. With 249
  // in front, the six letters end exactly at 255 and still match, giving 1.
  std::string name(255, 'x');
  EXPECT_EQ(ClassifyHostName((name + "reaper").c_str()), 0);
  EXPECT_EQ(ClassifyHostName((std::string(249, 'x') + "reaper").c_str()), 1);
}
} // namespace
} // namespace iplug
