#pragma once

#include "AudioFile.h"
#include "ProgressBar.h"
#include "RenderProcessor.h"
#include "VoiceCsv.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <random>

namespace orvane::render
{
// Block sizes as a host hands them out: a fixed size, or random sizes from 1 to 4096.
class BlockSizer
{
public:
  BlockSizer(int blockSize, bool random, std::uint32_t seed);

  // The largest block this sizer can return.
  int MaxBlockSize() const;
  // The next block's size, never more than `remaining`.
  int Next(size_t remaining);

private:
  int mBlockSize;
  bool mRandom;
  std::mt19937 mRandomEngine;
};

struct RenderHooks
{
  VoiceCsvWriter* voices = nullptr;
  ProgressBar* progress = nullptr;
  const std::atomic<bool>* cancel = nullptr;
};

// Where the samples come from and go to, a block at a time. `read` fills n frames of every
// channel (the renderer asks only for frames that exist); `write` takes n rendered frames.
// Either returns false on an I/O error, which stops the render.
struct RenderStreams
{
  std::function<bool(float* const* channels, int n)> read;
  std::function<bool(const float* const* channels, int n)> write;
};

enum class RenderOutcome
{
  kDone,
  kCancelled,
  kReadFailed,
  kWriteFailed,
};

// Runs `inputFrames` frames and then `tailFrames` frames of silence block by block through
// the processor, in blocks the sizer hands out, and passes every block's output on. Memory
// stays at one block whatever the length.
RenderOutcome RenderAudio(RenderProcessor& processor, double sampleRate, int channels, size_t inputFrames,
                          size_t tailFrames, BlockSizer& sizer, const RenderHooks& hooks, const RenderStreams& streams);

// The same over audio in memory (output as long as the input, which includes any tail).
bool RenderAudio(RenderProcessor& processor, const AudioData& input, BlockSizer& sizer, const RenderHooks& hooks,
                 AudioData& output);
} // namespace orvane::render
