/*
 * Drives a processor block by block over a streamed input followed by a silent tail, and offers an
 * in-memory wrapper over the same loop. BlockSizer picks each block's length, either fixed or
 * drawn from a seeded generator, and its MaxBlockSize sizes both the scratch buffers and the
 * processor's Start. Each block is read through streams.read, padded with zeros past the input,
 * processed, written through streams.write, and then reported to the optional voice, piano-roll
 * and progress hooks in that order. The loop stops on cancellation, on a read or write failure, or
 * once every frame has been rendered.
 */
#include "BlockRenderer.h"

#include "PianoRoll.h"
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
  // Random mode can draw up to kMaxRandomBlockSize, so callers size their buffers by this and not
  // by mBlockSize.
  return mRandom ? kMaxRandomBlockSize : mBlockSize;
}

int BlockSizer::Next(size_t remaining)
{
  int n = mBlockSize;
  if (mRandom)
    n = std::uniform_int_distribution<int>(1, kMaxRandomBlockSize)(mRandomEngine);
  // Clamped to what remains: with 100 frames left and a fixed size of 512, the last block is 100
  // frames.
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(n), remaining));
}

RenderResult RenderAudio(RenderProcessor& processor, double sampleRate, int channels, size_t inputFrames,
                         size_t tailFrames, BlockSizer& sizer, const RenderHooks& hooks, const RenderStreams& streams)
{
  RenderResult result;
  // frames is not fixed; it shrinks below if the input ends before inputFrames.
  size_t frames = inputFrames + tailFrames;
  const size_t maxBlock = static_cast<size_t>(sizer.MaxBlockSize());
  // The buffers are allocated once at the largest possible block, so memory does not grow with the
  // length of the render.
  std::vector<std::vector<float>> inBuffers(channels, std::vector<float>(maxBlock));
  std::vector<std::vector<float>> outBuffers(channels, std::vector<float>(maxBlock));
  float* in[2] = {};
  float* out[2] = {};
  for (int c = 0; c < channels; ++c)
  {
    in[c] = inBuffers[c].data();
    out[c] = outBuffers[c].data();
  }

  // The processor learns the largest block it will get before any block is processed.
  processor.Start(sampleRate, channels, sizer.MaxBlockSize());
  if (hooks.voices)
    hooks.voices->WriteHeader();

  long long block = 0;
  size_t start = 0;
  for (; start < frames; ++block)
  {
    // Checked once per block, so a cancellation takes effect at a block boundary and the frames
    // rendered so far are still reported.
    if (hooks.cancel && hooks.cancel->load(std::memory_order_relaxed) != 0)
    {
      result.outcome = RenderOutcome::kCancelled;
      break;
    }
    int n = sizer.Next(frames - start);

    // The block's part that lies in the input comes from the stream, the rest is tail.
    int fromInput = static_cast<int>(std::min<size_t>(n, inputFrames > start ? inputFrames - start : 0));
    if (fromInput > 0)
    {
      const long long got = streams.read(in, fromInput);
      if (got < 0)
      {
        result.outcome = RenderOutcome::kReadFailed;
        break;
      }
      if (got < fromInput)
      {
        // The input ended early: the tail follows from here.
        fromInput = static_cast<int>(got);
        // The real end of the input replaces the announced one, and frames is recomputed so that
        // the full tail still follows the real end.
        inputFrames = start + static_cast<size_t>(got);
        frames = inputFrames + tailFrames;
        // If the stream returned 0 frames and there is no tail, n becomes 0 and the loop ends
        // without processing an empty block.
        n = static_cast<int>(std::min<size_t>(n, frames - start));
        if (n == 0)
          break;
      }
    }
    // The rest of each input buffer is zeroed. For example, with inputFrames 1200, start 1024 and
    // n 512, fromInput is 176 and frames 176 to 511 become silence.
    for (int c = 0; c < channels; ++c)
      std::fill(in[c] + fromInput, in[c] + n, 0.0f);

    processor.ProcessBlock(in, out, n);
    if (!streams.write(out, n))
    {
      result.outcome = RenderOutcome::kWriteFailed;
      break;
    }

    BlockVoices voices;
    // Voices are taken after every block, even when there is no voice hook, so the piano roll
    // still receives them.
    const bool haveVoices = processor.TakeVoices(voices);
    if (haveVoices && hooks.voices)
      hooks.voices->WriteBlock(block, static_cast<long long>(start), voices);
    if (hooks.pianoRoll)
      hooks.pianoRoll->AddBlock(in, static_cast<long long>(start), n, haveVoices ? &voices : nullptr);
    start += static_cast<size_t>(n);
    if (hooks.progress)
      hooks.progress->Update(start, frames);
  }
  if (hooks.progress)
    hooks.progress->Finish();
  // The min covers a run that stopped before the whole input was read.
  result.inputFrames = std::min(inputFrames, start);
  result.frames = start;
  return result;
}

bool RenderAudio(RenderProcessor& processor, const AudioData& input, BlockSizer& sizer, const RenderHooks& hooks,
                 AudioData& output)
{
  const int nc = input.ChannelCount();
  const size_t frames = input.FrameCount();
  output.sampleRate = input.sampleRate;
  // The output is sized to the input up front. The write lambda copies at writeAt, and with no
  // tail the render never writes past frames.
  output.channels.assign(nc, std::vector<float>(frames, 0.0f));
  size_t readAt = 0, writeAt = 0;
  RenderStreams streams;
  streams.read = [&](float* const* channels, int n)
  {
    for (int c = 0; c < nc; ++c)
      std::copy_n(input.channels[c].data() + readAt, n, channels[c]);
    readAt += static_cast<size_t>(n);
    return static_cast<long long>(n);
  };
  streams.write = [&](const float* const* channels, int n)
  {
    for (int c = 0; c < nc; ++c)
      std::copy_n(channels[c], n, output.channels[c].data() + writeAt);
    writeAt += static_cast<size_t>(n);
    return true;
  };
  // The tail is 0, so only the input's frames are rendered. Any outcome other than kDone gives
  // false, and the output then keeps zeros after the last block written.
  return RenderAudio(processor, input.sampleRate, nc, frames, 0, sizer, hooks, streams).outcome == RenderOutcome::kDone;
}
} // namespace orvane::render
