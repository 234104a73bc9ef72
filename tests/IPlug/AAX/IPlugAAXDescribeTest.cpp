/*
 * Checks DescribeAAXPlugin against the host harness's HostCollection, which records everything a
 * plug-in declares. DescribedOrvane describes the Orvane configuration once per test. The tests
 * then read back the effect's identity, its meters, the properties of its two components and their
 * context fields in declaration order, along with the stem-format table for each channel count.
 * The Stingy and Mapless subclasses override the collection's and effect's factory methods to
 * return null. They show that missing host objects, and a channel string with an empty entry,
 * produce error codes and leave no effect added.
 */
#include "AAXTestPlugin.h"
#include "effect/Orvane.h"

#include <gtest/gtest.h>

using orvane::aaxhost::HostCollection;
using orvane::aaxhost::HostComponent;
using orvane::aaxhost::HostEffect;

namespace
{
// Its address is handed over as the first proc pointer, and the collection must keep that exact
// pointer.
AAX_IEffectParameters* CreateOrvane()
{
  return new orvane::Orvane();
}

struct DescribedOrvane
{
  DescribedOrvane()
  {
    // The second proc pointer is the integer 2 cast to a pointer, a marker that ProcPtr(1) must
    // return unchanged.
    result = iplug::DescribeAAXPlugin(&collection, orvane::MakeOrvaneConfig(), reinterpret_cast<void*>(&CreateOrvane),
                                      reinterpret_cast<void*>(2));
  }
  // at(0) throws if no effect was added, so a failed description fails the test rather than
  // reading a null entry.
  const HostEffect& Effect() const { return *collection.Effects().at(0).second; }
  HostCollection collection;
  AAX_Result result = -1;
};
} // namespace

TEST(IPlugAAXDescribe, OrvaneDeclaresItsIdentityMetersAndFactories)
{
  DescribedOrvane d;
  ASSERT_EQ(d.result, AAX_SUCCESS);
  ASSERT_EQ(d.collection.Effects().size(), 1u);
  EXPECT_EQ(d.collection.Effects()[0].first, iplug::kAAXEffectID);
  EXPECT_EQ(d.collection.ManufacturerName(), "Quenmark Audio");
  EXPECT_EQ(d.collection.PackageNames(), std::vector<std::string>{"Orvane"});
  EXPECT_EQ(d.collection.PackageVersion(), 0x00040100u);
  EXPECT_EQ(d.Effect().Names(), std::vector<std::string>{"Orvane"});
  EXPECT_EQ(d.Effect().Category(), 32u);
  EXPECT_EQ(d.Effect().ProcPtr(0), reinterpret_cast<void*>(&CreateOrvane));
  EXPECT_EQ(d.Effect().ProcPtr(1), reinterpret_cast<void*>(2));

  ASSERT_EQ(d.Effect().Meters().size(), 2u);
  const struct
  {
    const char* id;
    const char* name;
    int type;
  } meters[] = {{"mtrI", "Input", 0}, {"mtrO", "Output", 1}};
  for (size_t i = 0; i < 2; ++i)
  {
    const auto& meter = d.Effect().Meters()[i];
    EXPECT_EQ(orvane::aaxhost::FourCharText(meter.mID), meters[i].id);
    EXPECT_EQ(meter.mName, meters[i].name);
    ASSERT_NE(meter.mProperties, nullptr);
    // The property list is compared as a whole vector, so both the values and their order are
    // checked. Only the first entry differs between the two meters.
    const std::vector<std::pair<int32_t, AAX_CPropertyValue>> props = {{200, meters[i].type}, {201, 0}};
    EXPECT_EQ(meter.mProperties->Properties(), props);
  }
}

TEST(IPlugAAXDescribe, TwoComponentsWithTheirStemsAndIdentifiers)
{
  DescribedOrvane d;
  ASSERT_EQ(d.Effect().Components().size(), 2u);
  const struct
  {
    int32_t stem;
    const char* native;
    const char* audioSuite;
  } expected[] = {{0x00000001, "OVN1", "OVA1"}, {0x00010002, "OVN2", "OVA2"}};
  for (size_t i = 0; i < 2; ++i)
  {
    // Component i is checked against row i of expected, so the component order is fixed as well.
    const HostComponent& comp = *d.Effect().Components()[i];
    EXPECT_NE(comp.ProcessProc(), nullptr);
    ASSERT_NE(comp.Properties(), nullptr);
    // The stem value appears under both 51 and 52. The static_cast is needed because
    // AAX_MakeTypeID yields an unsigned id while the property value is int32_t.
    const std::vector<std::pair<int32_t, AAX_CPropertyValue>> props = {
        {56, 0},
        {51, expected[i].stem},
        {52, expected[i].stem},
        {60, 1},
        {300, 1},
        {306, 1},
        {11, static_cast<int32_t>(AAX_MakeTypeID("Qmrk"))},
        {12, static_cast<int32_t>(AAX_MakeTypeID("Orvn"))},
        {13, static_cast<int32_t>(i == 0 ? AAX_MakeTypeID("OVN1") : AAX_MakeTypeID("OVN2"))},
        {14, static_cast<int32_t>(i == 0 ? AAX_MakeTypeID("OVA1") : AAX_MakeTypeID("OVA2"))},
    };
    EXPECT_EQ(comp.Properties()->Properties(), props) << "component " << i;
    // Reading ids 13 and 14 back through Property and FourCharText must give the same four
    // characters that were declared.
    EXPECT_EQ(orvane::aaxhost::FourCharText(static_cast<uint32_t>(comp.Property(13, 0))), expected[i].native);
    EXPECT_EQ(orvane::aaxhost::FourCharText(static_cast<uint32_t>(comp.Property(14, 0))), expected[i].audioSuite);
  }
}

