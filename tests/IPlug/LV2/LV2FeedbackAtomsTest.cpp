// The feedback records as atom events: what the writer puts into a port's buffer reads back as the
// same records, within the capacity the host gave, and malformed atoms are refused.
#include "IPlug/LV2/LV2FeedbackAtoms.h"
#include "IPlug/ISender.h"

#include <lv2/atom/util.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using iplug::LV2FeedbackRecord;
using iplug::LV2FeedbackURIDs;
using iplug::LV2FeedbackWriter;

// Hands out URIDs 1, 2, 3 and so on in order of first request. A URI asked for again gets its
// first id, because emplace keeps the existing entry; the new id is computed from the size before
// insertion. Example: "a" gives 1, "b" gives 2, and "a" again gives 1. Zero is never handed out.
struct UridMap
{
  std::map<std::string, LV2_URID> mIds;
  // The handle is this, and the lambda casts it back to reach mIds. A copy of the struct would
  // therefore still map into the original's table.
  LV2_URID_Map mMap{this, [](LV2_URID_Map_Handle h, const char* uri)
                    {
                      auto& ids = static_cast<UridMap*>(h)->mIds;
                      return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
                    }};
};

// A port buffer of `capacity` bytes of body as a host hands it over, with guard bytes after it.
struct PortBuffer
{
  static constexpr uint8_t kGuard = 0xA5;
  // The buffer holds the atom header, the capacity the host offers, and 64 bytes beyond that, all
  // filled with the guard byte.
  explicit PortBuffer(uint32_t capacity) : mBytes(sizeof(LV2_Atom) + capacity + 64, kGuard), mCapacity(capacity)
  {
    Reset();
  }
  void Reset()
  {
    std::fill(mBytes.begin(), mBytes.end(), kGuard);
    // The atom size announces the body room to the writer, and type 0 leaves the type unset; the
    // test later expects the writer to have stamped mSequence there.
    Seq()->atom = {mCapacity, 0};
  }
  LV2_Atom_Sequence* Seq() { return reinterpret_cast<LV2_Atom_Sequence*>(mBytes.data()); }
  bool GuardIntact() const
  {
    // Only the bytes after header plus capacity are checked, so a changed byte here means
    // something was written past the room the host gave.
    for (size_t i = sizeof(LV2_Atom) + mCapacity; i < mBytes.size(); ++i)
      if (mBytes[i] != kGuard)
        return false;
    return true;
  }
  // Every event's record, as a UI reads it.
  std::vector<LV2FeedbackRecord> Read(const LV2FeedbackURIDs& urids)
  {
    std::vector<LV2FeedbackRecord> out;
    // The sequence is walked by its atom.size, so only the events the writer accounted for are
    // visited.
    LV2_ATOM_SEQUENCE_FOREACH(Seq(), event)
    {
      LV2FeedbackRecord r;
      // Each event body is parsed with its own total size, header included. A failed read is
      // reported, but its record is still pushed so the count check below stays meaningful.
      EXPECT_TRUE(iplug::ReadLV2Feedback(&event->body, lv2_atom_total_size(&event->body), urids, r));
      out.push_back(r);
    }
    return out;
  }
  alignas(8) std::vector<uint8_t> mBytes;
  uint32_t mCapacity;
};

using Voices = iplug::ISenderData<8, double>;

