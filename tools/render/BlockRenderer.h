#pragma once

#include "AudioFile.h"
#include "ProgressBar.h"
#include "RenderProcessor.h"
#include "VoiceCsv.h"

#include <atomic>
#include <cstdint>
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

// Runs `input` block by block through the processor, writing `output` (same rate and
// channel count, same length). False if cancelled.
bool RenderAudio(RenderProcessor& processor, const AudioData& input, BlockSizer& sizer, const RenderHooks& hooks,
                 AudioData& output);
} // namespace orvane::render
