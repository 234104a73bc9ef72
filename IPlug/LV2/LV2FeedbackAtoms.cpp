/*
 * Encodes sender records as LV2 atom objects in an output port's sequence, and decodes them again
 * on the UI side. Map resolves the fixed atom URIs and the three project URIs. Begin turns the
 * host's buffer into an empty sequence, taking the size the host put there as its capacity. Append
 * then lays out each event as an event header, an object body, an Int sender property and a Chunk
 * record property, all padded to 8 bytes. ReadLV2Feedback walks an object's properties with a
 * bounds check at every step before it accepts a record.
 */
#include "IPlug/LV2/LV2FeedbackAtoms.h"

#include <lv2/atom/util.h>
#include <lv2/ui/ui.h>

#include <cstring>

namespace iplug
{
namespace
{
constexpr uint32_t kIntBody = 8; // an atom:Int's 4 bytes, padded to 8

// Bytes of the object's body (after its atom header) for a record of the given size.
uint32_t ObjectBodySize(uint32_t recordSize)
{
  // With the standard 8-byte object body and 16-byte property headers, a 5-byte record gives 8 +
  // 16 + 8 + 16 + 8 = 56 bytes.
  return static_cast<uint32_t>(sizeof(LV2_Atom_Object_Body) + sizeof(LV2_Atom_Property_Body) + kIntBody +
                               sizeof(LV2_Atom_Property_Body) + lv2_atom_pad_size(recordSize));
}
} // namespace

std::string LV2FeedbackTypeURI(const char* projectURI)
{
  // For example, a project URI "urn:x" gives "urn:x:feedback"; the sender and record URIs follow
  // the same pattern.
  return std::string(projectURI) + ":feedback";
}

std::string LV2FeedbackSenderURI(const char* projectURI)
{
  return std::string(projectURI) + ":sender";
}

std::string LV2FeedbackRecordURI(const char* projectURI)
{
  return std::string(projectURI) + ":record";
}

LV2FeedbackURIDs LV2FeedbackURIDs::Map(LV2_URID_Map* map, const char* projectURI)
{
  LV2FeedbackURIDs u;
  // Without a map or a project URI every id stays 0, so Valid() is false, and both the writer and
  // the reader refuse everything.
  if (!map || !projectURI)
    return u;
  auto id = [map](const std::string& uri) { return map->map(map->handle, uri.c_str()); };
  u.mSequence = id(LV2_ATOM__Sequence);
  u.mObject = id(LV2_ATOM__Object);
  u.mInt = id(LV2_ATOM__Int);
  u.mChunk = id(LV2_ATOM__Chunk);
  u.mEventTransfer = id(LV2_ATOM__eventTransfer);
  u.mFeedback = id(LV2FeedbackTypeURI(projectURI));
  u.mSender = id(LV2FeedbackSenderURI(projectURI));
  u.mRecord = id(LV2FeedbackRecordURI(projectURI));
  return u;
}

uint32_t LV2FeedbackWriter::EventSize(uint32_t recordSize)
{
  return static_cast<uint32_t>(sizeof(LV2_Atom_Event)) + ObjectBodySize(recordSize);
}

void LV2FeedbackWriter::Begin(LV2_Atom_Sequence* port, const LV2FeedbackURIDs& urids)
{
  // Reset first, so that a refused Begin leaves Append refusing rather than writing into the last
  // block's buffer.
  mSequence = nullptr;
  mCapacity = 0;
  // On entry the atom size holds the room the host gave; less than a sequence body means not even
  // an empty sequence fits.
  if (!port || !urids.Valid() || port->atom.size < sizeof(LV2_Atom_Sequence_Body))
    return;
  mURIDs = urids;
  mSequence = port;
  mBuffer = static_cast<uint8_t*>(static_cast<void*>(port));
  // The capacity is read before the size is overwritten with the empty body's 8 bytes.
  mCapacity = port->atom.size;
  port->atom.type = urids.mSequence;
  port->atom.size = sizeof(LV2_Atom_Sequence_Body);
  port->body.unit = 0; // frames
  port->body.pad = 0;
}

bool LV2FeedbackWriter::Append(int64_t frame, int sender, const void* record, uint32_t size)
{
  // A record larger than the whole capacity is refused before its event size is computed. A null
  // record is accepted only with size 0.
  if (!mSequence || (size && !record) || size > mCapacity)
    return false;
  const uint32_t eventSize = EventSize(size);
  // The used size never exceeds mCapacity, so this subtraction cannot wrap. For example, with
  // capacity 1024 and 8 bytes used, a 72-byte event fits and the size becomes 80.
  if (eventSize > mCapacity - mSequence->atom.size)
    return false;
  // Writing starts just past the sequence's atom header, at the current end of its body.
  uint8_t* at = mBuffer + sizeof(LV2_Atom) + mSequence->atom.size;
  // Zeroing the whole event first leaves the padding after the Int and after the record as zero
  // bytes.
  std::memset(at, 0, eventSize);

  // Headers are copied in whole: the event, the object's body, each property's key and value.
  const LV2_Atom_Event event{{frame}, {ObjectBodySize(size), mURIDs.mObject}};
  // Object id 0 marks a blank object; the property context fields below are 0 likewise.
  const LV2_Atom_Object_Body object{0, mURIDs.mFeedback};
  const LV2_Atom_Property_Body senderProp{mURIDs.mSender, 0, {sizeof(int32_t), mURIDs.mInt}};
  const LV2_Atom_Property_Body recordProp{mURIDs.mRecord, 0, {size, mURIDs.mChunk}};
  const int32_t index = sender;
  auto put = [&at](const void* data, size_t n, size_t padded)
  {
    if (n)
      std::memcpy(at, data, n);
    at += padded;
  };
  put(&event, sizeof event, sizeof event);
  put(&object, sizeof object, sizeof object);
  put(&senderProp, sizeof senderProp, sizeof senderProp);
  // The Int's 4 bytes are followed by 4 padding bytes, so the record property starts 8-aligned.
  put(&index, sizeof index, kIntBody);
  put(&recordProp, sizeof recordProp, sizeof recordProp);
  put(record, size, lv2_atom_pad_size(size));

  // The size grows only after every byte is written, so the sequence never claims a partly written
  // event.
  mSequence->atom.size += eventSize;
  return true;
}

bool ReadLV2Feedback(const LV2_Atom* atom, uint32_t bufferSize, const LV2FeedbackURIDs& urids, LV2FeedbackRecord& out)
{
  // The size check subtracts only after bufferSize is known to hold the header, so the object body
  // must lie within the given buffer.
  if (!atom || !urids.Valid() || bufferSize < sizeof(LV2_Atom) || atom->type != urids.mObject ||
      atom->size > bufferSize - sizeof(LV2_Atom) || atom->size < sizeof(LV2_Atom_Object_Body))
    return false;
  const auto* object = reinterpret_cast<const LV2_Atom_Object*>(atom);
  if (object->body.otype != urids.mFeedback)
    return false;
  LV2FeedbackRecord found;
  bool haveSender = false, haveRecord = false;
  const auto* body = reinterpret_cast<const uint8_t*>(&object->body);
  // Offsets are kept in 64 bits so that pos plus a value size cannot wrap.
  uint64_t pos = sizeof(LV2_Atom_Object_Body);
  while (pos < atom->size)
  {
    // Every property's header and value lie inside the object, or the object is refused.
    if (atom->size - pos < sizeof(LV2_Atom_Property_Body))
      return false;
    const auto* prop = reinterpret_cast<const LV2_Atom_Property_Body*>(body + pos);
    const uint64_t valueAt = pos + sizeof(LV2_Atom_Property_Body);
    if (prop->value.size > atom->size - valueAt)
      return false;
    const uint8_t* value = body + valueAt;
    // Keys other than sender and record are skipped; a repeated key overwrites the earlier value.
    if (prop->key == urids.mSender)
    {
      if (prop->value.type != urids.mInt || prop->value.size != sizeof(int32_t))
        return false;
      int32_t index = 0;
      std::memcpy(&index, value, sizeof index);
      found.mSender = index;
      haveSender = true;
    }
    else if (prop->key == urids.mRecord)
    {
      if (prop->value.type != urids.mChunk)
        return false;
      // The record points into the atom's own buffer and is valid only while that buffer is.
      found.mData = value;
      found.mSize = prop->value.size;
      haveRecord = true;
    }
    // Values are padded to 8 bytes: a 5-byte record advances 16 + 8 bytes from the property's
    // start.
    pos = valueAt + ((uint64_t{prop->value.size} + 7) & ~uint64_t{7});
  }
  // Both properties are required, and a negative sender index is refused.
  if (!haveSender || !haveRecord || found.mSender < 0)
    return false;
  out = found;
  return true;
}
} // namespace iplug