TEST(LV2FeedbackAtoms, RecordsReadBackWhateverFitsTheHostsCapacityAndNothingIsWrittenPastIt)
{
  UridMap map;
  const auto urids = LV2FeedbackURIDs::Map(&map.mMap, "urn:test:project");
  iplug::ISenderData<1, float> activity;
  activity.mCtrlTag = 1;
  activity.mVals[0] = 1.f;
  Voices voices;
  voices.mCtrlTag = 2;
  voices.mNChans = 3;
  for (int i = 0; i < 8; ++i)
    voices.mVals[static_cast<size_t>(i)] = 0.5 * i - 1.25;
  // These are the full event sizes the writer charges for each payload, and seqBody is the
  // sequence body header that must fit before any event.
  const uint32_t small = LV2FeedbackWriter::EventSize(sizeof activity);
  const uint32_t large = LV2FeedbackWriter::EventSize(sizeof voices);
  const uint32_t seqBody = sizeof(LV2_Atom_Sequence_Body);
  // Each capacity sits exactly on, or one byte under, a boundary. Exactly three events gives 3,
  // one byte short of the third gives 2, exactly two gives 2, header plus the small event gives 1,
  // and a bare header gives 0.
  const struct
  {
    uint32_t capacity;
    int written; // of activity, voices, activity
  } cases[] = {{seqBody + small + large + small, 3},
               {seqBody + small + large + small - 1, 2},
               {seqBody + small + large, 2},
               {seqBody + small, 1}, // the voices do not fit
               {seqBody, 0}};
  for (const auto& c : cases)
  {
    PortBuffer port(c.capacity);
    LV2FeedbackWriter writer;
    writer.Begin(port.Seq(), urids);
    int written = 0;
    written += writer.Append(0, 0, &activity, sizeof activity);
    written += writer.Append(0, 1, &voices, sizeof voices);
    // The third append is tried only after two successes, so when it runs, index 1 is always the
    // voices record.
    if (written == 2)
      written += writer.Append(0, 0, &activity, sizeof activity);
    EXPECT_EQ(written, c.written) << c.capacity;
    EXPECT_TRUE(port.GuardIntact()) << c.capacity;
    EXPECT_EQ(port.Seq()->atom.type, urids.mSequence);
    // Used counts header and body bytes, and it must stay within header plus the capacity the host
    // offered.
    EXPECT_LE(writer.Used(), sizeof(LV2_Atom) + c.capacity);
    const auto records = port.Read(urids);
    ASSERT_EQ(records.size(), static_cast<size_t>(c.written)) << c.capacity;
    for (size_t i = 0; i < records.size(); ++i)
    {
      const bool isVoices = i == 1;
      // mSender is the second Append argument: 0 for activity, 1 for voices.
      EXPECT_EQ(records[i].mSender, isVoices ? 1 : 0);
      ASSERT_EQ(records[i].mSize, isVoices ? sizeof voices : sizeof activity);
      EXPECT_EQ(
          std::memcmp(records[i].mData, isVoices ? static_cast<const void*>(&voices) : &activity, records[i].mSize), 0);
    }
  }
  // Less room than a sequence header, or no URIDs: the buffer stays as it was.
  PortBuffer tiny(4);
  LV2FeedbackWriter writer;
  writer.Begin(tiny.Seq(), urids);
  // Four bytes is less than seqBody, so nothing fits, and atom.size still reading 4 shows the
  // header was not rewritten.
  EXPECT_FALSE(writer.Append(0, 0, &activity, sizeof activity));
  EXPECT_EQ(tiny.Seq()->atom.size, 4u);
  PortBuffer unmapped(1024);
  // With URIDs that were never mapped, the append is refused and the announced 1024 stays in
  // place.
  writer.Begin(unmapped.Seq(), LV2FeedbackURIDs{});
  EXPECT_FALSE(writer.Append(0, 0, &activity, sizeof activity));
  EXPECT_EQ(unmapped.Seq()->atom.size, 1024u);
}

