/*
 * Moves audio between the host's float buffers and the double-precision blocks a plug-in renders.
 * Each channel slot owns a scratch buffer of mBlockSize samples and a pointer cell inside
 * mSampleData, so SampleData gives RenderBlock one double pointer per channel. BindHostBuffers
 * copies the inputs into scratch and records the output targets. Rendering and the bypass copy
 * work on scratch only. The results reach the host through ConvertOutputsToHost, which writes to
 * the recorded pointers. The default hooks pass audio and MIDI straight through.
 */
#include "IPlug/IPlugProcessor.h"

#include <algorithm>
#include <cstdio>

namespace iplug
{
IPlugProcessor::IPlugProcessor(const PluginSetupRecord& config)
    : mPlugType(config.mPlugType), mDoesMidiIn(config.mPlugDoesMidiIn), mDoesMidiOut(config.mPlugDoesMidiOut),
      mDoesMPE(config.mPlugDoesMPE), mLatency(config.mLatency)
{
  int totals[kNumRoutes] = {};
  int busTotals[kNumRoutes] = {};
  // Fills the layouts and the total input and output channel counts; the bus totals are not kept.
  ParseChannelLayouts(config.mChannelIOStr, mChannelLayouts, totals[kInput], totals[kOutput], busTotals[kInput],
                      busTotals[kOutput]);

  for (int dir = 0; dir < kNumRoutes; ++dir)
  {
    // Each slot's mData points into mSampleData, so that vector must not be reallocated after this
    // loop or every pointer cell would dangle.
    mSampleData[dir].assign(static_cast<std::size_t>(totals[dir]), nullptr);
    mChannels[dir].resize(static_cast<std::size_t>(totals[dir]));
    for (int ch = 0; ch < totals[dir]; ++ch)
      mChannels[dir][ch].mData = &mSampleData[dir][ch];
  }
}

IPlugProcessor::~IPlugProcessor() = default;

// Hooks ---------------------------------------------------------------------------------------

void IPlugProcessor::RenderBlock(double** inputs, double** outputs, int nFrames)
{
  PassThrough(inputs, outputs, nFrames);
}

void IPlugProcessor::OnBypassedRender(double**, int) {}

void IPlugProcessor::OnMidiEvent(const IMidiEvent& msg)
{
  // By default, incoming MIDI is sent straight back out.
  EmitMidiEvent(msg);
}

void IPlugProcessor::OnSysExEvent(const ISysEx&) {}

void IPlugProcessor::OnProcessReset() {}

void IPlugProcessor::OnTransportStart() {}

void IPlugProcessor::OnActivate(bool) {}

bool IPlugProcessor::EmitMidiEvents(std::span<const IMidiEvent> msgs)
{
  bool allSent = true;
  for (const IMidiEvent& msg : msgs)
    allSent = EmitMidiEvent(msg) && allSent; // every message is offered, even after a failure
  return allSent;
}

bool IPlugProcessor::EmitSysEx(const ISysEx&)
{
  // The base sends no system-exclusive data, so every request reports failure.
  return false;
}

void IPlugProcessor::BusDisplayName(ERoute dir, int busIdx, int nBuses, std::string& out) const
{
  char name[32];
  if (dir == kInput)
  {
    // Two input buses give Main and Aux; three give Input 0, Input 1 and Input 2.
    if (nBuses == 1)
      std::snprintf(name, sizeof(name), "Input");
    else if (nBuses == 2)
      std::snprintf(name, sizeof(name), "%s", busIdx == 0 ? "Main" : "Aux");
    else
      std::snprintf(name, sizeof(name), "Input %i", busIdx);
  }
  else
  {
    if (nBuses == 1)
      std::snprintf(name, sizeof(name), "Output");
    else
      std::snprintf(name, sizeof(name), "Output %i", busIdx);
  }
  out = name;
}

void IPlugProcessor::ChangeLatency(int samples)
{
  mLatency = samples;
  // An existing delay line follows the new latency, so the dry signal in bypass is delayed by the
  // same amount.
  if (mDryDelayLine)
    mDryDelayLine->Resize(samples);
}

void IPlugProcessor::ChangeTailLength(int samples)
{
  mTailSize = samples;
}

// Channel layouts -------------------------------------------------------------------------------

int IPlugProcessor::LargestBusCount(ERoute dir, int* entryIdx) const
{
  int largest = 0;
  int largestIdx = 0;
  for (int i = 0; i < NChannelLayouts(); ++i)
  {
    const int n = mChannelLayouts[i].NBuses(dir);
    // The >= makes ties go to the last entry, so counts 2, 3, 3 give 3 at index 2. With no
    // entries, the result is 0 at index 0.
    if (n >= largest)
    {
      largest = n;
      largestIdx = i;
    }
  }
  if (entryIdx)
    *entryIdx = largestIdx;
  return largest;
}

int IPlugProcessor::LargestChannelCount(ERoute dir, int busIdx) const
{
  if (mChannelLayouts.empty())
    return 0;
  for (const BusSpec& bus : mChannelLayouts.front().mBuses[dir])
  {
    // A negative count on any bus of the first entry makes the result -1 for every busIdx.
    if (bus.mNChans < 0)
      return -1;
  }
  // The largest count at one bus position over all entries; entries without that bus
  // count 0.
  if (busIdx < 0 || busIdx >= LargestBusCount(dir))
    return 0;
  int largest = 0;
  for (const ChannelLayout& layout : mChannelLayouts)
    largest = std::max(largest, layout.NChansOnBus(dir, busIdx));
  return largest;
}

// Channels and buffers ------------------------------------------------------------------------

bool IPlugProcessor::IsChannelConnected(ERoute dir, int chIdx) const
{
  return chIdx >= 0 && chIdx < NChannels(dir) && mChannels[dir][chIdx].mConnected;
}

int IPlugProcessor::CountConnectedChannels(ERoute dir) const
{
  int n = 0;
  for (const ChannelSlot& slot : mChannels[dir])
    n += slot.mConnected ? 1 : 0;
  return n;
}

void IPlugProcessor::MarkChannelsConnected(ERoute dir, int first, int count, bool connected)
{
  const int begin = std::max(first, 0);
  // The range is clipped to the existing channels: first -1 with count 3 on 4 channels touches
  // channels 0 and 1.
  const int end = std::min(first + std::max(count, 0), NChannels(dir));
  for (int ch = begin; ch < end; ++ch)
  {
    ChannelSlot& slot = mChannels[dir][ch];
    if (!connected)
    {
      // The scratch buffer may still hold the last block's samples; a channel the host
      // no longer feeds must read silence, not a stale block.
      if (slot.mConnected)
        std::fill(slot.mScratchBuf.begin(), slot.mScratchBuf.end(), 0.0);
      slot.mIncomingHostBuffer = nullptr;
      *slot.mData = slot.mScratchBuf.data();
    }
    // Connecting changes only the flag; the slot's pointer is set when BindHostBuffers binds it.
    slot.mConnected = connected;
  }
}

void IPlugProcessor::BindHostBuffers(ERoute dir, int first, int count, float* const* hostBuffers, int nFrames)
{
  const int begin = std::max(first, 0);
  const int end = std::min(first + std::max(count, 0), NChannels(dir));
  const int n = std::clamp(nFrames, 0, mBlockSize);
  int hostIdx = 0;
  for (int ch = begin; ch < end; ++ch)
  {
    ChannelSlot& slot = mChannels[dir][ch];
    if (!slot.mConnected)
      continue;
    float* host = hostBuffers ? hostBuffers[hostIdx] : nullptr;
    // hostBuffers is indexed over connected channels only. With channel 1 of channels 0..3
    // disconnected, channels 0, 2 and 3 take entries 0, 1 and 2.
    ++hostIdx;
    double* scratch = slot.mScratchBuf.data();
    if (dir == kInput)
    {
      if (host)
      {
        // Host floats widen to doubles, and at most mBlockSize frames are copied.
        for (int s = 0; s < n; ++s)
          scratch[s] = host[s];
      }
      else
      {
        // A missing host buffer makes the input read as silence for this block.
        std::fill_n(scratch, n, 0.0);
      }
    }
    else
    {
      // Outputs are rendered into scratch; the host pointer is only recorded here for
      // ConvertOutputsToHost.
      slot.mIncomingHostBuffer = host;
    }
    *slot.mData = scratch;
  }
}

float* IPlugProcessor::HostOutput(int chIdx) const
{
  if (chIdx < 0 || chIdx >= NChannels(kOutput))
    return nullptr;
  return mChannels[kOutput][chIdx].mIncomingHostBuffer;
}

// Block processing ------------------------------------------------------------------------------

void IPlugProcessor::RunRenderBlockImpl(int nFrames, bool toHost)
{
  // At most mBlockSize frames are rendered, and a negative count renders nothing.
  const int n = std::clamp(nFrames, 0, mBlockSize);
  RenderBlock(SampleData(kInput), SampleData(kOutput), n);
  if (toHost)
    ConvertOutputsToHost(n, nFrames);
}

void IPlugProcessor::BypassCopyImpl(int nFrames, bool toHost)
{
  const int n = std::clamp(nFrames, 0, mBlockSize);
  // With a non-zero latency, the dry inputs pass through the delay line, so the bypassed output is
  // delayed by the reported latency.
  if (mLatency != 0 && mDryDelayLine)
    mDryDelayLine->Process(SampleData(kInput), SampleData(kOutput), NChannels(kInput), n);
  else
    PassThrough(SampleData(kInput), SampleData(kOutput), n);
  if (toHost)
    ConvertOutputsToHost(n, nFrames);
}

void IPlugProcessor::PassThrough(double** inputs, double** outputs, int nFrames)
{
  const int nIn = NChannels(kInput);
  const int nOut = NChannels(kOutput);
  const int nCopy = std::min(nIn, nOut);
  for (int ch = 0; ch < nCopy; ++ch)
    std::copy_n(inputs[ch], nFrames, outputs[ch]);
  // Outputs without a matching input are silenced and extra inputs are ignored, so 1 input and 2
  // outputs leave output 1 silent.
  for (int ch = nCopy; ch < nOut; ++ch)
    std::fill_n(outputs[ch], nFrames, 0.0);
}

void IPlugProcessor::ConvertOutputsToHost(int nFrames, int nHostFrames)
{
  for (const ChannelSlot& slot : mChannels[kOutput])
  {
    float* host = slot.mIncomingHostBuffer;
    // Disconnected outputs and outputs with no bound host buffer are skipped, and the host's
    // buffer stays as it was.
    if (!slot.mConnected || !host)
      continue;
    const double* samples = *slot.mData;
    for (int s = 0; s < nFrames; ++s)
      host[s] = static_cast<float>(samples[s]);
    for (int s = nFrames; s < nHostFrames; ++s)
      host[s] = 0.0f;
  }
}

void IPlugProcessor::ResizeBlockBuffers(int n)
{
  n = std::max(n, 0);
  // An unchanged size keeps the scratch contents, while a new size zeroes every buffer.
  if (n == mBlockSize)
    return;
  for (int dir = 0; dir < kNumRoutes; ++dir)
  {
    for (ChannelSlot& slot : mChannels[dir])
    {
      slot.mScratchBuf.assign(static_cast<std::size_t>(n), 0.0);
      // The samples moved: every slot points at its own scratch buffer again.
      *slot.mData = slot.mScratchBuf.data();
    }
  }
  mBlockSize = n;
}

void IPlugProcessor::CreateDryDelayLine()
{
  // Without inputs no delay line exists, and bypass then falls back to PassThrough.
  if (NChannels(kInput) > 0)
    mDryDelayLine = std::make_unique<DryDelayLine>(NChannels(kInput), NChannels(kOutput), mLatency);
}
} // namespace iplug
