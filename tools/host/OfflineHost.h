#pragma once

#include "effect/Orvane.h"
#include "effect/OrvaneFeedback.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace iplug
{
class IEditorDelegate;
}

namespace orvane
{
// One Orvane instance driven as a host drives it, without a host: channels connected and
// buffers bound through the processing frame, 32-bit host samples in and out, the buffers
// grown and the effect reset before a block longer than any before (as the host adapter
// does), parameters set as automation, state loaded and saved through the plug-in's chunk
// calls, and the editor feedback delivered on request as the editor's timer would.
//
//   OfflineHost host(48000.0, 2, 512);         // stereo, 48 kHz, 512-frame blocks
//   host.LoadPreset(5);                        // "Low Glow"
//   host.SetParam(kFxLevel, 1.0);
//   host.ProcessBlock(in, out, 512);           // float* in[2], float* out[2]
//   VoiceMessage voices; host.TakeVoices(voices);
class OfflineHost
{
public:
  // Makes the plug-in and starts it with these settings (see Start).
  explicit OfflineHost(double sampleRate = 48000.0, int channels = 2, int blockSize = 512);
  ~OfflineHost();
  OfflineHost(const OfflineHost&) = delete;
  OfflineHost& operator=(const OfflineHost&) = delete;

  Orvane& Plugin() { return *mPlug; }
  const Orvane& Plugin() const { return *mPlug; }
  int Channels() const { return mChannels; }

  // [audio] Connects `channels` (1 or 2) inputs and outputs and disconnects the rest, sets
  // the sample rate and the block size, and resets the effect (every voice dropped).
  void Start(double sampleRate, int channels, int blockSize);
  // [audio] One host block: Channels() pointers of nFrames 32-bit samples each way.
  void ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames);

  // [host] Sets a parameter in its own units as host automation does (a "Host" change; an
  // open editor hears it on its next timer tick).
  void SetParam(int index, double value);
  // [host] Loads a state chunk as a host restores a session; false if the plug-in refused it.
  bool LoadState(const std::vector<std::uint8_t>& chunk);
  std::vector<std::uint8_t> SaveState() const;
  // [host] Loads factory preset `index` (0..kNumPresets-1) as a state chunk; false if there is none.
  bool LoadPreset(int index);
  std::vector<std::uint8_t> PresetState(int index) const;

  // [ui] Delivers every waiting feedback message (activity, then voices) to `receiver`, as the
  // editor's timer delivers them to the editor.
  void TransmitFeedback(iplug::IEditorDelegate& receiver);
  // [ui] Drains both feedback queues and keeps the newest voice message; false if no block
  // sent one since the last call. Takes the messages an open editor would otherwise get.
  bool TakeVoices(VoiceMessage& voices);

private:
  class VoiceReceiver;
  std::unique_ptr<Orvane> mPlug;
  std::unique_ptr<VoiceReceiver> mReceiver;
  int mChannels = 2;
};
} // namespace orvane
