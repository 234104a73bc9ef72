#pragma once

#include "IPlug/IEditorDelegate.h"
#include "IPlug/IPlugQueue.h"

#include <array>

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

// Carries meter-like data from the audio thread to the editor's controls: the audio thread
// pushes entries (dropped while QUEUE_SIZE already wait), the UI thread delivers them each
// timer tick. Never allocates after construction.
template <int MAXNC = 1, int QUEUE_SIZE = 64, typename T = float> class ISender
{
public:
  using Data = ISenderData<MAXNC, T>;

  ISender() : mQueue(QUEUE_SIZE + 1) {}
  virtual ~ISender() = default;

  // [audio] False when the entry was dropped.
  bool PushData(const Data& data) { return mQueue.Push(data); }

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
