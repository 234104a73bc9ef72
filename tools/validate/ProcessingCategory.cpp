// processing: every rate x block size x layout renders finite, normal output into buffers
// pre-filled with NaN, and silence in gives silence out once the tail has passed.
#include "Categories.h"
#include "HostBuffers.h"

#include <cmath>
#include <cstdio>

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
} // namespace

void RunProcessingCategory(CategoryContext& ctx)
{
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
