#pragma once

#include "IPlug/ChannelLayout.h"
#include "IPlug/DryDelayLine.h"
#include "IPlug/IPlugMidi.h"
#include "IPlug/PluginSetupRecord.h"
#include "IPlug/TransportState.h"

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace iplug
{
// One input or output channel of the processing frame.
struct ChannelSlot
{
  bool mConnected = false;
  // This channel's entry in the direction's array of sample pointers handed to
  // RenderBlock; it always points at mScratchBuf's samples.
  double** mData = nullptr;
  // Outputs only: the host's 32-bit buffer for the current block (null when none).
  float* mIncomingHostBuffer = nullptr;
  // One block of 64-bit samples, zero-filled whenever its length changes.
  std::vector<double> mScratchBuf;
  std::string mLabel;
};

// The audio side of a plug-in: the accepted channel layouts, one ChannelSlot per possible
// channel, conversion between the host's 32-bit buffers and 64-bit samples, sample rate,
// block size, latency, tail, bypass and transport, and the hand-over of each block to
// RenderBlock.
//
// Threads: construction and destruction happen outside the audio thread; everything else
// runs on the host's audio thread and never locks. Nothing allocates while blocks stay
// within the block size (ResizeBlockBuffers, ChangeLatency and CreateDryDelayLine allocate
// and are called between blocks).
class IPlugProcessor
{
public:
  explicit IPlugProcessor(const PluginSetupRecord& config);
  virtual ~IPlugProcessor();
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;

  // Hooks, in slot order -------------------------------------------------------------------

  // [audio] Renders nFrames samples from inputs into outputs (one pointer per
  // channel, NChannels(dir) each; unconnected inputs hold zeros). Default: copies input i
  // to output i for the channels both sides have and zero-fills the other outputs.
  virtual void RenderBlock(double** inputs, double** outputs, int nFrames);
  // [audio] Called by the host adapter for a block rendered while bypassed; default
  // does nothing.
  virtual void OnBypassedRender(double** inputs, int nFrames);
  // [audio] An incoming MIDI message; default passes it on to EmitMidiEvent.
  virtual void OnMidiEvent(const IMidiEvent& msg);
  // [audio] An incoming system-exclusive message; nothing in this system delivers
  // one, default does nothing.
  virtual void OnSysExEvent(const ISysEx& msg);
  // [audio] Sample rate or block size changed; default does nothing.
  virtual void OnProcessReset();
  // [audio] The host's transport began to roll after a stop: whatever earlier audio left in the
  // plug-in (ringing voices, an analysis frame under way) starts afresh, as in a new instance at
  // the same settings, so that a take renders the same however long the plug-in ran before it.
  // Neither allocates nor locks. The LV2 adapter calls it; default does nothing.
  virtual void OnTransportStart();
  // [audio] Processing is about to start (true) or has stopped (false); nothing in
  // this system calls it, default does nothing.
  virtual void OnActivate(bool active);
  // [audio] Sends one MIDI message to the host; the host adapter implements it.
  virtual bool EmitMidiEvent(const IMidiEvent& msg) = 0;
  // [audio] EmitMidiEvent for each message in order; true when all succeeded (and
  // for an empty list).
  virtual bool EmitMidiEvents(std::span<const IMidiEvent> msgs);
  // [audio] Sends a system-exclusive message to the host; default returns false.
  virtual bool EmitSysEx(const ISysEx& msg);
  // [any] Name of a bus for hosts: inputs "Input", "Main"/"Aux" or "Input <i>",
  // outputs "Output" or "Output <i>"; at most 31 characters.
  virtual void BusDisplayName(ERoute dir, int busIdx, int nBuses, std::string& out) const;
  // [audio] Between blocks only (allocates). Stores the latency in samples and resizes and
  // clears the dry delay line. The host adapter overrides it to tell the host first.
  virtual void ChangeLatency(int samples);
  // [any] Stores the tail length in samples.
  virtual void ChangeTailLength(int samples);

  // Channel layouts -------------------------------------------------------------------------

  const std::vector<ChannelLayout>& ChannelLayouts() const { return mChannelLayouts; }
  int NChannelLayouts() const { return static_cast<int>(mChannelLayouts.size()); }
  // Largest bus count any entry has in that direction; ties go to the later entry, whose
  // index goes to entryIdx when given.
  int LargestBusCount(ERoute dir, int* entryIdx = nullptr) const;
  // Largest channel count any entry has on that bus; -1 when the first entry uses a
  // wildcard in that direction, 0 for a bus no entry has.
  int LargestChannelCount(ERoute dir, int busIdx) const;

  // Channels and buffers --------------------------------------------------------------------

  int NChannels(ERoute dir) const { return static_cast<int>(mChannels[dir].size()); }
  bool IsChannelConnected(ERoute dir, int chIdx) const;
  int CountConnectedChannels(ERoute dir) const;
  // Channels [first, first + count), cut to the channel count. A channel that becomes
  // unconnected reads (input) or holds (output) zeros until it is written again.
  void MarkChannelsConnected(ERoute dir, int first, int count, bool connected);
  // Takes one host pointer per connected channel in [first, first + count) (cut to the
  // channel count), skipping unconnected ones. Inputs are converted into the scratch
  // buffers now; outputs are remembered for the 32-bit RunRenderBlock and BypassCopy.
  // At most BlockSize() frames are read; a null host pointer reads as silence.
  void BindHostBuffers(ERoute dir, int first, int count, float* const* hostBuffers, int nFrames);

  // The 64-bit sample pointers handed to RenderBlock, NChannels(dir) entries.
  double** SampleData(ERoute dir) { return mSampleData[dir].data(); }
  float* HostOutput(int chIdx) const;

  // Block processing ------------------------------------------------------------------------
  // HostSample float: the 32-bit form, which then converts every connected output into its
  // host buffer. HostSample double: the 64-bit form, which leaves the result in
  // SampleData(kOutput). Blocks longer than BlockSize() are cut to it; the host frames
  // beyond it get zeros.

  template <typename HostSample> void RunRenderBlock(int nFrames)
  {
    static_assert(std::is_same_v<HostSample, float> || std::is_same_v<HostSample, double>);
    RunRenderBlockImpl(nFrames, std::is_same_v<HostSample, float>);
  }

  // Passes the dry input to the outputs: delayed by the latency through the dry delay line
  // when there is one and the latency is not 0 (outputs without an input are then left as
  // they are), otherwise as the default RenderBlock does.
  template <typename HostSample> void BypassCopy(int nFrames)
  {
    static_assert(std::is_same_v<HostSample, float> || std::is_same_v<HostSample, double>);
    BypassCopyImpl(nFrames, std::is_same_v<HostSample, float>);
  }

  // Allocates. Sizes every scratch buffer to n samples (zero-filled) unless n already is
  // the block size; the host adapter calls it before a longer block arrives.
  void ResizeBlockBuffers(int n);
  // Allocates. Creates the dry delay line (length = latency) when there is an input
  // channel; a second call starts it afresh.
  void CreateDryDelayLine();
  const DryDelayLine* GetDryDelayLine() const { return mDryDelayLine.get(); }

  // State -------------------------------------------------------------------------------------

  double SampleRate() const { return mSampleRate; }
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  int BlockSize() const { return mBlockSize; }
  int Latency() const { return mLatency; }
  int TailSize() const { return mTailSize; }
  bool IsBypassed() const { return mBypassed; }
  void SetBypassed(bool bypassed) { mBypassed = bypassed; }
  bool IsRenderingOffline() const { return mRenderingOffline; }
  void SetRenderingOffline(bool offline) { mRenderingOffline = offline; }
  const TransportState& Transport() const { return mTransportState; }
  TransportState& MutableTransport() { return mTransportState; }
  int PlugType() const { return mPlugType; }
  bool IsInstrument() const { return mPlugType == kPlugTypeInstrument; }
  bool DoesMidiIn() const { return mDoesMidiIn; }
  bool DoesMidiOut() const { return mDoesMidiOut; }
  bool DoesMPE() const { return mDoesMPE; }

private:
  void RunRenderBlockImpl(int nFrames, bool toHost);
  void BypassCopyImpl(int nFrames, bool toHost);
  // Input i to output i for the channels both sides have, zeros for the other outputs.
  void PassThrough(double** inputs, double** outputs, int nFrames);
  // Writes every connected output's first nFrames samples to its host buffer and zeros
  // to the host frames [nFrames, nHostFrames).
  void ConvertOutputsToHost(int nFrames, int nHostFrames);

  int mPlugType;
  bool mDoesMidiIn;
  bool mDoesMidiOut;
  bool mDoesMPE;
  int mLatency;
  double mSampleRate = 48000.0;
  int mBlockSize = 0;
  int mTailSize = 0;
  bool mBypassed = false;
  bool mRenderingOffline = false;
  std::vector<ChannelLayout> mChannelLayouts;
  // Per direction: the pointers handed to RenderBlock and the channel records. Both are
  // sized once at construction, so the slots' pointers into the arrays stay valid.
  std::vector<double*> mSampleData[kNumRoutes];
  std::vector<ChannelSlot> mChannels[kNumRoutes];
  std::unique_ptr<DryDelayLine> mDryDelayLine;
  TransportState mTransportState;
};
} // namespace iplug
