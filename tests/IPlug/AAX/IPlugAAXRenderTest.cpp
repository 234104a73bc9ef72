#include "AAXTestPlugin.h"
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using iplug::test::AAXTestHost;

namespace
{
// Deterministic stereo input of n frames: two different sines.
std::vector<std::vector<float>> MakeInput(size_t n)
{
  std::vector<std::vector<float>> in(2, std::vector<float>(n));
  for (size_t i = 0; i < n; ++i)
  {
    in[0][i] = static_cast<float>(0.8 * std::sin(0.01 * static_cast<double>(i)));
    in[1][i] = static_cast<float>(-0.6 * std::sin(0.023 * static_cast<double>(i) + 1.0));
  }
  return in;
}

// Renders [pos, pos + n) of in into out through the host.
void RenderAt(AAXTestHost& host, std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out, size_t pos,
              int n)
{
  float* inputs[2] = {in[0].data() + pos, in[1].data() + pos};
  float* outputs[2] = {out[0].data() + pos, out[1].data() + pos};
  host.instance->Render(inputs, outputs, n);
}
} // namespace

TEST(IPlugAAXRender, ProcessesThroughTheFrame)
{
  AAXTestHost host;
  auto in = MakeInput(512);
  auto out = in;
  RenderAt(host, in, out, 0, 512);
  for (int ch = 0; ch < 2; ++ch)
    for (size_t i = 0; i < 512; ++i)
      ASSERT_EQ(out[ch][i], static_cast<float>(0.5 * static_cast<double>(in[ch][i]))) << ch << " " << i;
}

TEST(IPlugAAXRender, ALongerBlockResizesOnceAndResets)
{
  AAXTestHost host;
  ASSERT_EQ(host.Plug().BlockSize(), 512);
  const int resets = host.Plug().mResets;
  auto in = MakeInput(1024 + 256);
  auto out = in;
  RenderAt(host, in, out, 0, 1024);
  EXPECT_EQ(host.Plug().BlockSize(), 1024);
  EXPECT_EQ(host.Plug().mResets, resets + 1);
  RenderAt(host, in, out, 1024, 256);
  EXPECT_EQ(host.Plug().BlockSize(), 1024);
  EXPECT_EQ(host.Plug().mResets, resets + 1);
  EXPECT_EQ(out[1][1024 + 255], static_cast<float>(0.5 * static_cast<double>(in[1][1024 + 255])));
}

// The expected output while a bypass crossfade runs: processed (half the input) and dry
// (the input) mixed with w = min(1, frame / 480), reversed toward active.
TEST(IPlugAAXRender, BypassCrossfadesLinearlyOver480FramesAcrossBlocks)
{
  AAXTestHost host;
  const int block = 200;
  const size_t total = 20 * block;
  auto in = MakeInput(total);
  auto out = in;
  // bypass on at block 2 (frame 400), off at block 10 (frame 2000)
  const size_t onAt = 400, offAt = 2000;
  for (size_t pos = 0; pos < total; pos += block)
  {
    if (pos == onAt)
      host.Params().UpdateParameterNormalizedValue("MasterBypassID", 1.0);
    if (pos == offAt)
      host.Params().UpdateParameterNormalizedValue("MasterBypassID", 0.0);
    RenderAt(host, in, out, pos, block);
  }
  EXPECT_EQ(host.Plug().BypassCrossfadeLength(), 480);
  EXPECT_EQ(host.Plug().mBypassChanges, (std::vector<bool>{true, false}));
  for (int ch = 0; ch < 2; ++ch)
    for (size_t i = 0; i < total; ++i)
    {
      const double dry = in[ch][i];
      const double processed = 0.5 * dry;
      double expected = processed;
      if (i >= onAt && i < offAt)
      {
        const double w = std::min(1.0, static_cast<double>(i - onAt) / 480.0);
        expected = (1.0 - w) * processed + w * dry;
      }
      else if (i >= offAt)
      {
        const double w = 1.0 - std::min(1.0, static_cast<double>(i - offAt) / 480.0);
        expected = (1.0 - w) * processed + w * dry;
      }
      ASSERT_EQ(out[ch][i], static_cast<float>(expected)) << "channel " << ch << " frame " << i;
    }
  // Bypassed blocks during and after the fade to bypass: the three that overlap the fade
  // (400-1000) and the five fully bypassed ones (1000-2000).
  EXPECT_EQ(host.Plug().mBypassedRenders, 8);
  EXPECT_FALSE(host.Plug().IsBypassCrossfading());
}

TEST(IPlugAAXRender, MetersHoldTheBlockPeaks)
{
  AAXTestHost host;
  auto in = MakeInput(1024);
  auto out = in;
  in[1][100] = -0.95f;
  RenderAt(host, in, out, 0, 512);
  EXPECT_EQ(host.instance->MeterTap(0), 0.95f);
  EXPECT_EQ(host.instance->MeterTap(1), static_cast<float>(0.5 * 0.95));
  // Taps keep the larger value until the host resets them.
  RenderAt(host, in, out, 512, 512);
  EXPECT_EQ(host.instance->MeterTap(0), 0.95f);
  host.instance->ResetMeters();
  RenderAt(host, in, out, 512, 512);
  float peak = 0.f;
  for (int ch = 0; ch < 2; ++ch)
    for (size_t i = 512; i < 1024; ++i)
      peak = std::max(peak, std::fabs(in[ch][i]));
  EXPECT_EQ(host.instance->MeterTap(0), peak);
  EXPECT_EQ(host.Plug().LastInputPeak(), static_cast<double>(peak));
}

