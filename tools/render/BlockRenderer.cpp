#include "BlockRenderer.h"

#include "RenderOptions.h"

#include <algorithm>

namespace orvane::render
{
BlockSizer::BlockSizer(int blockSize, bool random, std::uint32_t seed)
    : mBlockSize(std::max(blockSize, 1)), mRandom(random), mRandomEngine(seed)
{
}

int BlockSizer::MaxBlockSize() const
{
  return mRandom ? kMaxRandomBlockSize : mBlockSize;
}

int BlockSizer::Next(size_t remaining)
{
  int n = mBlockSize;
  if (mRandom)
    n = std::uniform_int_distribution<int>(1, kMaxRandomBlockSize)(mRandomEngine);
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(n), remaining));
}

bool RenderAudio(RenderProcessor& processor, const AudioData& input, BlockSizer& sizer, const RenderHooks& hooks,
                 AudioData& output)
{
  const int nc = input.ChannelCount();
  const size_t frames = input.FrameCount();
  output.sampleRate = input.sampleRate;
  output.channels.assign(nc, std::vector<float>(frames, 0.0f));

  processor.Start(input.sampleRate, nc, sizer.MaxBlockSize());
  if (hooks.voices)
    hooks.voices->WriteHeader();

  const float* in[2] = {};
  float* out[2] = {};
  long long block = 0;
  for (size_t start = 0; start < frames; ++block)
  {
    if (hooks.cancel && hooks.cancel->load(std::memory_order_relaxed))
      return false;
    const int n = sizer.Next(frames - start);
    for (int c = 0; c < nc; ++c)
    {
      in[c] = input.channels[c].data() + start;
      out[c] = output.channels[c].data() + start;
    }
    processor.ProcessBlock(in, out, n);

    BlockVoices voices;
    if (processor.TakeVoices(voices) && hooks.voices)
      hooks.voices->WriteBlock(block, static_cast<long long>(start), voices);
    start += static_cast<size_t>(n);
    if (hooks.progress)
      hooks.progress->Update(start, frames);
  }
  if (hooks.progress)
    hooks.progress->Finish();
  return true;
}
} // namespace orvane::render
