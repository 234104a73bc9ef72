// The plug-in's audio hooks: they hand each block to the resonator engine and the
// editor feedback.
#include "IPlug/ScopedFlushDenormals.h"
#include "effect/Orvane.h"
#include "effect/OrvaneFeedback.h"

namespace orvane
{
void Orvane::ApplyParamChanges()
{
  if (TakeSnapshotChange())
    mEngine.ApplyParams(ReadSnapshot());
}

void Orvane::OnProcessReset()
{
  mEngine.Reset(SampleRate(), BlockSize());
  mSnapshotChanged.store(1, std::memory_order_release);
  ApplyParamChanges();
}

void Orvane::OnTransportStart()
{
  mEngine.Restart();
}

void Orvane::RenderBlock(double** inputs, double** outputs, int nFrames)
{
  iplug::ScopedFlushDenormals flushDenormals; // restored on every way out
  ApplyParamChanges();

  auto channel = [this](double** data, iplug::ERoute dir, int c) -> double*
  { return c < NChannels(dir) && IsChannelConnected(dir, c) ? data[c] : nullptr; };
  bool anyVoiceRendered = false;
  if (!mEngine.Process(channel(inputs, iplug::kInput, 0), channel(inputs, iplug::kInput, 1),
                       channel(outputs, iplug::kOutput, 0), channel(outputs, iplug::kOutput, 1), nFrames,
                       anyVoiceRendered))
    return; // longer than the work buffers: silence, and no feedback
  PushFeedback(mActivitySender, mVoiceSender, mEngine, anyVoiceRendered);
}
} // namespace orvane
