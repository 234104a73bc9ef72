#include "OrvaneRenderProcessor.h"

#include "IPlug/IEditorDelegate.h"
#include "effect/Orvane.h"
#include "effect/OrvaneFeedback.h"

#include <cstring>

namespace orvane::render
{
// Stands where the editor's keyboard would: keeps the last voice message delivered.
class OrvaneRenderProcessor::VoiceReceiver : public iplug::IEditorDelegate
{
public:
  VoiceReceiver() : IEditorDelegate(0) {}

  void SendMessageToControl(int ctrlTag, int, int dataSize, const void* data) override
  {
    if (ctrlTag != 2 || dataSize != static_cast<int>(sizeof(VoiceMessage)))
      return;
    std::memcpy(&mLast, data, sizeof(VoiceMessage));
    mHaveMessage = true;
  }

  VoiceMessage mLast;
  bool mHaveMessage = false;
};

OrvaneRenderProcessor::OrvaneRenderProcessor()
    : mPlug(std::make_unique<Orvane>()), mReceiver(std::make_unique<VoiceReceiver>())
{
}

OrvaneRenderProcessor::~OrvaneRenderProcessor() = default;

int OrvaneRenderProcessor::ParamCount() const
{
  return mPlug->NParams();
}

std::string OrvaneRenderProcessor::ParamName(int index) const
{
  return mPlug->GetParam(index)->Name();
}

std::string OrvaneRenderProcessor::ParamLabel(int index) const
{
  return mPlug->GetParam(index)->Label();
}

double OrvaneRenderProcessor::ParamValue(int index) const
{
  return mPlug->GetParam(index)->CurrentValue();
}

std::string OrvaneRenderProcessor::ParamDisplay(int index) const
{
  const iplug::IParam* param = mPlug->GetParam(index);
  std::string text;
  param->FormatValue(param->CurrentValue(), false, text, true);
  return text;
}

std::vector<std::string> OrvaneRenderProcessor::ParamValueTexts(int index) const
{
  const iplug::IParam* param = mPlug->GetParam(index);
  std::vector<std::string> texts;
  for (int i = 0; i < param->DisplayTextCount(); ++i)
    texts.emplace_back(param->DisplayTextAt(i));
  return texts;
}

double OrvaneRenderProcessor::ParseParamText(int index, const std::string& text) const
{
  return mPlug->GetParam(index)->ParseText(text.c_str());
}

void OrvaneRenderProcessor::SetParamValue(int index, double value)
{
  mPlug->GetParam(index)->AssignValue(value);
  mPlug->OnParamChange(index, iplug::kHost, -1);
}

int OrvaneRenderProcessor::PresetCount() const
{
  return mPlug->NPresets();
}

std::string OrvaneRenderProcessor::PresetName(int index) const
{
  return mPlug->GetPresetName(index);
}

std::vector<std::uint8_t> OrvaneRenderProcessor::PresetState(int index) const
{
  const iplug::IPreset* preset = mPlug->GetPreset(index);
  if (!preset)
    return {};
  const iplug::IByteChunk& chunk = preset->mChunk;
  return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

std::vector<std::uint8_t> OrvaneRenderProcessor::SaveState()
{
  iplug::IByteChunk chunk;
  mPlug->SaveState(chunk);
  return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

bool OrvaneRenderProcessor::LoadState(const std::vector<std::uint8_t>& bytes)
{
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return mPlug->LoadState(chunk, 0) >= 0;
}

void OrvaneRenderProcessor::Start(double sampleRate, int channels, int blockSize)
{
  mChannels = channels;
  mPlug->SetSampleRate(sampleRate);
  for (iplug::ERoute dir : {iplug::kInput, iplug::kOutput})
  {
    mPlug->MarkChannelsConnected(dir, 0, mPlug->NChannels(dir), false);
    mPlug->MarkChannelsConnected(dir, 0, channels, true);
  }
  mPlug->ResizeBlockBuffers(blockSize);
  mPlug->OnProcessReset();
}

void OrvaneRenderProcessor::ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames)
{
  if (nFrames > mPlug->BlockSize())
  {
    mPlug->ResizeBlockBuffers(nFrames);
    mPlug->OnProcessReset();
  }
  mPlug->BindHostBuffers(iplug::kInput, 0, mChannels, const_cast<float* const*>(inputs), nFrames);
  mPlug->BindHostBuffers(iplug::kOutput, 0, mChannels, outputs, nFrames);
  mPlug->RunRenderBlock<float>(nFrames);
}

bool OrvaneRenderProcessor::TakeVoices(BlockVoices& voices)
{
  mReceiver->mHaveMessage = false;
  mPlug->GetActivitySender().TransmitData(*mReceiver);
  mPlug->GetVoiceSender().TransmitData(*mReceiver);
  if (!mReceiver->mHaveMessage)
    return false;
  const VoiceMessage& m = mReceiver->mLast;
  voices.count = m.mNChans;
  for (int v = 0; v < static_cast<int>(voices.voices.size()); ++v)
    voices.voices[v] = {m.mVals[v].mPitch, m.mVals[v].mFrequency, m.mVals[v].mLevel};
  return true;
}
} // namespace orvane::render
