/*
 * A scripted RenderProcessor for tool tests: it offers three parameters (gain, a two-choice mode,
 * cutoff in Hz) and three presets, keeps a log of each parameter set and state load, and records
 * the frame count of every processed block. Start stores the channel count that ProcessBlock later
 * relies on, and TakeVoices derives its voice count from how many blocks have been processed so
 * far. When a test points mRecord at its own Record, the destructor copies the blocks and the log
 * there, so they can be checked after the tool has destroyed the processor.
 */
#pragma once

#include "RenderProcessor.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orvane::render::test
{
// A processor with three parameters that logs what is done to it and renders
// out = in * gain, reporting as many voices as the block index modulo 3.
class FakeRenderProcessor : public RenderProcessor
{
public:
  struct Param
  {
    std::string name, label;
    double value;
    std::vector<std::string> texts;
  };
  // Filled with the blocks and the log when the processor is destroyed.
  struct Record
  {
    std::vector<int> blocks;
    std::vector<std::string> log;
  };
  // Not owned; when set, it must outlive the processor, because the destructor writes through it.
  Record* mRecord = nullptr;
  ~FakeRenderProcessor() override
  {
    if (mRecord)
      *mRecord = {mBlocks, mLog};
  }

  std::vector<Param> mParams = {{"gain", "", 0.5, {}}, {"mode", "", 0, {"soft", "hard"}}, {"cutoff", "Hz", 100, {}}};
  // Two presets share the name "Loud", so any lookup by name meets a duplicate.
  std::vector<std::string> mPresetNames = {"Default", "Loud", "Loud"};
  std::vector<std::string> mLog;
  std::vector<int> mBlocks;
  double mStartRate = 0;
  int mStartChannels = 0, mStartBlock = 0;

  int ParamCount() const override { return static_cast<int>(mParams.size()); }
  ParamSpec Param(int i) const override
  {
    ParamSpec spec;
    spec.name = mParams[i].name;
    spec.label = mParams[i].label;
    spec.texts = mParams[i].texts;
    // Parameters with texts are choices ranging from 0 to the last text index (mode: 0 to 1); the
    // others are numbers with a maximum of 1000.
    spec.kind = spec.texts.empty() ? ParamSpec::Kind::kNumber : ParamSpec::Kind::kChoice;
    spec.max = spec.texts.empty() ? 1000.0 : static_cast<double>(spec.texts.size() - 1);
    return spec;
  }
  double ParamValue(int i) const override { return mParams[i].value; }
  std::string ParamDisplay(int i) const override
  {
    // Choices show the text at the truncated value (mode 1 gives "hard"); numbers show the value
    // truncated, so a gain of 0.5 shows as "0".
    if (!mParams[i].texts.empty())
      return mParams[i].texts[static_cast<int>(mParams[i].value)];
    return std::to_string(static_cast<int>(mParams[i].value));
  }
  void SetParamValue(int i, double v) override
  {
    mParams[i].value = v;
    mLog.push_back("set " + mParams[i].name);
  }

  int PresetCount() const override { return static_cast<int>(mPresetNames.size()); }
  std::string PresetName(int i) const override { return mPresetNames[i]; }
  std::vector<std::uint8_t> PresetState(int i) const override
  {
    // Preset i packs three doubles in the SaveState layout; for example, preset 1 gives 0.5, 1 and
    // 200.
    const double values[3] = {0.25 * (i + 1), static_cast<double>(i % 2), 100.0 * (i + 1)};
    std::vector<std::uint8_t> chunk(sizeof(values));
    std::memcpy(chunk.data(), values, sizeof(values));
    return chunk;
  }
  std::vector<std::uint8_t> SaveState() override
  {
    // Each parameter's value is stored as 8 raw bytes in parameter order, giving 24 bytes for
    // three parameters.
    std::vector<std::uint8_t> chunk(8 * mParams.size());
    for (size_t i = 0; i < mParams.size(); ++i)
      std::memcpy(chunk.data() + 8 * i, &mParams[i].value, 8);
    return chunk;
  }
  bool LoadState(const std::vector<std::uint8_t>& chunk) override
  {
    mLog.push_back("load " + std::to_string(chunk.size()));
    // Only whole 8-byte slots are copied, so a 16-byte chunk sets gain and mode but then returns
    // false; bytes past the third slot are ignored.
    for (size_t i = 0; i < mParams.size() && 8 * i + 8 <= chunk.size(); ++i)
      std::memcpy(&mParams[i].value, chunk.data() + 8 * i, 8);
    return chunk.size() >= 8 * mParams.size();
  }

  void Start(double sampleRate, int channels, int blockSize) override
  {
    mStartRate = sampleRate;
    mStartChannels = channels;
    mStartBlock = blockSize;
  }
  void ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames) override
  {
    // The loop uses the channel count saved by Start, so Start must come before the first block.
    for (int c = 0; c < mStartChannels; ++c)
      for (int i = 0; i < nFrames; ++i)
        outputs[c][i] = inputs[c][i] * static_cast<float>(mParams[0].value);
    mBlocks.push_back(nFrames);
  }
  bool TakeVoices(BlockVoices& voices) override
  {
    voices = {};
    // Counts cycle with the blocks processed: after one block 0 voices, after two 1, after three
    // 2, after four 0 again.
    voices.count = static_cast<int>((mBlocks.size() - 1) % 3);
    for (int v = 0; v < voices.count; ++v)
      voices.voices[v] = {12.0 + v, 110.0 * (v + 1), 0.5};
    return true;
  }
};
} // namespace orvane::render::test
