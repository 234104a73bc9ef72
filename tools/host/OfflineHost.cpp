/*
 * Drives one Orvane plug-in the way a host does. Start connects channels and sizes buffers,
 * ProcessBlock binds the caller's float pointers for each block, and parameters and state chunks
 * go through the plug-in's own calls. Feedback queues are drained into a receiver, and the private
 * VoiceReceiver stands in for the editor so that TakeVoices can pull out the newest voice message.
 * Start must run before any block, and the constructor calls it.
 */
#include "tools/host/OfflineHost.h"

#include "IPlug/IByteChunk.h"
#include "IPlug/IEditorDelegate.h"

#include <algorithm>
#include <cstring>

namespace orvane
{
// Stands where the editor's keyboard would: keeps the newest voice message delivered.
class OfflineHost::VoiceReceiver : public iplug::IEditorDelegate
{
public:
  VoiceReceiver() : IEditorDelegate(0) {}

  // [ui]
  void SendMessageToControl(int ctrlTag, int, int dataSize, const void* data) override
  {
    // Messages for other controls, or of a size other than one VoiceMessage, are ignored; each
    // matching message overwrites mLast, so only the newest is kept.
    if (ctrlTag != kCtrlTagKeyboard || dataSize != static_cast<int>(sizeof(VoiceMessage)))
      return;
    std::memcpy(&mLast, data, sizeof(VoiceMessage));
    mHaveMessage = true;
  }

  VoiceMessage mLast{};
  bool mHaveMessage = false;
};

OfflineHost::OfflineHost(double sampleRate, int channels, int blockSize)
    : mPlug(std::make_unique<Orvane>()), mReceiver(std::make_unique<VoiceReceiver>())
{
  Start(sampleRate, channels, blockSize);
}

OfflineHost::~OfflineHost() = default;

void OfflineHost::Start(double sampleRate, int channels, int blockSize)
{
  mChannels = std::clamp(channels, 1, 2);
  mPlug->SetSampleRate(sampleRate);
  for (iplug::ERoute dir : {iplug::kInput, iplug::kOutput})
  {
    // Every channel is first marked disconnected and only then are the first mChannels connected,
    // so a restart with fewer channels leaves no stale connection.
    mPlug->MarkChannelsConnected(dir, 0, mPlug->NChannels(dir), false);
    mPlug->MarkChannelsConnected(dir, 0, mChannels, true);
  }
  mPlug->ResizeBlockBuffers(std::max(blockSize, 1));
  mPlug->OnProcessReset();
}

void OfflineHost::ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames)
{
  // Longer blocks grow the buffers and need a reset: with 512-frame buffers, a 1024-frame block
  // resizes them to 1024 and every voice is dropped.
  if (nFrames > mPlug->BlockSize())
  {
    mPlug->ResizeBlockBuffers(nFrames);
    mPlug->OnProcessReset();
  }
  mPlug->BindHostBuffers(iplug::kInput, 0, mChannels, const_cast<float* const*>(inputs), nFrames);
  mPlug->BindHostBuffers(iplug::kOutput, 0, mChannels, outputs, nFrames);
  mPlug->RunRenderBlock<float>(nFrames);
}

void OfflineHost::SetParam(int index, double value)
{
  iplug::IParam* param = mPlug->GetParam(index);
  if (!param)
    return;
  param->AssignValue(value);
  mPlug->OnParamChange(index, iplug::kHost, -1);
  mPlug->QueueParamValueForEditor(index, param->CurrentValue(), false);
}

bool OfflineHost::LoadState(const std::vector<std::uint8_t>& bytes)
{
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return mPlug->LoadState(chunk, 0) >= 0;
}

std::vector<std::uint8_t> OfflineHost::SaveState() const
{
  iplug::IByteChunk chunk;
  mPlug->SaveState(chunk);
  return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

bool OfflineHost::LoadPreset(int index)
{
  const iplug::IPreset* preset = mPlug->GetPreset(index);
  return preset && mPlug->LoadState(preset->mChunk, 0) >= 0;
}

std::vector<std::uint8_t> OfflineHost::PresetState(int index) const
{
  const iplug::IPreset* preset = mPlug->GetPreset(index);
  if (!preset)
    return {};
  const iplug::IByteChunk& chunk = preset->mChunk;
  return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

void OfflineHost::TransmitFeedback(iplug::IEditorDelegate& receiver)
{
  mPlug->GetActivitySender().TransmitData(receiver);
  mPlug->GetVoiceSender().TransmitData(receiver);
}

bool OfflineHost::TakeVoices(VoiceMessage& voices)
{
  // Cleared first so that a message left over from an earlier call is not reported again.
  mReceiver->mHaveMessage = false;
  TransmitFeedback(*mReceiver);
  if (!mReceiver->mHaveMessage)
    return false;
  voices = mReceiver->mLast;
  return true;
}
} // namespace orvane