TEST(LV2FeedbackAtoms, MalformedObjectsAreRefused)
{
  UridMap map;
  const auto urids = LV2FeedbackURIDs::Map(&map.mMap, "urn:test:project");
  Voices voices;
  voices.mCtrlTag = 2;
  PortBuffer port(1024);
  LV2FeedbackWriter writer;
  writer.Begin(port.Seq(), urids);
  // Sender 5 lets the untouched case check that the sender survives the round trip.
  ASSERT_TRUE(writer.Append(0, 5, &voices, sizeof voices));
  auto* event = lv2_atom_sequence_begin(&port.Seq()->body);
  // The copy is the whole object atom, header included, which is the layout the offsets below
  // refer to.
  const std::vector<uint8_t> whole(reinterpret_cast<uint8_t*>(&event->body),
                                   reinterpret_cast<uint8_t*>(&event->body) + lv2_atom_total_size(&event->body));
  // Byte offsets inside the object: atom header 0, object body 8, sender property 16 (key,
  // context, value size 24, type 28, int 32), record property 40 (key, context, size 48, type 52).
  const auto set32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
  const struct
  {
    const char* what;
    size_t at;
    uint32_t value;
    uint32_t shorten; // bytes the host claims less than the atom's total
  } cases[] = {
      {"a whole object", 0, 0, 0},
      {"another object type", 12, 999, 0},
      {"another atom type", 4, urids.mInt, 0},
      {"an atom larger than its buffer", 0, 4096, 0},
      {"a buffer shorter than the atom", 0, 0, 8},
      {"a record running past the object", 48, 4096, 0},
      {"a sender of another type", 28, urids.mChunk, 0},
      {"a negative sender", 32, static_cast<uint32_t>(-1), 0},
      {"no sender", 16, 12345, 0},
      {"a record of another type", 52, urids.mInt, 0},
  };
  for (const auto& c : cases)
  {
    auto bytes = whole;
    // The intact case and the shortened case both have at 0 and value 0, so they skip set32. Every
    // other case with at 0 overwrites the atom's size word.
    if (c.at || c.value)
      set32(bytes, c.at, c.value);
    LV2FeedbackRecord r;
    const bool ok = iplug::ReadLV2Feedback(reinterpret_cast<const LV2_Atom*>(bytes.data()),
                                           static_cast<uint32_t>(bytes.size()) - c.shorten, urids, r);
    // Only the untouched copy may parse; each corruption alone must be enough to refuse it.
    EXPECT_EQ(ok, !std::strcmp(c.what, "a whole object")) << c.what;
    if (ok)
    {
      EXPECT_EQ(r.mSender, 5);
    }
  }
  LV2FeedbackRecord r;
  // A null atom is refused even with a plausible size.
  EXPECT_FALSE(iplug::ReadLV2Feedback(nullptr, 64, urids, r));
}

// PushRecord takes a record only if its size is sizeof(Voices) and its channel window
// offset..offset+nChans lies within the 8 channels. For example, "a tail" gives 5 + 3 = 8 and is
// taken, while "past the end" gives 5 + 4 = 9 and is refused.
TEST(LV2FeedbackAtoms, ASenderTakesOnlyRecordsOfItsSizeWithChannelsInsideTheRecord)
{
  iplug::ISender<8, 4, double> sender;
  Voices good;
  good.mNChans = 8;
  const struct
  {
    const char* what;
    int nChans, offset, size;
    bool accepted;
  } cases[] = {{"all channels", 8, 0, sizeof(Voices), true},
               {"none", 0, 0, sizeof(Voices), true},
               {"a tail", 3, 5, sizeof(Voices), true},
               {"too many", 9, 0, sizeof(Voices), false},
               {"negative", -1, 0, sizeof(Voices), false},
               {"past the end", 4, 5, sizeof(Voices), false},
               {"negative offset", 1, -1, sizeof(Voices), false},
               {"another size", 8, 0, sizeof(Voices) - 8, false}};
  for (const auto& c : cases)
  {
    Voices v = good;
    v.mNChans = c.nChans;
    v.mChanOffset = c.offset;
    EXPECT_EQ(sender.PushRecord(&v, c.size), c.accepted) << c.what;
    Voices back;
    // Popping after every push leaves the sender empty between cases, so a refused push shows as a
    // failed pop.
    EXPECT_EQ(sender.PopRecord(&back), c.accepted) << c.what;
    if (c.accepted)
    {
      EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << c.what;
    }
  }
}
} // namespace
