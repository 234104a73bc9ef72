/*
 * Adapts the plug-in hosted by an OfflineHost to the RenderProcessor interface. Parameter
 * descriptions, current values, display texts and preset names are read straight from the plug-in.
 * Setting values, preset and saved state, starting, and block processing all go through the host.
 * TakeVoices converts the host's voice message into BlockVoices.
 */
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

ParamSpec OrvaneRenderProcessor::Param(int index) const
{
  const iplug::IParam* param = Plugin().GetParam(index);
  ParamSpec spec;
  spec.name = param->Name();
  spec.label = param->Label();
  spec.min = param->Min();
  spec.max = param->Max();
  // Integer parameters become whole numbers, enum and bool parameters become choices, and every
  // other type becomes a plain number.
  switch (param->Type())
  {
  case iplug::IParam::kTypeInt:
    spec.kind = ParamSpec::Kind::kWhole;
    break;
  case iplug::IParam::kTypeEnum:
  case iplug::IParam::kTypeBool:
    spec.kind = ParamSpec::Kind::kChoice;
    break;
  default:
    spec.kind = ParamSpec::Kind::kNumber;
    break;
  }
  // A choice lists one display text per integer from min to max, so texts[i] belongs to the value
  // min + i, which is the mapping ParseParamValue relies on.
  if (spec.kind == ParamSpec::Kind::kChoice)
    for (int v = static_cast<int>(spec.min); v <= static_cast<int>(spec.max); ++v)
      spec.texts.emplace_back(param->DisplayTextFor(v));
  return spec;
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

void OrvaneRenderProcessor::SetParamValue(int index, double value)
{
  // The value is set through the host rather than on the plug-in's parameter object, so the change
  // reaches the plug-in by the host's path.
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
  // A preset's state comes from the host, while its name and the preset count come from the
  // plug-in itself.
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
  // With no message waiting, this returns false and leaves voices untouched.
  if (!mHost.TakeVoices(m))
    return false;
  // count comes from the message, while every slot of voices.voices is filled, so readers must
  // clamp to count.
  voices.count = m.mNChans;
  for (int v = 0; v < static_cast<int>(voices.voices.size()); ++v)
    voices.voices[v] = {m.mVals[v].mPitch, m.mVals[v].mFrequency, m.mVals[v].mLevel};
  return true;
}
} // namespace orvane::render
