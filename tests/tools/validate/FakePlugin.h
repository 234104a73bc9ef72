/*
 * A fault-injectable plug-in for the validator tests. FakePlugin creates FakeInstance objects that
 * all carry the same fault mask. Prepare must run before Render, because Render writes filtered
 * samples into the buffers Prepare sizes. Render then copies those samples out, passes the input
 * through when bypassed, or crossfades during a bypass change. Parameter values are atomics, so
 * they can be set and read from outside the render thread while Process reads them. A bypass
 * request crosses threads through a release store that Render reads with an acquire load.
 */
#pragma once

// A small plug-in behind the validator's interface: a one-pole low-pass with a gain, two
// parameters ("1" gain, continuous; "2" mode, three positions), a 16-byte state chunk, the
// host adapter's bypass crossfade, and an editor that only allocates. Each fault below breaks
// one promise, so the tests can show that the category that guards it notices.
#include "PluginUnderTest.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace orvane::validate::test
{
// Each fault is its own bit, so several can be combined in one mask.
enum FakeFault : unsigned
{
  kNoFault = 0,
  kAllocatesInRender = 1 << 0,
  kLeavesLastSampleUnwritten = 1 << 1,
  kEmitsSubnormals = 1 << 2,
  kNeverFallsSilent = 1 << 3,
  kFadeOneFrameLong = 1 << 4,
  kNoFade = 1 << 5,
  kBypassHalvesInput = 1 << 6,
  kStoresUnclampedState = 1 << 7,
  kAcceptsUnknownIds = 1 << 8,
  kDisplayLosesValue = 1 << 9,
  kChunkCallsIgnoreIds = 1 << 10,
  kNoEditor = 1 << 11,
  kNoBypass = 1 << 12,
  kTrustsInput = 1 << 13,
  kEditorBroken = 1 << 14,
  kEditorIgnoresHostSize = 1 << 15,
};

class FakeInstance : public PluginInstance
{
public:
  explicit FakeInstance(unsigned faults) : mFaults(faults) {}

  // Resets the filter memory and sizes two processed buffers to at least one frame.
  void Prepare(double sampleRate, int channels, int maxBlock) override
  {
    mRate = sampleRate;
    mChannels = channels;
    mState[0] = mState[1] = 0.0;
    mProcessed.assign(2, std::vector<double>(std::max(maxBlock, 1)));
  }

  void Render(const float* const* in, float* const* out, int n) override
  {
    // With this fault every block allocates a new vector on the render thread.
    if (Has(kAllocatesInRender))
      mScratch = std::make_unique<std::vector<float>>(n);
    // Blocks longer than maxBlock grow the buffers here rather than overrunning them.
    if (n > static_cast<int>(mProcessed[0].size()))
      for (auto& p : mProcessed)
        p.resize(n);
    const bool requested = mBypassRequested.load(std::memory_order_acquire);
    // A fade starts only when no fade is running. A request that changes mid-fade is picked up in
    // the first block after the fade ends.
    if (requested != mBypassed && !mFading)
    {
      mFading = true;
      mTowardBypass = requested;
      mFadePos = 0;
      // The fade lasts 10 ms of frames, with a minimum of one: 480 frames at 48000 Hz, 441 at
      // 44100 Hz. The fault adds one frame.
      mFadeLen = std::max(1, static_cast<int>(std::floor(mRate * 0.01))) + (Has(kFadeOneFrameLong) ? 1 : 0);
    }
    // With this fault, the last frame of each channel keeps whatever the host's buffer already
    // held.
    const int written = Has(kLeavesLastSampleUnwritten) && n > 0 ? n - 1 : n;
    // While fully bypassed the filter does not run, so its state stays where it was.
    if (!mFading && mBypassed)
    {
      for (int c = 0; c < mChannels; ++c)
        for (int j = 0; j < written; ++j)
          out[c][j] = Has(kBypassHalvesInput) ? 0.5f * in[c][j] : in[c][j];
      return;
    }
    // The filter also runs during a fade, so the processed side of the crossfade stays current.
    Process(in, n);
    if (!mFading)
    {
      for (int c = 0; c < mChannels; ++c)
        for (int j = 0; j < written; ++j)
          out[c][j] = static_cast<float>(mProcessed[c][j]);
      return;
    }
    // The target is adopted at the fade's first block, so once mFading clears the next block takes
    // the plain bypassed or processed path.
    mBypassed = mTowardBypass;
    for (int c = 0; c < mChannels; ++c)
      for (int j = 0; j < written; ++j)
      {
        // w rises from 0 to 1 over mFadeLen frames, counted across blocks through mFadePos. With
        // mFadeLen 480 and blocks of 256, frame 0 of the second block gets 256/480 ≈ 0.53. With
        // kNoFade, w is 1 at once, so the output jumps straight to the target.
        double w = Has(kNoFade) ? 1.0 : std::min(1.0, static_cast<double>(j + mFadePos) / mFadeLen);
        if (!mTowardBypass)
          w = 1.0 - w;
        out[c][j] = static_cast<float>((1.0 - w) * mProcessed[c][j] + w * in[c][j]);
      }
    // All n frames are counted, including one left unwritten under kLeavesLastSampleUnwritten.
    mFadePos += n;
    if (mFadePos >= mFadeLen)
      mFading = false;
  }

  std::vector<ParameterInfo> Parameters() const override
  {
    return {{"1", "gain", 128, 0.5, true}, {"2", "mode", 3, 0.0, true}};
  }

  int SetParameterNormalized(const std::string& id, double value) override
  {
    const int i = Index(id);
    // An unknown id is refused unless kAcceptsUnknownIds, which answers kResultOk and stores
    // nothing.
    if (i < 0)
      return Has(kAcceptsUnknownIds) ? kResultOk : kResultUnknownParameter;
    // The value is constrained before storing, so reads return it snapped. For example, mode 0.3
    // reads back as 0.5.
    mValues[i].store(Constrain(i, value));
    return kResultOk;
  }
  int GetParameterNormalized(const std::string& id, double& value) const override
  {
    const int i = Index(id);
    if (i < 0)
      return kResultUnknownParameter;
    value = mValues[i].load();
    return kResultOk;
  }
  int ValueToText(const std::string& id, double normalised, std::string& text) const override
  {
    const int i = Index(id);
    if (i < 0)
      return Has(kAcceptsUnknownIds) ? kResultOk : kResultUnknownParameter;
    char buf[32];
    // Gain is shown as twice its normalized value with three decimals, so 0.25 becomes "0.500";
    // kDisplayLosesValue always prints 0.000. Mode is snapped, doubled and rounded to a name
    // index, so 0.5 shows "warm".
    if (i == 0)
      std::snprintf(buf, sizeof buf, "%.3f", Has(kDisplayLosesValue) ? 0.0 : 2.0 * normalised);
    else
      std::snprintf(buf, sizeof buf, "%s", kModes[static_cast<int>(std::lround(Constrain(1, normalised) * 2))]);
    text = buf;
    return kResultOk;
  }
  int TextToValue(const std::string& id, const std::string& text, double& normalised) const override
  {
    const int i = Index(id);
    if (i < 0)
      return kResultUnknownParameter;
    // Text for mode that matches no name falls back to 0 ("soft"). Gain text is halved, so "0.500"
    // gives 0.25.
    normalised = 0.0;
    if (i == 0)
      normalised = Constrain(0, std::atof(text.c_str()) / 2.0);
    else
      for (int m = 0; m < 3; ++m)
        if (text == kModes[m])
          normalised = m / 2.0;
    return kResultOk;
  }

  int GetChunk(std::vector<std::uint8_t>& data) override
  {
    // The chunk is two native doubles, gain then mode, 16 bytes in all.
    double values[2] = {mValues[0].load(), mValues[1].load()};
    data.resize(sizeof values);
    std::memcpy(data.data(), values, sizeof values);
    return kResultOk;
  }
  int SetChunk(const std::vector<std::uint8_t>& data) override
  {
    // Only whole 8-byte values present in the chunk are read: a shorter chunk sets fewer
    // parameters, and extra bytes are ignored. The result is kResultOk either way.
    for (int i = 0; i < 2 && static_cast<size_t>(8 * (i + 1)) <= data.size(); ++i)
    {
      double v;
      std::memcpy(&v, data.data() + 8 * i, 8);
      // kStoresUnclampedState keeps raw values, so a preset's 1.7 would survive instead of
      // becoming 1.
      mValues[i].store(Has(kStoresUnclampedState) ? v : Constrain(i, v));
    }
    return kResultOk;
  }
  int ChunkIdFromIndex(int index, std::uint32_t& id) const override
  {
    // Only index 0 has an id. With kChunkCallsIgnoreIds, every index answers with that same id.
    id = index == 0 || Has(kChunkCallsIgnoreIds) ? 0x46616b65 : 0;
    return index == 0 || Has(kChunkCallsIgnoreIds) ? kResultOk : kResultInvalidChunkIndex;
  }
  int SetChunkWithId(std::uint32_t id, const std::vector<std::uint8_t>& data) override
  {
    // A chunk under any other id is refused unless kChunkCallsIgnoreIds.
    return id == 0x46616b65 || Has(kChunkCallsIgnoreIds) ? SetChunk(data) : kResultInvalidChunkId;
  }

  int FactoryPresetCount() const override { return 2; }
  std::vector<std::uint8_t> FactoryPresetChunk(int index) const override
  {
    const double values[2][2] = {{0.5, 0.0}, {1.7, 0.4}}; // the second is out of range, as stored
    std::vector<std::uint8_t> data(16);
    std::memcpy(data.data(), values[index], 16);
    return data;
  }

  bool SupportsBypass() const override { return !Has(kNoBypass); }
  // The release store pairs with Render's acquire load.
  void SetBypass(bool bypassed) override { mBypassRequested.store(bypassed, std::memory_order_release); }

  bool OpenEditor() override
  {
    if (Has(kNoEditor) || Has(kEditorBroken))
      return false;
    // Opening the editor only allocates 64 KiB.
    mEditor = std::make_unique<std::vector<char>>(1 << 16);
    return true;
  }
  void CloseEditor() override { mEditor.reset(); }
  EditorProblem WhyNoEditor() const override
  {
    // Without kEditorBroken, the base class's reason is given.
    return Has(kEditorBroken) ? EditorProblem{"the UI did not instantiate", true} : PluginInstance::WhyNoEditor();
  }
  std::string HostResizesEditor(float) override
  {
    // An empty string means the editor followed the host's size.
    return Has(kEditorIgnoresHostSize) ? "the host made its window 975 x 375, the editor's is 650 x 250" : "";
  }

private:
  static constexpr const char* kModes[3] = {"soft", "warm", "hard"};

  bool Has(unsigned fault) const { return (mFaults & fault) != 0; }
  static int Index(const std::string& id) { return id == "1" ? 0 : id == "2" ? 1 : -1; }
  // NaN becomes the default: 0.5 for gain, 0 for mode. Other values are clamped to 0..1, and mode
  // is snapped to halves, so 0.8 gives round(1.6) / 2 = 1.0.
  static double Constrain(int i, double v)
  {
    if (std::isnan(v))
      return i == 0 ? 0.5 : 0.0;
    v = std::clamp(v, 0.0, 1.0);
    return i == 1 ? std::round(v * 2) / 2 : v;
  }

  void Process(const float* const* in, int n)
  {
    // Gain spans 0 to 2, and the filter coefficient spans 0.2 (mode 0) to 0.5 (mode 1).
    const double gain = 2.0 * mValues[0].load();
    const double a = 0.2 + 0.3 * mValues[1].load();
    for (int c = 0; c < mChannels; ++c)
      for (int j = 0; j < n; ++j)
      {
        double& s = mState[c];
        double x = in[c][j];
        // Non-finite input becomes 0 and huge input is clamped to ±1e6. kTrustsInput skips this,
        // so such values enter the filter state and stay there.
        if (!Has(kTrustsInput))
          x = std::isfinite(x) ? std::clamp(x, -1e6, 1e6) : 0.0;
        s += a * (x - s);
        // Flushing values below 1e-30 to exact zero keeps the state and output clear of
        // subnormals, so a decay ends in true silence.
        if (std::fabs(s) < 1e-30)
          s = 0.0;
        double y = gain * s;
        if (std::fabs(y) < 1e-30)
          y = 0.0;
        // 1e-40 is below the smallest normal float, so the sample written out is subnormal.
        if (Has(kEmitsSubnormals) && j == n / 2)
          y = 1e-40;
        // A constant offset that keeps the output from ever falling silent.
        if (Has(kNeverFallsSilent))
          y += 0.01;
        mProcessed[c][j] = y;
      }
  }

  unsigned mFaults;
  double mRate = 48000.0;
  int mChannels = 2;
  // Atomic because parameters are set and read from other threads while Process reads them on the
  // render thread.
  std::atomic<double> mValues[2] = {0.5, 0.0};
  double mState[2] = {0.0, 0.0};
  std::vector<std::vector<double>> mProcessed;
  std::unique_ptr<std::vector<float>> mScratch;
  std::unique_ptr<std::vector<char>> mEditor;
  std::atomic<bool> mBypassRequested{false};
  // mBypassed and the fade fields below are used only inside Render.
  bool mBypassed = false;
  bool mFading = false;
  bool mTowardBypass = false;
  long long mFadePos = 0;
  int mFadeLen = 1;
};

class FakePlugin : public PluginUnderTest
{
public:
  explicit FakePlugin(unsigned faults = kNoFault) : mFaults(faults) {}
  std::string Name() const override { return "fake"; }
  // The declared facts include "component mono" and "component stereo", which the description
  // category checks against the required and forbidden lists.
  PluginDescription Describe() override { return {true, {}, {"effect fake", "component mono", "component stereo"}, 0}; }
  // Every instance gets the plugin's fault mask.
  std::unique_ptr<PluginInstance> CreateInstance() override { return std::make_unique<FakeInstance>(mFaults); }

private:
  unsigned mFaults;
};
} // namespace orvane::validate::test
