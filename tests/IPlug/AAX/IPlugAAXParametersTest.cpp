/*
 * Drives IPlugAAX through the AAX_IEffectParameters interface the way a host does, with the
 * harness's AAXTestHost and AAXTestPlugin. The tests cover the parameter table, display and
 * parsing, and value flow in both directions with the automation events this records. They also
 * cover chunk size, save, restore and compare against malformed records, field-data resets,
 * exceptions turned into error codes, notifications, coefficient state numbers, the MIDI output
 * queue and editor resizing. ChunkRecord builds raw AAX_SPlugInChunk records of a chosen byte
 * length, so a test can pass fewer bytes than the header claims. The eleven-value restore test
 * uses the Orvane effect instead.
 */
#include "AAXTestPlugin.h"
#include "IPlug/HostIdentification.h"
#include "aax/AAX_IViewContainer.h"
#include "effect/Orvane.h"

#include <gtest/gtest.h>

#include <cstring>

using iplug::test::AAXTestHost;
using iplug::test::AAXTestPlugin;

namespace
{
// A chunk record of recordBytes bytes (at least the header) with the given size field and data.
struct ChunkRecord
{
  // Storage in uint64_t words keeps the record 8-byte aligned. recordBytes/8 + 8 words always
  // exceeds recordBytes, so an 8-byte record still has room for its header fields (8/8 + 8 = 9
  // words, 72 bytes). mBytes is the length later passed to the parameters object. The tests give
  // it as 56 plus the data bytes, or less.
  ChunkRecord(AAX_CTypeID id, int32_t sizeField, const void* data, size_t dataBytes, uint32_t recordBytes)
      : mStorage(recordBytes / 8 + 8, 0), mBytes(recordBytes)
  {
    Get()->fSize = sizeField;
    Get()->fChunkID = id;
    // The data goes to fData, after the size and id fields.
    if (data && dataBytes)
      std::memcpy(Get()->fData, data, dataBytes);
  }
  AAX_SPlugInChunk* Get() { return reinterpret_cast<AAX_SPlugInChunk*>(mStorage.data()); }
  std::vector<uint64_t> mStorage;
  uint32_t mBytes;
};

// The host field is limited to 31 characters. A failed call is recorded by EXPECT_EQ, but the text
// is still returned.
std::string Display(AAX_IEffectParameters& params, const char* id, double normalized)
{
  AAX_CString text;
  EXPECT_EQ(params.GetParameterStringFromValue(id, normalized, &text, 31), AAX_SUCCESS) << id;
  return text.Get();
}

AAX_IEffectParameters* CreateOrvane()
{
  return new orvane::Orvane();
}
} // namespace

TEST(IPlugAAXParameters, EachParameterKindMapsToItsAAXParameter)
{
  AAXTestHost host;
  ASSERT_TRUE(host.created);
  AAX_IEffectParameters& params = host.Params();
  int32_t count = 0;
  params.GetNumberOfParameters(&count);
  // Four plug-in parameters plus the master bypass. Bypass is index 0, so IParam n has id n+1.
  ASSERT_EQ(count, 5);

  const struct
  {
    const char* id;
    const char* name;
    AAX_EParameterValueType valueType;
    int32_t steps;
    AAX_EParameterType type;
    bool automatable;
    double defaultNorm;
    const char* defaultText;
  } table[] = {
      {"MasterBypassID", "Master Bypass", AAX_eParameterValueType_Bool, 2, AAX_eParameterType_Discrete, true, 0.0,
       "bypass"},
      {"1", "time", AAX_eParameterValueType_Double, 128, AAX_eParameterType_Continuous, true, 0.125, "12.50ms"},
      {"2", "mode", AAX_eParameterValueType_Int32, 2, AAX_eParameterType_Discrete, true, 0.0, "soft"},
      {"3", "steps", AAX_eParameterValueType_Int32, 128, AAX_eParameterType_Continuous, true, 3.0 / 7.0, "4st"},
      {"4", "switch", AAX_eParameterValueType_Int32, 2, AAX_eParameterType_Discrete, false, 1.0, "on"},
  };
  // The loop walks by index, so the id order is checked as well.
  for (int32_t i = 0; i < count; ++i)
  {
    const auto& row = table[i];
    AAX_CString id, name;
    ASSERT_EQ(params.GetParameterIDFromIndex(i, &id), AAX_SUCCESS);
    EXPECT_STREQ(id.Get(), row.id);
    params.GetParameterName(row.id, &name);
    EXPECT_STREQ(name.Get(), row.name);
    AAX_EParameterValueType valueType{};
    params.GetParameterValueType(row.id, &valueType);
    EXPECT_EQ(valueType, row.valueType) << row.id;
    int32_t steps = 0;
    params.GetParameterNumberOfSteps(row.id, &steps);
    EXPECT_EQ(steps, row.steps) << row.id;
    AAX_EParameterType type{};
    params.GetParameterType(row.id, &type);
    EXPECT_EQ(type, row.type) << row.id;
    AAX_CBoolean automatable = 0;
    params.GetParameterIsAutomatable(row.id, &automatable);
    EXPECT_EQ(automatable != 0, row.automatable) << row.id;
    double def = -1.0;
    params.GetParameterDefaultNormalizedValue(row.id, &def);
    EXPECT_DOUBLE_EQ(def, row.defaultNorm) << row.id;
    EXPECT_EQ(Display(params, row.id, def), row.defaultText) << row.id;
  }
}