TEST(IPlugAAXDescribe, ContextFieldsInDeclarationOrderWithPlaceholdersForMidi)
{
  DescribedOrvane d;
  for (const HostComponent* comp : d.Effect().Components())
  {
    std::vector<std::pair<int, std::string>> fields;
    // Only private-data and data-in-port fields carry their size in the text, so field 23 becomes
    // "private-data:8".
    for (const auto& field : comp->Fields())
      fields.emplace_back(field.mIndex, field.mKind + (field.mKind == "private-data" || field.mKind == "data-in-port"
                                                           ? ":" + std::to_string(field.mSize)
                                                           : ""));
    // Fields are listed in declaration order, not index order: 6, 4 and 5 come first, then the
    // midi-node at 7.
    std::vector<std::pair<int, std::string>> expected = {
        {6, "private-data:4"}, {4, "private-data:4"}, {5, "private-data:4"}, {7, "midi-node"}};
    // Indices 8 through 22 add fifteen four-byte private-data fields.
    for (int i = 8; i <= 22; ++i)
      expected.emplace_back(i, "private-data:4");
    const std::vector<std::pair<int, std::string>> tail = {
        {0, "audio-in"}, {1, "audio-out"},       {2, "buffer-length"},  {3, "clock"},
        {24, "meters"},  {23, "private-data:8"}, {25, "data-in-port:8"}};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(fields, expected);

    const auto* transport = comp->FindField(7);
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->mMIDINodeType, AAX_eMIDINodeType_Transport);
    EXPECT_EQ(transport->mName, "Transport");
    EXPECT_EQ(transport->mMask, 0xFFFFu);
    const auto* meters = comp->FindField(24);
    ASSERT_NE(meters, nullptr);
    // The meters field lists the meter ids in the same order as Meters().
    EXPECT_EQ(meters->mMeterIDs, (std::vector<AAX_CTypeID>{0x6D747249u, 0x6D74724Fu}));
  }
}

TEST(IPlugAAXDescribe, StemFormatsByChannelCount)
{
  // Counts with no entry of their own (0, 11, 12 and -1) all give one shared value, while 16 has
  // its own.
  const std::pair<int, uint32_t> table[] = {{1, 0x00000001},  {2, 0x00010002},  {3, 0x00020003},  {4, 0x000E0004},
                                            {5, 0x00050005},  {6, 0x00060006},  {7, 0x000B0007},  {8, 0x000C0008},
                                            {9, 0x00120009},  {10, 0x000D000A}, {16, 0x00130010}, {0, 0xFF9C0000},
                                            {11, 0xFF9C0000}, {12, 0xFF9C0000}, {-1, 0xFF9C0000}};
  for (const auto& [channels, stem] : table)
    EXPECT_EQ(static_cast<uint32_t>(iplug::AAXStemFormatForChannels(channels)), stem) << channels << " channels";
}

namespace
{
// A collection whose descriptor objects can be withheld.
class StingyCollection : public HostCollection
{
public:
  // mNoDescriptor withholds the descriptor so the description cannot start.
  AAX_IEffectDescriptor* NewDescriptor() override { return mNoDescriptor ? nullptr : HostCollection::NewDescriptor(); }
  bool mNoDescriptor = false;
};

class StingyEffect : public HostEffect
{
public:
  // Every meter's request for a property map gets null.
  AAX_IPropertyMap* NewPropertyMap() override { return nullptr; }
};
} // namespace

// A channel string with an empty entry is a fault of the plug-in's set-up: the description
// fails as a whole rather than offering the host a different set of layouts.
TEST(IPlugAAXDescribe, AChannelStringWithAnEmptyEntryIsRefused)
{
  // A double space leaves an empty middle entry and a trailing space leaves an empty last entry.
  // Each is refused with no effect added.
  for (const char* text : {"1-1  2-2", "1-1 2-2 "})
  {
    iplug::PluginSetupRecord config = orvane::MakeOrvaneConfig();
    config.mChannelIOStr = text;
    HostCollection collection;
    EXPECT_EQ(iplug::DescribeAAXPlugin(&collection, config, reinterpret_cast<void*>(&CreateOrvane), nullptr),
              AAX_ERROR_INVALID_ARGUMENT)
        << '"' << text << '"';
    EXPECT_TRUE(collection.Effects().empty());
  }
}

TEST(IPlugAAXDescribe, MissingHostObjectsReportNullObject)
{
  StingyCollection collection;
  collection.mNoDescriptor = true;
  // A withheld descriptor and a null collection both give AAX_ERROR_NULL_OBJECT.
  EXPECT_EQ(iplug::DescribeAAXPlugin(&collection, orvane::MakeOrvaneConfig(), nullptr, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(iplug::DescribeAAXPlugin(nullptr, orvane::MakeOrvaneConfig(), nullptr, nullptr), AAX_ERROR_NULL_OBJECT);

  // Meters without property maps: the error is ORed in and the effect is not added.
  class MaplessCollection : public HostCollection
  {
  public:
    // Every descriptor request gets this collection's own StingyEffect member, which lives as long
    // as the collection.
    AAX_IEffectDescriptor* NewDescriptor() override { return &mEffect; }
    StingyEffect mEffect;
  } mapless;
  const AAX_Result result = iplug::DescribeAAXPlugin(
      &mapless, orvane::MakeOrvaneConfig(), reinterpret_cast<void*>(&CreateOrvane), reinterpret_cast<void*>(2));
  EXPECT_EQ(result, AAX_ERROR_NULL_OBJECT);
  EXPECT_TRUE(mapless.Effects().empty());
  // The collection-level identity is still set even though the effect is refused.
  EXPECT_EQ(mapless.ManufacturerName(), "Quenmark Audio");
}
