#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::render
{
// One sounding voice as the effect reports it after a block.
struct VoiceReport
{
  double pitch = 0.0;     // semitones above 55 Hz
  double frequency = 0.0; // Hz
  double level = 0.0;     // envelope level, 0..1
};

// The voice message of one block: `count` voices in slot order.
struct BlockVoices
{
  int count = 0;
  std::array<VoiceReport, 8> voices{};
};

// A parameter as the command line sees it.
struct ParamSpec
{
  enum class Kind
  {
    kNumber, // any value in the range
    kWhole,  // whole numbers in the range
    kChoice, // an enumeration or a switch: one of its display texts, or the index shown
  };
  std::string name;
  std::string label; // the unit ("Hz", "dB"), may be empty
  Kind kind = Kind::kNumber;
  double min = 0.0, max = 1.0;
  std::vector<std::string> texts; // display texts of values 0, 1, ... (choices only)
};

// What the renderer needs from the effect. The real one drives the plug-in through its
// processing frame as a host does; tests use small fakes.
class RenderProcessor
{
public:
  virtual ~RenderProcessor() = default;

  // The renderer calls everything from its one thread, in the roles the tags name.
  // [host] Parameters.
  virtual int ParamCount() const = 0;
  virtual ParamSpec Param(int index) const = 0;
  virtual double ParamValue(int index) const = 0;
  // [host] The value as the editor shows it (display text or formatted number, without label).
  virtual std::string ParamDisplay(int index) const = 0;
  // [host] Sets a value in the parameter's units, as a host's automation does.
  virtual void SetParamValue(int index, double value) = 0;

  // [host] Factory presets.
  virtual int PresetCount() const = 0;
  virtual std::string PresetName(int index) const = 0;
  virtual std::vector<std::uint8_t> PresetState(int index) const = 0;

  // [host] The state chunk exactly as a host would store it, and loading one as a host does.
  virtual std::vector<std::uint8_t> SaveState() = 0;
  virtual bool LoadState(const std::vector<std::uint8_t>& chunk) = 0;

  // [host] Connects `channels` (1 or 2) inputs and outputs, sets the rate and the first block
  // size, and resets the processing.
  virtual void Start(double sampleRate, int channels, int blockSize) = 0;
  // [audio] One host block: `channels` pointers of nFrames 32-bit samples each way.
  virtual void ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames) = 0;
  // [ui] Takes the voice message the last block sent; false if none is waiting.
  virtual bool TakeVoices(BlockVoices& voices) = 0;
};
} // namespace orvane::render
