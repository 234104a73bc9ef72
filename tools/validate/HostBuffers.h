#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace orvane::validate
{
// Planar 32-bit host buffers for one block each way, with the pointer arrays a render call
// takes. Outputs are pre-filled with NaN before each block so that a sample the plug-in
// leaves unwritten shows up.
class HostBuffers
{
public:
  HostBuffers(int channels, int maxFrames);

  int Channels() const { return static_cast<int>(mIn.size()); }
  const float* const* Inputs() const { return mInPtrs.data(); }
  float* const* Outputs() { return mOutPtrs.data(); }
  float* Input(int c) { return mIn[c].data(); }
  const float* Output(int c) const { return mOut[c].data(); }

  void FillOutputsWithNaN();
  // Fills the first nFrames of every input with the test signal from frame `position` on
  // (silence when `silent`).
  void FillInputs(int nFrames, long long position, double sampleRate, bool silent);
  // Empty when the first nFrames of every output are finite numbers and none is subnormal;
  // otherwise what was found where.
  std::string CheckOutputs(int nFrames) const;
  // Largest absolute output sample in the first nFrames.
  float OutputPeak(int nFrames) const;

private:
  std::vector<std::vector<float>> mIn, mOut;
  std::vector<const float*> mInPtrs;
  std::vector<float*> mOutPtrs;
};

// The validator's test signal at a frame position: two harmonic tones the effect picks up
// (220 and 330 Hz) and a little deterministic noise, at about -6 dBFS. Channel 1 is the same
// signal a quarter period later.
float TestSignal(long long position, double sampleRate, int channel);

// A state chunk from one 64-bit value per parameter (little-endian, as the plug-in stores
// them), and the values of a chunk (whole values only).
std::vector<std::uint8_t> ChunkOfValues(const std::vector<double>& values);
std::vector<double> ValuesOfChunk(const std::vector<std::uint8_t>& chunk);
} // namespace orvane::validate
