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
class PianoRollRecorder;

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

// Who else hears the render; any may be null. `cancel` holds a signal number once the run
// is to stop (0 until then).
struct RenderHooks
{
  VoiceCsvWriter* voices = nullptr;
  PianoRollRecorder* pianoRoll = nullptr;
  ProgressBar* progress = nullptr;
  const std::atomic<int>* cancel = nullptr;
};

// Where the samples come from and go to, a block at a time. `read` fills up to n frames of
// every channel and returns how many it could (fewer: the input ended early), or -1 on an
// I/O error; `write` takes n rendered frames and returns false on an I/O error.
struct RenderStreams
{
  std::function<long long(float* const* channels, int n)> read;
  std::function<bool(const float* const* channels, int n)> write;
};

enum class RenderOutcome
{
  kDone,
  kCancelled,
  kReadFailed,
  kWriteFailed,
};

struct RenderResult
{
  RenderOutcome outcome = RenderOutcome::kDone;
  size_t inputFrames = 0; // read from the input (fewer than announced: it ended early)
  size_t frames = 0;      // rendered, tail included
};

// Runs `inputFrames` frames and then `tailFrames` frames of silence block by block through
// the processor, in blocks the sizer hands out, and passes every block's output on. An input
// that ends early is followed by the tail from where it ended. Memory stays at one block
// whatever the length.
RenderResult RenderAudio(RenderProcessor& processor, double sampleRate, int channels, size_t inputFrames,
                         size_t tailFrames, BlockSizer& sizer, const RenderHooks& hooks, const RenderStreams& streams);

// The same over audio in memory (output as long as the input, which includes any tail).
bool RenderAudio(RenderProcessor& processor, const AudioData& input, BlockSizer& sizer, const RenderHooks& hooks,
                 AudioData& output);
} // namespace orvane::render
