/*
 * Renders a bypass change as a fade between two signals. Render produces the processed block and
 * the dry, bypass-copied block into two buffer sets. Mix blends them into the host outputs with a
 * weight that ramps with mPosition, and ends the fade once mPosition reaches mLength.
 * FollowRequest decides whether a fade starts at all, and Start begins it or turns it round.
 * Resize must size the buffer sets before Render runs, because CopyOutputs writes nFrames samples
 * into each channel buffer.
 */
#include "IPlug/BypassCrossfade.h"

#include "IPlug/IPlugAPIBase.h"
#include "IPlug/IPlugProcessor.h"

#include <algorithm>
#include <cmath>

namespace iplug
{
void BypassCrossfade::Resize(int nChannels, int nFrames)
{
  for (auto* set : {&mProcessed, &mDry})
  {
    set->resize(static_cast<size_t>(std::max(0, nChannels)));
    for (std::vector<double>& buffer : *set)
      buffer.assign(static_cast<size_t>(std::max(0, nFrames)), 0.0);
  }
}

void BypassCrossfade::Start(bool towardBypassed, double sampleRate)
{
  // At 48 kHz this gives floor(480.0) = 480 frames; any rate below 100 Hz still gives 1.
  const int length = std::max(1, static_cast<int>(std::floor(sampleRate * kSeconds)));
  // Turning round keeps the weight continuous. A 480-frame fade toward bypass at position 100 has
  // dry weight 100/480. Reversed, it restarts at 380, and the inverted ramp gives 1 - 380/480,
  // which is the same 100/480.
  mPosition = mActive ? std::max(0, mLength - mPosition) : 0;
  if (!mActive)
    mLength = length;
  mActive = true;
  mDirection = towardBypassed ? 1 : 0;
}

void BypassCrossfade::FollowRequest(IPlugAPIBase& plug, IPlugProcessor& processor, bool bypassRequested)
{
  if (bypassRequested == processor.IsBypassed())
    return;
  // The plug-in is told on both paths below, so it hears every change whether or not it renders
  // its bypass itself.
  plug.OnBypassChanged(bypassRequested);
  if (plug.HandlesBypassItself())
    processor.SetBypassed(bypassRequested);
  else
    Start(bypassRequested, processor.SampleRate());
}

void BypassCrossfade::Render(IPlugProcessor& processor, bool bypassRequested, int nFrames)
{
  const int n = std::min(nFrames, processor.BlockSize());
  double** inputs = processor.SampleData(kInput);
  double** outputs = processor.SampleData(kOutput);
  const bool towardActive = !bypassRequested && processor.IsBypassed();
  const bool towardBypassed = bypassRequested && !processor.IsBypassed();
  if (towardActive)
  {
    // Both renders write the same output buffers, so each result is copied out before the next
    // render overwrites it. The dry copy is taken here while the processor is still flagged
    // bypassed.
    processor.BypassCopy<double>(n);
    CopyOutputs(processor, mDry, n);
    processor.SetBypassed(false);
    processor.RenderBlock(inputs, outputs, n);
    CopyOutputs(processor, mProcessed, n);
  }
  else
  {
    processor.RenderBlock(inputs, outputs, n);
    CopyOutputs(processor, mProcessed, n);
    // The flag is set before OnBypassedRender and the dry copy, so the block that starts a bypass
    // already runs the bypassed path.
    if (towardBypassed)
      processor.SetBypassed(true);
    if (bypassRequested)
      processor.OnBypassedRender(inputs, n);
    processor.BypassCopy<double>(n);
    CopyOutputs(processor, mDry, n);
  }
  Mix(processor, n);
}

void BypassCrossfade::CopyOutputs(IPlugProcessor& processor, std::vector<std::vector<double>>& into, int nFrames)
{
  double** outputs = processor.SampleData(kOutput);
  // Clamped to the buffer set's size, so channels beyond what Resize allocated are skipped.
  const int nChannels = std::min(processor.NChannels(kOutput), static_cast<int>(into.size()));
  for (int ch = 0; ch < nChannels; ++ch)
    if (processor.IsChannelConnected(kOutput, ch))
      std::copy_n(outputs[ch], nFrames, into[static_cast<size_t>(ch)].data());
}

void BypassCrossfade::Mix(IPlugProcessor& processor, int nFrames)
{
  const double length = static_cast<double>(mLength);
  const int nChannels = std::min(processor.NChannels(kOutput), static_cast<int>(mProcessed.size()));
  for (int ch = 0; ch < nChannels; ++ch)
  {
    float* out = processor.HostOutput(ch);
    // A missing or unconnected host output keeps whatever the host gave it.
    if (!out || !processor.IsChannelConnected(kOutput, ch))
      continue;
    const double* processed = mProcessed[static_cast<size_t>(ch)].data();
    const double* dry = mDry[static_cast<size_t>(ch)].data();
    for (int j = 0; j < nFrames; ++j)
    {
      // w is the dry weight of a fade toward bypass, and it is inverted when heading toward
      // active. In a 480-frame fade at position 0, frame 240 gets 0.5. The min holds frames past
      // the end at full weight.
      double w = std::min(1.0, static_cast<double>(j + mPosition) / length);
      if (mDirection == 0)
        w = 1.0 - w;
      out[j] = static_cast<float>((1.0 - w) * processed[j] + w * dry[j]);
    }
  }
  mPosition += nFrames;
  // The fade ends on the block that reaches mLength; that block's later frames already sit at the
  // final weight.
  if (mPosition >= mLength)
  {
    mActive = false;
    mPosition = 0;
  }
}
} // namespace iplug
