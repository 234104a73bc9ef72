// processing: every rate x block size x layout renders finite, normal output into buffers
// pre-filled with NaN, and silence in gives silence out once the tail has passed.
#include "Categories.h"
#include "HostBuffers.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

namespace orvane::validate
{
namespace
{
// The longest the effect rings after its input stops: the slowest release (500 ms) after the
// last analysis frame (8192 samples at most) has seen the input go, with room to spare.
constexpr double kTailSeconds = 1.5;
// Length of the stretch after the tail that must be silent, and what counts as silence
// (-120 dBFS).
constexpr double kQuietSeconds = 0.25;
constexpr float kSilence = 1e-6f;

std::string RenderCase(PluginInstance& instance, double rate, int blockSize, int channels, double signalSeconds)
{
  instance.Prepare(rate, channels, blockSize);
  HostBuffers buffers(channels, blockSize);
  const long long signalFrames = static_cast<long long>(signalSeconds * rate);
  const long long tailEnd = signalFrames + static_cast<long long>(kTailSeconds * rate);
  const long long total = tailEnd + static_cast<long long>(kQuietSeconds * rate);
  float quietPeak = 0.f;
  for (long long pos = 0; pos < total; pos += blockSize)
  {
    const int n = static_cast<int>(std::min<long long>(blockSize, total - pos));
    buffers.FillInputs(n, pos, rate, pos >= signalFrames);
    buffers.FillOutputsWithNaN();
    instance.Render(buffers.Inputs(), buffers.Outputs(), n);
    if (std::string fault = buffers.CheckOutputs(n); !fault.empty())
      return fault + " of the block at frame " + std::to_string(pos);
    if (pos >= tailEnd)
      quietPeak = std::max(quietPeak, buffers.OutputPeak(n));
  }
  if (quietPeak > kSilence)
  {
    char text[128];
    std::snprintf(text, sizeof text, "output still at %.1f dBFS %.2f s after the input fell silent",
                  20.0 * std::log10(quietPeak), kTailSeconds);
    return text;
  }
  return {};
}
// Input a host may pass on from a broken source: NaN, infinities, huge values and full-scale
// DC among the test signal. The output must stay finite and normal.
std::string HostileCase(PluginInstance& instance, double rate, int blockSize)
{
  const float kBad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), 1e30f,
                        -std::numeric_limits<float>::max(),      1.f};
  instance.Prepare(rate, 2, blockSize);
  HostBuffers buffers(2, blockSize);
  const long long total = static_cast<long long>(rate); // one second
  for (long long pos = 0; pos < total; pos += blockSize)
  {
    const int n = static_cast<int>(std::min<long long>(blockSize, total - pos));
    buffers.FillInputs(n, pos, rate, false);
    for (int c = 0; c < 2; ++c)
      for (int i = (pos * 7 + c) % 97; i < n; i += 97)
        buffers.Input(c)[i] = kBad[(pos + i) % std::size(kBad)];
    buffers.FillOutputsWithNaN();
    instance.Render(buffers.Inputs(), buffers.Outputs(), n);
    if (std::string fault = buffers.CheckOutputs(n); !fault.empty())
      return fault + " of the block at frame " + std::to_string(pos);
  }
  return {};
}
} // namespace

void RunProcessingCategory(CategoryContext& ctx)
{
  // One instance taken through every rate and layout in turn, as a host reconfigures it.
  RunCase(ctx.report, "processing", "one instance through every rate and layout in turn",
          [&]() -> std::string
          {
            auto instance = ctx.plugin.CreateInstance();
            for (double rate : ctx.plan.rates)
              for (int channels : ctx.plan.layouts)
                if (std::string bad = RenderCase(*instance, rate, 512, channels, 0.25); !bad.empty())
                  return std::to_string(static_cast<int>(rate)) + " Hz, " + std::to_string(channels) +
                         " channel(s): " + bad;
            return {};
          });
  for (int blockSize : {64, 4096})
    RunCase(ctx.report, "processing",
            "48000 Hz, " + std::to_string(blockSize) + "-frame blocks: NaN, infinite and huge input samples",
            [&]
            {
              auto instance = ctx.plugin.CreateInstance();
              return HostileCase(*instance, 48000, blockSize);
            });

  for (double rate : ctx.plan.rates)
    for (int blockSize : ctx.plan.blockSizes)
      for (int channels : ctx.plan.layouts)
      {
        char name[96];
        std::snprintf(name, sizeof name, "%.0f Hz, %d-frame blocks, %s", rate, blockSize,
                      channels == 1 ? "mono" : "stereo");
        RunCase(ctx.report, "processing", name,
                [&]
                {
                  auto instance = ctx.plugin.CreateInstance();
                  return RenderCase(*instance, rate, blockSize, channels, ctx.plan.signalSeconds);
                });
      }
}
} // namespace orvane::validate
