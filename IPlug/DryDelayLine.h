#pragma once

#include <vector>

namespace iplug
{
// Delays the dry input by the plug-in's latency so that a bypassed plug-in stays time
// aligned with its processed signal. One ring of `length` samples per input channel,
// stored channel after channel, sharing one write position.
class DryDelayLine
{
public:
  DryDelayLine(int nInputs, int nOutputs, int length);

  // Allocates: call outside the audio thread's block processing. Clears the history.
  void Resize(int length);

  // [audio] For each frame and each channel j below min(inputs, outputs, nChans):
  // outputs[j] takes the sample from `length` frames ago and inputs[j] is stored in its
  // place. Other outputs are not touched. Length 0 copies straight through.
  void Process(const double* const* inputs, double* const* outputs, int nChans, int nFrames);

  int NInputs() const { return mNInputs; }
  int NOutputs() const { return mNOutputs; }
  int Length() const { return mLength; }

private:
  int mNInputs;
  int mNOutputs;
  int mLength = 0;
  int mWritePos = 0;
  std::vector<double> mBuffer;
};
} // namespace iplug
