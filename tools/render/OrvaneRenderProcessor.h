#pragma once

#include "RenderProcessor.h"

#include <memory>

namespace orvane
{
class Orvane;
}

namespace orvane::render
{
// The real plug-in, driven as a host drives it: parameters set by value with a "Host"
// change, state through the plug-in's own chunk calls, audio through the processing frame
// with 32-bit host buffers (BindHostBuffers, RunRenderBlock), and the buffers grown and the
// effect reset before a block longer than any before, as the host adapter does. The voice
// messages are taken from the plug-in's feedback queue as the editor would receive them.
class OrvaneRenderProcessor : public RenderProcessor
{
public:
  OrvaneRenderProcessor();
  ~OrvaneRenderProcessor() override;

  int ParamCount() const override;
  std::string ParamName(int index) const override;
  std::string ParamLabel(int index) const override;
  double ParamValue(int index) const override;
  std::string ParamDisplay(int index) const override;
  std::vector<std::string> ParamValueTexts(int index) const override;
  double ParseParamText(int index, const std::string& text) const override;
  void SetParamValue(int index, double value) override;

  int PresetCount() const override;
  std::string PresetName(int index) const override;
  std::vector<std::uint8_t> PresetState(int index) const override;
  std::vector<std::uint8_t> SaveState() override;
  bool LoadState(const std::vector<std::uint8_t>& chunk) override;

  void Start(double sampleRate, int channels, int blockSize) override;
  void ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames) override;
  bool TakeVoices(BlockVoices& voices) override;

  Orvane& Plugin() { return *mPlug; }

private:
  class VoiceReceiver;
  std::unique_ptr<Orvane> mPlug;
  std::unique_ptr<VoiceReceiver> mReceiver;
  int mChannels = 2;
};
} // namespace orvane::render