TEST(IPlugAAXParameters, DisplaysAndParsesThroughTapersAndUnits)
{
  AAXTestHost host;
  AAX_IEffectParameters& params = host.Params();
  const struct
  {
    const char* id;
    double normalized;
    const char* text;
  } table[] = {
      {"1", 0.125, "12.50ms"},        {"1", 1.0, "100.00ms"}, {"2", 0.5, "hard"},
      {"2", 1.0, "String Not Found"}, {"3", 1.0, "8st"},      {"4", 0.0, "off"},
      {"MasterBypassID", 1.0, "on"},
  };
  for (const auto& row : table)
    EXPECT_EQ(Display(params, row.id, row.normalized), row.text) << row.id << " " << row.normalized;

  double value = -1.0;
  // 25 ms over the 0..100 range parses to 0.25.
  EXPECT_EQ(params.GetParameterValueFromString("1", &value, AAX_CString("25.00ms")), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(value, 0.25);
  EXPECT_EQ(params.GetParameterValueFromString("2", &value, AAX_CString("hard")), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(value, 0.5);
  EXPECT_EQ(params.GetParameterValueFromString("1", &value, AAX_CString("fast")), AAX_ERROR_INVALID_STRING_CONVERSION);
  // Id "9" lies outside the five ids, so the call fails before the string is read.
  EXPECT_EQ(params.GetParameterValueFromString("9", &value, AAX_CString("1")), AAX_ERROR_INVALID_PARAMETER_ID);

  // A short host field cuts the number and drops the unit that no longer fits.
  AAX_CString text;
  // With 4 characters the unit is dropped. With 3 the number itself is cut.
  params.GetParameterStringFromValue("1", 0.125, &text, 4);
  EXPECT_STREQ(text.Get(), "12.5");
  params.GetParameterStringFromValue("1", 0.125, &text, 3);
  EXPECT_STREQ(text.Get(), "12");
}

TEST(IPlugAAXParameters, HostUpdatesReachTheIParamsButBypassTouchesNone)
{
  AAXTestHost host;
  AAXTestPlugin& plug = host.Plug();
  plug.mChanges.clear();
  int32_t changes = 0;
  host.Params().GetNumberOfChanges(&changes);
  const int32_t before = changes;

  EXPECT_EQ(host.Params().UpdateParameterNormalizedValue("5", 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(host.Params().UpdateParameterNormalizedValue(nullptr, 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
  // The bypass value is stored and can be read back, but no IParam receives OnParamChange.
  EXPECT_EQ(host.Params().UpdateParameterNormalizedValue("MasterBypassID", 1.0), AAX_SUCCESS);
  EXPECT_TRUE(plug.mChanges.empty());
  double value = 0.0;
  host.Params().GetParameterNormalizedValue("MasterBypassID", &value);
  EXPECT_EQ(value, 1.0);

  // 0.5 on "time" is 50 ms, reported to the plug-in as a host change on IParam 0.
  EXPECT_EQ(host.Params().UpdateParameterNormalizedValue("1", 0.5), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->CurrentValue(), 50.0);
  ASSERT_EQ(plug.mChanges.size(), 1u);
  EXPECT_EQ(plug.mChanges[0], (std::pair<int, iplug::EParamSource>{0, iplug::kHost}));
  host.Params().GetNumberOfChanges(&changes);
  // The two accepted updates, bypass included, add two to the change count.
  EXPECT_EQ(changes, before + 2);
}

TEST(IPlugAAXParameters, PlugInChangesReachTheHostsAutomation)
{
  AAXTestHost host;
  AAXTestPlugin& plug = host.Plug();
  // IParam 2 appears to the host as id "3". A gesture records touch, value and release in that
  // order.
  plug.HostBeginGesture(2);
  plug.HostSetParamNormalized(2, 1.0);
  plug.HostEndGesture(2);
  const auto& events = host.instance->AutomationEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].mKind + events[0].mID, "touch3");
  EXPECT_EQ(events[1].mKind + events[1].mID, "value3");
  EXPECT_EQ(events[1].mValue, 1.0);
  EXPECT_EQ(events[2].mKind + events[2].mID, "release3");
  double value = 0.0;
  host.Params().GetParameterNormalizedValue("3", &value);
  EXPECT_EQ(value, 1.0);
}

TEST(IPlugAAXParameters, InitialisationNamesProToolsAndTakesTheSampleRate)
{
  AAXTestHost host(1, 44100.0);
  EXPECT_EQ(host.Plug().GetHost(), 2);
  EXPECT_STREQ(host.Plug().GetHostName(), "ProTools");
  EXPECT_EQ(host.Plug().SampleRate(), 44100.0);
  // Creation resets processing once.
  EXPECT_EQ(host.Plug().mResets, 1);
}

TEST(IPlugAAXParameters, ChunkIdentifiersAndSizes)
{
  AAXTestHost host;
  AAX_IEffectParameters& params = host.Params();
  int32_t chunks = 0;
  params.GetNumberOfChunks(&chunks);
  EXPECT_EQ(chunks, 1);
  AAX_CTypeID id = 1;
  EXPECT_EQ(params.GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, AAX_MakeTypeID("Tst1"));
  EXPECT_EQ(params.GetChunkIDFromIndex(1, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
  EXPECT_EQ(id, 0u);
  uint32_t size = 7;
  EXPECT_EQ(params.GetChunkSize(AAX_MakeTypeID("xxxx"), &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(params.GetChunkSize(AAX_MakeTypeID("Tst1"), &size), AAX_SUCCESS);
  // Four parameters at 8 bytes each give 32 data bytes.
  EXPECT_EQ(size, 32u);

  // A record with 16 data bytes is too small for the 32-byte chunk, while 56 + 32 fits.
  ChunkRecord small(AAX_MakeTypeID("Tst1"), 0, nullptr, 0, 56 + 16);
  EXPECT_EQ(params.GetChunk(AAX_MakeTypeID("Tst1"), small.Get(), small.mBytes), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  ChunkRecord full(AAX_MakeTypeID("Tst1"), 0, nullptr, 0, 56 + 32);
  EXPECT_EQ(params.GetChunk(AAX_MakeTypeID("xxxx"), full.Get(), full.mBytes), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(params.GetChunk(AAX_MakeTypeID("Tst1"), full.Get(), full.mBytes), AAX_SUCCESS);
  EXPECT_EQ(full.Get()->fSize, 32);
  double first = 0.0;
  std::memcpy(&first, full.Get()->fData, 8);
  // The data holds current values in IParam order, so the first double is time's 12.5.
  EXPECT_EQ(first, 12.5);
}

TEST(IPlugAAXParameters, SetChunkWithTenOfElevenValuesRestoresTenAndSucceeds)
{
  orvane::aaxhost::HostCollection collection;
  iplug::DescribeAAXPlugin(&collection, orvane::MakeOrvaneConfig(), reinterpret_cast<void*>(&CreateOrvane),
                           reinterpret_cast<void*>(&CreateOrvane));
  // Component 1 is the second component described for Orvane.
  orvane::aaxhost::HostInstance instance(&CreateOrvane, *collection.Effects().at(0).second->Components().at(1));
  std::string error;
  ASSERT_TRUE(instance.Create(48000.0, error)) << error;
  auto& plug = *dynamic_cast<orvane::Orvane*>(instance.Parameters());

  // The record carries only the first ten of eleven values (10 × 8 = 80 bytes). The eleventh,
  // kLimit, keeps its value, and the call still succeeds.
  std::vector<double> values = {0.5, 2, 0, 0.25, -12.0, 0.5, 0.5, 200.0, 2000.0, 1, 0};
  std::vector<double> ten(values.begin(), values.begin() + 10);
  ChunkRecord record(AAX_MakeTypeID("Orvn"), 80, ten.data(), 80, 56 + 80);
  const auto eventsBefore = instance.AutomationEvents().size();
  EXPECT_EQ(instance.Parameters()->SetChunk(AAX_MakeTypeID("Orvn"), record.Get(), record.mBytes), AAX_SUCCESS);
  for (int i = 0; i < 10; ++i)
    EXPECT_DOUBLE_EQ(plug.GetParam(i)->CurrentValue(), values[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(plug.GetParam(orvane::kLimit)->CurrentValue(), 1.0); // kept
  // The host hears every parameter's value.
  EXPECT_EQ(instance.AutomationEvents().size() - eventsBefore, 11u);
  double normalized = 0.0;
  instance.Parameters()->GetParameterNormalizedValue("1", &normalized);
  EXPECT_DOUBLE_EQ(normalized, 0.5);
}

TEST(IPlugAAXParameters, HostileChunkRecordsAreReadOnlyWithinTheirBytes)
{
  AAXTestHost host;
  AAXTestPlugin& plug = host.Plug();
  AAX_IEffectParameters& params = host.Params();
  const AAX_CTypeID id = AAX_MakeTypeID("Tst1");
  const double values[4] = {50.0, 2.0, 8.0, 0.0};

  // A null record with a nonzero size is refused. With a foreign id the answer is INVALID_CHUNK_ID
  // even for a null record.
  EXPECT_EQ(params.SetChunk(id, nullptr, 100), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(params.SetChunk(AAX_MakeTypeID("xxxx"), nullptr, 0), AAX_ERROR_INVALID_CHUNK_ID);

  // Size field 0 and a record shorter than its header: nothing is read, nothing changes.
  ChunkRecord empty(id, 0, nullptr, 0, 56);
  // This record is only 8 bytes yet claims 32 data bytes.
  ChunkRecord stub(id, 32, nullptr, 0, 8);
  for (ChunkRecord* record : {&empty, &stub})
  {
    plug.mRestores = 0;
    EXPECT_EQ(params.SetChunk(id, record->Get(), record->mBytes), AAX_SUCCESS);
    EXPECT_EQ(plug.GetParam(0)->CurrentValue(), 12.5);
    // Even when nothing is read, the plug-in still gets exactly one OnStateRestored.
    EXPECT_EQ(plug.mRestores, 1);
  }

  // A size field larger than the record: only the two values inside the record are read.
  ChunkRecord overlong(id, 100000, values, 16, 56 + 16);
  EXPECT_EQ(params.SetChunk(id, overlong.Get(), overlong.mBytes), AAX_SUCCESS);
  EXPECT_EQ(plug.GetParam(0)->CurrentValue(), 50.0);
  EXPECT_EQ(plug.GetParam(1)->CurrentValue(), 2.0);
  EXPECT_EQ(plug.GetParam(2)->CurrentValue(), 4.0);

  // A negative size field reads nothing.
  ChunkRecord negative(id, -5, values, 32, 56 + 32);
  EXPECT_EQ(params.SetChunk(id, negative.Get(), negative.mBytes), AAX_SUCCESS);
  EXPECT_EQ(plug.GetParam(2)->CurrentValue(), 4.0);
}

TEST(IPlugAAXParameters, CompareActiveChunk)
{
  AAXTestHost host;
  AAX_IEffectParameters& params = host.Params();
  // These match the defaults, so same describes the active state.
  const double current[4] = {12.5, 0.0, 4.0, 1.0};
  const double other[4] = {20.0, 0.0, 4.0, 1.0};
  ChunkRecord same(AAX_MakeTypeID("Tst1"), 32, current, 32, 56 + 32);
  ChunkRecord differs(AAX_MakeTypeID("Tst1"), 32, other, 32, 56 + 32);
  ChunkRecord foreign(AAX_MakeTypeID("abcd"), 32, other, 32, 56 + 32);
  ChunkRecord truncated(AAX_MakeTypeID("Tst1"), 32, current, 32, 56 + 24);
  const struct
  {
    ChunkRecord* record;
    AAX_CBoolean equal;
  } table[] = {{&same, 1}, {&differs, 0}, {&foreign, 1}, {&truncated, 0}};
  for (const auto& row : table)
  {
    // Preset to 7, so a call that leaves the flag untouched fails the check.
    AAX_CBoolean equal = 7;
    EXPECT_EQ(params.CompareActiveChunk(row.record->Get(), row.record->mBytes, &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, row.equal);
  }
  AAX_CBoolean equal = 0;
  EXPECT_EQ(params.CompareActiveChunk(nullptr, 0, &equal), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(params.CompareActiveChunk(same.Get(), same.mBytes, nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST(IPlugAAXParameters, ResetFieldDataWritesOnlyTheBytesItIsGiven)
{
  AAXTestHost host;
  AAX_IEffectParameters& params = host.Params();
  uint8_t field[16];

  std::memset(field, 0xAB, sizeof field);
  // Field 23 with 8 bytes receives the private data, whose mParameters points at the plug-in's
  // AAX_CIPlugParameters base. Byte 8 is untouched.
  EXPECT_EQ(params.ResetFieldData(23, field, 8), AAX_SUCCESS);
  iplug::AAX_SIPlugPrivateData data{};
  std::memcpy(&data, field, 8);
  EXPECT_EQ(data.mParameters, static_cast<iplug::AAX_CIPlugParameters*>(&host.Plug()));
  EXPECT_EQ(field[8], 0xAB);

  // Any other size for field 23 is refused, yet the first size bytes are still zeroed and nothing
  // beyond them. Size 12 zeroes bytes 0 to 11 and leaves 12 to 15 at 0xAB.
  const uint32_t sizes[] = {4, 0, 12};
  for (const uint32_t size : sizes)
  {
    std::memset(field, 0xAB, sizeof field);
    EXPECT_EQ(params.ResetFieldData(23, field, size), AAX_ERROR_INVALID_ARGUMENT) << size;
    for (uint32_t i = 0; i < sizeof field; ++i)
      EXPECT_EQ(field[i], i < size ? 0 : 0xAB) << size << " byte " << i;
  }

  std::memset(field, 0xAB, sizeof field);
  // Field 4 with 4 bytes is accepted and zeroes exactly those bytes.
  EXPECT_EQ(params.ResetFieldData(4, field, 4), AAX_SUCCESS);
  EXPECT_EQ(field[3], 0);
  EXPECT_EQ(field[4], 0xAB);
  EXPECT_EQ(params.ResetFieldData(23, nullptr, 8), AAX_ERROR_NULL_OBJECT);
}

TEST(IPlugAAXParameters, NoExceptionLeavesAHostCall)
{
  AAXTestHost host;
  // The throwing SaveState reaches the host only as AAX_ERROR_UNKNOWN_EXCEPTION, both for the size
  // and for the chunk.
  host.Plug().mThrowOnSave = true;
  uint32_t size = 0;
  EXPECT_EQ(host.Params().GetChunkSize(AAX_MakeTypeID("Tst1"), &size), AAX_ERROR_UNKNOWN_EXCEPTION);
  ChunkRecord record(AAX_MakeTypeID("Tst1"), 0, nullptr, 0, 56 + 32);
  EXPECT_EQ(host.Params().GetChunk(AAX_MakeTypeID("Tst1"), record.Get(), record.mBytes), AAX_ERROR_UNKNOWN_EXCEPTION);
}

TEST(IPlugAAXParameters, NotificationsSetOfflineRenderingAndTheTrackName)
{
  AAXTestHost host;
  AAXTestPlugin& plug = host.Plug();
  EXPECT_EQ(host.Params().NotificationReceived(AAX_MakeTypeID("AXof"), nullptr, 0), AAX_SUCCESS);
  EXPECT_TRUE(plug.IsRenderingOffline());
  host.Params().NotificationReceived(AAX_MakeTypeID("AXox"), nullptr, 0);
  EXPECT_FALSE(plug.IsRenderingOffline());

  const char name[] = {'D', 'r', 'u', 'm', 's'}; // no terminator within the given size
  // The name is taken as five bytes with no terminator. CopyTrackName terminates it and cuts it to
  // fit, so a 3-byte buffer gets "Dr".
  host.Params().NotificationReceived(AAX_MakeTypeID("AXtn"), name, sizeof name);
  char out[16] = "x";
  plug.CopyTrackName(out, sizeof out);
  EXPECT_STREQ(out, "Drums");
  char tiny[3];
  plug.CopyTrackName(tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "Dr");
  // Unknown notifications are accepted.
  EXPECT_EQ(host.Params().NotificationReceived(AAX_MakeTypeID("zzzz"), nullptr, 0), AAX_SUCCESS);
}

TEST(IPlugAAXParameters, GenerateCoefficientsPostsTheNextStateNumber)
{
  AAXTestHost host;
  // Each call posts the next state number, counting 1, 2, 3 after creation.
  for (uint64_t expected = 1; expected <= 3; ++expected)
  {
    EXPECT_EQ(host.Params().GenerateCoefficients(), AAX_SUCCESS);
    EXPECT_EQ(host.instance->StateNumber(), expected);
  }
  EXPECT_EQ(host.Params().TimerWakeup(), AAX_SUCCESS);
}

TEST(IPlugAAXParameters, MidiOutputQueueKeepsOffsetOrderAndGrows)
{
  AAXTestHost host;
  AAXTestPlugin& plug = host.Plug();
  // mData1 records arrival order. The queue is sorted by offset, and the two events at offset 5
  // keep their arrival order (0 before 2).
  const int offsets[] = {5, 3, 5, 1};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(plug.EmitMidiEvent({offsets[i], 0x90, static_cast<uint8_t>(i), 0}));
  ASSERT_EQ(plug.MidiOutQueueCount(), 4);
  const int expectedOffsets[] = {1, 3, 5, 5};
  const int expectedArrival[] = {3, 1, 0, 2};
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_EQ(plug.MidiOutQueue()[i].mOffset, expectedOffsets[i]);
    EXPECT_EQ(plug.MidiOutQueue()[i].mData1, expectedArrival[i]);
  }
  for (int i = 0; i < 600; ++i)
    plug.EmitMidiEvent({i, 0x80, 0, 0});
  // The count shows that none of the 600 extra events was dropped.
  EXPECT_EQ(plug.MidiOutQueueCount(), 604);
}

namespace
{
// It returns itself as a non-null native view and records every size the plug-in asks for.
class RecordingViewContainer : public AAX_IViewContainer
{
public:
  void* GetPtr() override { return this; }
  AAX_Result SetViewSize(const AAX_Point& size) override
  {
    mSizes.push_back(size);
    return AAX_SUCCESS;
  }
  std::vector<AAX_Point> mSizes;
};
} // namespace

TEST(IPlugAAXParameters, ResizeEditorWindowAsksTheHostOnlyForANewSize)
{
  AAXTestHost host;
  AAXTestPlugin& plug = host.Plug();
  RecordingViewContainer container;
  // With no editor open, the size is stored and the host is not called.
  EXPECT_TRUE(plug.ResizeEditorWindow(400, 150)); // no editor: only stored
  EXPECT_TRUE(container.mSizes.empty());
  EXPECT_EQ(plug.EditorWidth(), 400);

  plug.OnAAXEditorOpened(&container);
  // The same size as before causes no host call. Only the new 500 × 180 is passed on.
  EXPECT_TRUE(plug.ResizeEditorWindow(400, 150));
  EXPECT_TRUE(container.mSizes.empty());
  EXPECT_TRUE(plug.ResizeEditorWindow(500, 180));
  ASSERT_EQ(container.mSizes.size(), 1u);
  EXPECT_EQ(container.mSizes[0].vert, 180.f);
  EXPECT_EQ(container.mSizes[0].horz, 500.f);
  EXPECT_EQ(plug.EditorHeight(), 180);
  // Closing the editor clears the view interface.
  plug.OnAAXEditorClosing();
  EXPECT_EQ(plug.GetAAXViewInterface(), nullptr);
}
