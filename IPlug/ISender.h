#pragma once

#include "IPlug/IEditorDelegate.h"
#include "IPlug/IPlugQueue.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace iplug
{
// Message tag with which ISender delivers its entries to a control.
constexpr int kUpdateMessage = 0;

// One entry of an ISender: the addressed control, how many of the MAXNC values are in use,
// the first channel they describe, and the values.
template <int MAXNC = 1, typename T = float> struct ISenderData
{
  int mCtrlTag = -1;
  int mNChans = MAXNC;
  int mChanOffset = 0;
  std::array<T, MAXNC> mVals{};
};

// A sender seen as a queue of records of fixed size, whatever their type: what a format that
// carries the editor's feedback to another address space (an LV2 UI) moves as bytes. The
// producer and consumer threads are those of the sender's own queue.
class ISenderRecords
{
public:
  virtual ~ISenderRecords() = default;
  // Bytes of one record.
  virtual int RecordSize() const = 0;
  // [audio] The consumer's side when no editor drains the queue in this process: copies the
  // oldest waiting record (RecordSize() bytes) to out; false when none waits.
  virtual bool PopRecord(void* out) = 0;
  // [ui] The producer's side in the process that shows the editor: a record as PopRecord gave
  // it, queued for delivery. False (nothing queued) when its size is not RecordSize() or its
  // channel count or offset lies outside the record, or when the queue is full.
  virtual bool PushRecord(const void* record, int size) = 0;
};

// Carries meter-like data from the audio thread to the editor's controls: the audio thread
// pushes entries (dropped while QUEUE_SIZE already wait), the UI thread delivers them each
// timer tick. Never allocates after construction.
template <int MAXNC = 1, int QUEUE_SIZE = 64, typename T = float> class ISender : public ISenderRecords
{
public:
  using Data = ISenderData<MAXNC, T>;
  static_assert(std::is_trivially_copyable_v<Data>, "records travel as bytes");

  ISender() : mQueue(QUEUE_SIZE + 1) {}

  // [audio] False when the entry was dropped.
  bool PushData(const Data& data) { return mQueue.Push(data); }

  int RecordSize() const override { return static_cast<int>(sizeof(Data)); }
  bool PopRecord(void* out) override
  {
    Data data;
    if (!mQueue.Pop(data))
      return false;
    std::memcpy(out, &data, sizeof data);
    return true;
  }
  bool PushRecord(const void* record, int size) override
  {
    if (!record || size != RecordSize())
      return false;
    Data data;
    std::memcpy(&data, record, sizeof data);
    if (data.mNChans < 0 || data.mNChans > MAXNC || data.mChanOffset < 0 || data.mChanOffset > MAXNC - data.mNChans)
      return false;
    return mQueue.Push(data);
  }

  // [ui] Delivers every waiting entry, oldest first: PrepareDataForUI, then
  // SendMessageToControl(tag, kUpdateMessage, sizeof(Data), &entry).
  void TransmitData(IEditorDelegate& dlg)
  {
    Data data;
    while (mQueue.Pop(data))
    {
      PrepareDataForUI(data);
      dlg.SendMessageToControl(data.mCtrlTag, kUpdateMessage, static_cast<int>(sizeof(Data)), &data);
    }
  }

  // [ui] May change an entry just before delivery. Default leaves it as it is.
  virtual void PrepareDataForUI(Data& /*data*/) {}

  size_t ElementsWaiting() const { return mQueue.ElementsAvailable(); }

private:
  IPlugQueue<Data> mQueue;
};
} // namespace iplug
