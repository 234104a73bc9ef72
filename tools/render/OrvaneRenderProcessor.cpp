#include "OrvaneRenderProcessor.h"

#include "IPlug/IParam.h"

namespace orvane::render
{
OrvaneRenderProcessor::OrvaneRenderProcessor() = default;

OrvaneRenderProcessor::~OrvaneRenderProcessor() = default;

int OrvaneRenderProcessor::ParamCount() const
{
  return Plugin().NParams();
}

std::string OrvaneRenderProcessor::ParamName(int index) const
{
  return Plugin().GetParam(index)->Name();
}

std::string OrvaneRenderProcessor::ParamLabel(int index) const
{
  return Plugin().GetParam(index)->Label();
}

double OrvaneRenderProcessor::ParamValue(int index) const
{
  return Plugin().GetParam(index)->CurrentValue();
}

std::string OrvaneRenderProcessor::ParamDisplay(int index) const
{
  const iplug::IParam* param = Plugin().GetParam(index);
  std::string text;
  param->FormatValue(param->CurrentValue(), false, text, true);
  return text;
}

std::vector<std::string> OrvaneRenderProcessor::ParamValueTexts(int index) const
{
  const iplug::IParam* param = Plugin().GetParam(index);
  std::vector<std::string> texts;
  for (int i = 0; i < param->DisplayTextCount(); ++i)
    texts.emplace_back(param->DisplayTextAt(i));
  return texts;
}

double OrvaneRenderProcessor::ParseParamText(int index, const std::string& text) const
{
  return Plugin().GetParam(index)->ParseText(text.c_str());
}

void OrvaneRenderProcessor::SetParamValue(int index, double value)
{
  mHost.SetParam(index, value);
}

int OrvaneRenderProcessor::PresetCount() const
{
  return Plugin().NPresets();
}

std::string OrvaneRenderProcessor::PresetName(int index) const
{
  return Plugin().GetPresetName(index);
}

std::vector<std::uint8_t> OrvaneRenderProcessor::PresetState(int index) const
{
  return mHost.PresetState(index);
}

std::vector<std::uint8_t> OrvaneRenderProcessor::SaveState()
{
  return mHost.SaveState();
}

bool OrvaneRenderProcessor::LoadState(const std::vector<std::uint8_t>& bytes)
{
  return mHost.LoadState(bytes);
}

void OrvaneRenderProcessor::Start(double sampleRate, int channels, int blockSize)
{
  mHost.Start(sampleRate, channels, blockSize);
}

void OrvaneRenderProcessor::ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames)
{
  mHost.ProcessBlock(inputs, outputs, nFrames);
}

bool OrvaneRenderProcessor::TakeVoices(BlockVoices& voices)
{
  VoiceMessage m;
  if (!mHost.TakeVoices(m))
    return false;
  voices.count = m.mNChans;
  for (int v = 0; v < static_cast<int>(voices.voices.size()); ++v)
    voices.voices[v] = {m.mVals[v].mPitch, m.mVals[v].mFrequency, m.mVals[v].mLevel};
  return true;
}
} // namespace orvane::render
