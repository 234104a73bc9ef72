#pragma once

#include "RenderProcessor.h"

#include "tools/host/OfflineHost.h"

namespace orvane::render
{
// The real plug-in behind the renderer's interface, driven by the offline host: parameters
// set as automation, state through the plug-in's own chunk calls, audio through the
// processing frame with 32-bit buffers, voice messages as the editor would receive them.
class OrvaneRenderProcessor : public RenderProcessor
{
public:
  OrvaneRenderProcessor();
  ~OrvaneRenderProcessor() override;

  // [host] RenderProcessor hooks: parameters through the offline host.
  int ParamCount() const override;
  ParamSpec Param(int index) const override;
  double ParamValue(int index) const override;
  std::string ParamDisplay(int index) const override;
  void SetParamValue(int index, double value) override;

  // [host] Presets and state chunks.
  int PresetCount() const override;
  std::string PresetName(int index) const override;
  std::vector<std::uint8_t> PresetState(int index) const override;
  std::vector<std::uint8_t> SaveState() override;
  bool LoadState(const std::vector<std::uint8_t>& chunk) override;

  // [host] Connects and resets the processing.
  void Start(double sampleRate, int channels, int blockSize) override;
  // [audio] One host block through the processing frame.
  void ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames) override;
  // [ui] The voice message as the editor would be sent it.
  bool TakeVoices(BlockVoices& voices) override;

  Orvane& Plugin() { return mHost.Plugin(); }
  const Orvane& Plugin() const { return mHost.Plugin(); }

private:
  OfflineHost mHost;
};
} // namespace orvane::render
