/*
 * Keeps one ring per input channel in mBuffer, where the shared write position is also the read
 * position. Each frame reads the oldest sample and overwrites it with the newest. Resize clears
 * the ring and the position, so a new length restarts from silence.
 */
#include "IPlug/DryDelayLine.h"

#include <algorithm>

namespace iplug
{
DryDelayLine::DryDelayLine(int nInputs, int nOutputs, int length)
    : mNInputs(std::max(nInputs, 0)), mNOutputs(std::max(nOutputs, 0))
{
  Resize(length);
}

void DryDelayLine::Resize(int length)
{
  mLength = std::max(length, 0);
  mBuffer.assign(static_cast<std::size_t>(mLength) * static_cast<std::size_t>(mNInputs), 0.0);
  mWritePos = 0;
}

void DryDelayLine::Process(const double* const* inputs, double* const* outputs, int nChans, int nFrames)
{
  const int n = std::min({nChans, mNInputs, mNOutputs});
  if (mLength == 0)
  {
    for (int j = 0; j < n; ++j)
      std::copy_n(inputs[j], nFrames, outputs[j]);
    return;
  }

  for (int s = 0; s < nFrames; ++s)
  {
    for (int j = 0; j < n; ++j)
    {
      // With length 3, a sample stored at frame 0 comes back out at frame 3.
      double& stored = mBuffer[static_cast<std::size_t>(j) * mLength + mWritePos];
      const double in = inputs[j][s]; // read first: inputs and outputs may be the same buffer
      outputs[j][s] = stored;
      stored = in;
    }
    if (++mWritePos == mLength)
      mWritePos = 0;
  }
}
} // namespace iplug
