// parameters: every parameter at its minimum, maximum, default and random values, set from
// another thread while the render thread runs; display text <-> value round trips; unknown
// identifiers fail with the host's code.
#include "Categories.h"
#include "HostBuffers.h"
#include "RealtimeRender.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

namespace orvane::validate
{
namespace
{
// How far (normalised) a continuous parameter's display may round: a display in whole hertz
// on a frequency's power curve spans about 1/80 of the range near its bottom.
constexpr double kDisplayStep = 1.0 / 32;

// Renders 256-frame stereo blocks on its own thread until stopped, remembering the first
// fault and counting blocks and allocations.
class RenderThread
{
public:
  explicit RenderThread(PluginInstance& instance) : mInstance(instance), mBuffers(2, 256)
  {
    mInstance.Prepare(48000, 2, 256);
    mThread = std::thread([this] { Run(); });
  }
  ~RenderThread() { Stop(); }

  void Stop()
  {
    mStop.store(true, std::memory_order_release);
    if (mThread.joinable())
      mThread.join();
  }
  // Waits until two more blocks were rendered after the call.
  void WaitBlocks()
  {
    const long target = mBlocks.load(std::memory_order_acquire) + 2;
    while (mBlocks.load(std::memory_order_acquire) < target && !mStop.load(std::memory_order_acquire))
      std::this_thread::yield();
  }
  std::string Fault() const { return mFault; } // after Stop
  std::size_t Allocations() const { return mAllocations; }

private:
  void Run()
  {
    // One block before the counted ones: a host's first call may set itself up.
    mBuffers.FillInputs(256, 0, 48000, false);
    mInstance.Render(mBuffers.Inputs(), mBuffers.Outputs(), 256);
    long long pos = 256;
    while (!mStop.load(std::memory_order_acquire))
    {
      mBuffers.FillInputs(256, pos, 48000, false);
      mBuffers.FillOutputsWithNaN();
      mAllocations += RenderRealtime(mInstance, mBuffers.Inputs(), mBuffers.Outputs(), 256);
      if (mFault.empty())
        mFault = mBuffers.CheckOutputs(256);
      pos += 256;
      mBlocks.fetch_add(1, std::memory_order_release);
    }
  }

  PluginInstance& mInstance;
  HostBuffers mBuffers;
  std::atomic<bool> mStop{false};
  std::atomic<long> mBlocks{0};
  std::string mFault;
  std::size_t mAllocations = 0;
  std::thread mThread;
};

// The value a parameter with `steps` positions takes for v: the nearest position for a
// stepped one, v itself for a continuous one.
double Quantised(const ParameterInfo& p, double v)
{
  if (p.steps < 2 || p.steps >= 128)
    return v;
  const double positions = p.steps - 1;
  return std::round(v * positions) / positions;
}

std::string Text(double v)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

std::string CheckRoundTrip(PluginInstance& instance, const ParameterInfo& p, double v)
{
  std::string text;
  if (instance.ValueToText(p.id, v, text) != kResultOk || text.empty())
    return "no display text for " + Text(v);
  double back = -1.0;
  if (instance.TextToValue(p.id, text, back) != kResultOk)
    return "the text \"" + text + "\" is not read back";
  std::string again;
  instance.ValueToText(p.id, back, again);
  // Within one step: a stepped parameter reads back its position; a continuous one reads
  // back a value that shows the same text and lies within kDisplayStep of the original.
  const bool stepped = p.steps >= 2 && p.steps < 128;
  const double tolerance = stepped ? 1e-9 : kDisplayStep;
  if (std::fabs(back - Quantised(p, v)) > tolerance || again != text)
    return Text(v) + " shows \"" + text + "\", which reads back as " + Text(back) + " (\"" + again + "\")";
  return {};
}
} // namespace

void RunParametersCategory(CategoryContext& ctx)
{
  const char* kCat = "parameters";
  auto probe = ctx.plugin.CreateInstance();
  const std::vector<ParameterInfo> params = probe->Parameters();
  std::mt19937 rng(ctx.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);

  for (const ParameterInfo& p : params)
  {
    std::vector<double> values = {0.0, 1.0, p.defaultNormalised};
    for (int i = 0; i < ctx.plan.randomValues; ++i)
      values.push_back(unit(rng));
    RunCase(ctx.report, kCat,
            p.id + " \"" + p.name + "\": min, max, default and " + std::to_string(ctx.plan.randomValues) +
                " random values while rendering",
            [&]() -> std::string
            {
              auto instance = ctx.plugin.CreateInstance();
              RenderThread renderer(*instance);
              std::string fault;
              for (double v : values)
              {
                if (const int r = instance->SetParameterNormalized(p.id, v); r != kResultOk)
                {
                  fault = "setting " + Text(v) + " answered " + std::to_string(r);
                  break;
                }
                renderer.WaitBlocks();
                double got = -1.0;
                instance->GetParameterNormalized(p.id, got);
                if (std::fabs(got - Quantised(p, v)) > 1e-9)
                {
                  fault = "set to " + Text(v) + ", reads back " + Text(got);
                  break;
                }
              }
              renderer.Stop();
              if (fault.empty())
                fault = renderer.Fault();
              if (fault.empty() && renderer.Allocations())
                fault = std::to_string(renderer.Allocations()) + " heap allocations on the render thread";
              return fault;
            });
    RunCase(ctx.report, kCat, p.id + " \"" + p.name + "\": display text <-> value within one step",
            [&]() -> std::string
            {
              for (double v : values)
                if (std::string bad = CheckRoundTrip(*probe, p, v); !bad.empty())
                  return bad;
              if (p.steps >= 2 && p.steps < 128)
                for (int i = 0; i < p.steps; ++i)
                  if (std::string bad = CheckRoundTrip(*probe, p, static_cast<double>(i) / (p.steps - 1)); !bad.empty())
                    return bad;
              return {};
            });
  }

  RunCase(ctx.report, kCat, "unknown identifiers fail with -20001",
          [&]() -> std::string
          {
            const std::string ids[] = {
                "0", std::to_string(params.size() + 1), "", "abc", "-1", "1.5", " 1", "1 ", "99999999999999999999"};
            for (const std::string& id : ids)
            {
              double v = 0.0;
              std::string text;
              const int set = probe->SetParameterNormalized(id, 0.5);
              const int get = probe->GetParameterNormalized(id, v);
              const int show = probe->ValueToText(id, 0.5, text);
              if (set != kResultUnknownParameter || get != kResultUnknownParameter || show != kResultUnknownParameter)
                return "\"" + id + "\" answered " + std::to_string(set) + ", " + std::to_string(get) + ", " +
                       std::to_string(show);
            }
            return {};
          });
}
} // namespace orvane::validate