TEST(IPlugAAXRender, MonoComponentLeavesTheSecondChannelUnconnected)
{
  AAXTestHost host(1);
  std::vector<float> in(256, 0.5f), out(256, 9.f);
  float* inputs[1] = {in.data()};
  float* outputs[1] = {out.data()};
  host.instance->Render(inputs, outputs, 256);
  EXPECT_EQ(out[0], 0.25f);
  EXPECT_EQ(out[255], 0.25f);
  EXPECT_FALSE(host.Plug().IsChannelConnected(iplug::kInput, 1));
  EXPECT_FALSE(host.Plug().IsChannelConnected(iplug::kOutput, 1));
}

TEST(IPlugAAXRender, RenderingAllocatesNothingWithinTheBlockSize)
{
  AAXTestHost host;
  auto in = MakeInput(512 * 8);
  auto out = in;
  RenderAt(host, in, out, 0, 512);
  for (size_t b = 1; b < 8; ++b)
  {
    if (b == 2)
      host.Params().UpdateParameterNormalizedValue("MasterBypassID", 1.0);
    if (b == 5)
      host.Params().UpdateParameterNormalizedValue("MasterBypassID", 0.0);
    orvane::test::AllocationCounter counter;
    RenderAt(host, in, out, b * 512, b == 3 ? 100 : 512);
    EXPECT_EQ(counter.Count(), 0u) << "block " << b;
  }
}

// A render whose doubles are tiny but normal (1e-40 is far above the smallest normal double)
// must not hand the host single-precision subnormals, on the processing path or while a
// bypass crossfade mixes the processed signal with the dry one in either direction.
TEST(IPlugAAXRender, NoSubnormalReachesTheHostOnAnyPath)
{
  struct Case
  {
    const char* path;
    double bypassBefore; // MasterBypassID before the checked block
    double bypassAt;     // and at its start
  };
  const Case cases[] = {
      {"processing", 0.0, 0.0}, {"crossfade toward bypassed", 0.0, 1.0}, {"crossfade toward active", 1.0, 0.0}};
  for (const Case& c : cases)
  {
    AAXTestHost host;
    host.Plug().mGain = 1e-40;
    auto in = MakeInput(2048);
    auto out = in;
    host.Params().UpdateParameterNormalizedValue("MasterBypassID", c.bypassBefore);
    RenderAt(host, in, out, 0, 1024); // any fade from the initial state is over
    host.Params().UpdateParameterNormalizedValue("MasterBypassID", c.bypassAt);
    RenderAt(host, in, out, 1024, 1024);
    for (int ch = 0; ch < 2; ++ch)
      for (size_t i = 1024; i < 2048; ++i)
        ASSERT_NE(std::fpclassify(out[ch][i]), FP_SUBNORMAL) << c.path << ", channel " << ch << " frame " << i;
  }
}

// Bypass toggled again while its crossfade runs: the fade turns round where it is. With a
// constant input of 1 and a processed signal of 0.5, the output is 0.5 + 0.5 w, w being the
// dry weight; it may move by at most 1/N per frame, N = floor(rate * 10 ms).
TEST(IPlugAAXRender, BypassToggledDuringItsCrossfadeTurnsRoundWithoutAStep)
{
  for (double rate : {44100.0, 48000.0})
  {
    const int n = static_cast<int>(std::floor(rate * 0.01));
    for (int apart : {1, n / 4, n / 2, n - 1})
    {
      AAXTestHost host(1, rate);
      ASSERT_TRUE(host.created);
      const int total = 4 * n;
      std::vector<float> in(static_cast<size_t>(total), 1.f), out(static_cast<size_t>(total), 0.f);
      double previous = 0.0; // the dry weight before the first frame: fully processed
      int pos = 0;
      auto renderFrames = [&](int frames)
      {
        float* inputs[1] = {in.data() + pos};
        float* outputs[1] = {out.data() + pos};
        host.instance->Render(inputs, outputs, frames);
        for (int i = pos; i < pos + frames; ++i)
        {
          const double w = 2.0 * static_cast<double>(out[static_cast<size_t>(i)]) - 1.0;
          ASSERT_LE(std::fabs(w - previous), 1.0 / n + 1e-6)
              << rate << " Hz, toggles " << apart << " frames apart, frame " << i;
          previous = w;
        }
        pos += frames;
      };
      host.Params().UpdateParameterNormalizedValue("MasterBypassID", 1.0);
      renderFrames(apart);
      host.Params().UpdateParameterNormalizedValue("MasterBypassID", 0.0);
      renderFrames(apart);
      host.Params().UpdateParameterNormalizedValue("MasterBypassID", 1.0);
      renderFrames(total - 2 * apart);
      EXPECT_NEAR(previous, 1.0, 1e-6) << "the last fade ends fully bypassed";
    }
  }
}
