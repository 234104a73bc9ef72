#pragma once

#include <vector>

namespace iplug
{
class IPlugAPIBase;
class IPlugProcessor;

// The click-free change between the processed and the dry signal when a host switches bypass:
// a linear crossfade of floor(rate x 10 ms) frames (at least 1), spread over as many blocks as
// it needs. Every host adapter renders its bypass through one of these.
//
// Threads: Resize allocates and runs between blocks; everything else runs on the audio thread
// and neither allocates nor locks.
class BypassCrossfade
{
public:
  static constexpr double kSeconds = 0.01;

  // Allocates. One processed and one dry buffer per output channel, nFrames long, zero-filled.
  void Resize(int nChannels, int nFrames);
  // Starts the fade toward the given state, or turns a running one round where it is: the dry
  // weight it has reached is where the new one starts, so the output never steps. (A running
  // fade keeps the length it began with; the rate does not change while audio runs.)
  void Start(bool towardBypassed, double sampleRate);
  // The host's bypass state at the start of a block: when it differs from the processor's, the
  // plug-in hears of it (OnBypassChanged) and either switches itself (when it renders its own
  // bypass) or the fade starts or turns round. plug and processor are the same adapter.
  void FollowRequest(IPlugAPIBase& plug, IPlugProcessor& processor, bool bypassRequested);
  // One block of a running fade, on the processor's bound buffers: renders the processed and the
  // dry signal (at most the processor's block size; the change of the bypassed flag happens
  // here), mixes them into the host outputs and advances. bypassRequested is the host's state.
  void Render(IPlugProcessor& processor, bool bypassRequested, int nFrames);

  bool IsActive() const { return mActive; }
  int Length() const { return mLength; }

private:
  // Copies every connected output of the processing frame into one of the buffer sets.
  static void CopyOutputs(IPlugProcessor& processor, std::vector<std::vector<double>>& into, int nFrames);
  void Mix(IPlugProcessor& processor, int nFrames);

  bool mActive = false;
  int mDirection = 0; // 1 toward bypassed, 0 toward active
  int mPosition = 0;
  int mLength = 1;
  std::vector<std::vector<double>> mProcessed;
  std::vector<std::vector<double>> mDry;
};
} // namespace iplug
