#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <string>

namespace iplug
{
// The editor's feedback as LV2 atoms: each sender record (ISenderRecords) travels from run() to
// the UI as one event on the plug-in's feedback output port, an object
//
//   [ a <PROJECT:feedback> ; <PROJECT:sender> INDEX (atom:Int) ; <PROJECT:record> BYTES (atom:Chunk) ]
//
// where PROJECT is the bundle's project URI, INDEX the sender's number (IPlugAPIBase's order)
// and BYTES the record as the sender's queue holds it. DSP and UI come from one bundle, so both
// sides agree on the record layout; the UI still checks every size before it copies.
struct LV2FeedbackURIDs
{
  LV2_URID mSequence = 0, mObject = 0, mInt = 0, mChunk = 0, mEventTransfer = 0;
  LV2_URID mFeedback = 0, mSender = 0, mRecord = 0;

  // [host] Maps every URI; all stay 0 without a map.
  static LV2FeedbackURIDs Map(LV2_URID_Map* map, const char* projectURI);
  bool Valid() const { return mFeedback != 0; }
};

// The three URIs of the feedback objects under a project URI (also for the Turtle).
std::string LV2FeedbackTypeURI(const char* projectURI);
std::string LV2FeedbackSenderURI(const char* projectURI);
std::string LV2FeedbackRecordURI(const char* projectURI);

// [audio] Fills an atom output port's buffer with feedback events; never allocates, never writes
// past the capacity the host gave in the buffer's atom size.
class LV2FeedbackWriter
{
public:
  // Bytes one event of a record of recordSize bytes takes in the sequence.
  static uint32_t EventSize(uint32_t recordSize);

  // Starts an empty sequence in the port's buffer (none when port is null or the URIDs are not
  // mapped: Append then refuses everything).
  void Begin(LV2_Atom_Sequence* port, const LV2FeedbackURIDs& urids);
  // One record at the frame; false (nothing written) when it does not fit.
  bool Append(int64_t frame, int sender, const void* record, uint32_t size);
  // Bytes written so far, the sequence's header included (0 before Begin).
  uint32_t Used() const { return mSequence ? static_cast<uint32_t>(sizeof(LV2_Atom)) + mSequence->atom.size : 0; }

private:
  LV2_Atom_Sequence* mSequence = nullptr;
  uint8_t* mBuffer = nullptr; // the same buffer, as bytes
  uint32_t mCapacity = 0;     // bytes of the sequence's body the host made room for
  LV2FeedbackURIDs mURIDs;
};

// One feedback event as a UI receives it (the event's body atom, bufferSize bytes at most).
struct LV2FeedbackRecord
{
  int mSender = -1;
  const void* mData = nullptr;
  uint32_t mSize = 0;
};

// [ui] The record an atom carries; false when it is not a whole feedback object (a foreign type,
// a size beyond the buffer, a missing or malformed property).
bool ReadLV2Feedback(const LV2_Atom* atom, uint32_t bufferSize, const LV2FeedbackURIDs& urids, LV2FeedbackRecord& out);
} // namespace iplug
