// random: blocks of random length 0..4096 while a second thread automates random parameters,
// toggles bypass and now and then restores a state chunk. Output stays finite and normal,
// and the render thread never allocates (in the RealtimeSanitizer build: never allocates,
// locks or blocks).
#include "Categories.h"
#include "HostBuffers.h"
#include "RealtimeRender.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <random>
#include <thread>

namespace orvane::validate
{
namespace
{
constexpr int kMaxBlock = 4096;

struct RandomCase
{
  double rate;
  int channels;
};
const RandomCase kCases[] = {{44100, 2}, {48000, 1}, {96000, 2}, {37800, 2}};

// The host's other thread: parameter automation, bypass toggles, and a chunk restored about
// once in fifty changes (a saved state, a factory preset, or random bytes).
void Automate(PluginInstance& instance, unsigned seed, const std::atomic<bool>& stop, std::atomic<long>& changes)
{
  std::mt19937 rng(seed);
  const std::vector<ParameterInfo> params = instance.Parameters();
  std::vector<std::vector<std::uint8_t>> chunks;
  chunks.emplace_back();
  instance.GetChunk(chunks.back());
  for (int i = 0; i < instance.FactoryPresetCount(); ++i)
    chunks.push_back(instance.FactoryPresetChunk(i));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  bool bypassed = false;
  while (!stop.load(std::memory_order_acquire))
  {
    const unsigned pick = rng() % 100;
    if (pick < 2)
    {
      std::vector<std::uint8_t> chunk = chunks[rng() % chunks.size()];
      if (pick == 1)
        for (auto& byte : chunk)
          byte = static_cast<std::uint8_t>(rng());
      instance.SetChunk(chunk);
    }
    else if (pick < 6 && instance.SupportsBypass())
    {
      bypassed = !bypassed;
      instance.SetBypass(bypassed);
    }
    else if (!params.empty())
      instance.SetParameterNormalized(params[rng() % params.size()].id, unit(rng));
    changes.fetch_add(1, std::memory_order_relaxed);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  if (bypassed)
    instance.SetBypass(false);
}

std::string RunRandom(PluginInstance& instance, const RandomCase& c, int blocks, unsigned seed)
{
  instance.Prepare(c.rate, c.channels, kMaxBlock);
  HostBuffers buffers(c.channels, kMaxBlock);
  // The first block is the longest, so buffers are at their final size before the checked
  // blocks start.
  buffers.FillInputs(kMaxBlock, 0, c.rate, false);
  instance.Render(buffers.Inputs(), buffers.Outputs(), kMaxBlock);

  std::atomic<bool> stop{false};
  std::atomic<long> changes{0};
  std::thread automation(Automate, std::ref(instance), seed + 1, std::cref(stop), std::ref(changes));
  std::mt19937 rng(seed);
  std::string fault;
  std::size_t allocations = 0;
  long long pos = kMaxBlock;
  for (int b = 0; b < blocks && fault.empty(); ++b)
  {
    const int n = static_cast<int>(rng() % (kMaxBlock + 1));
    buffers.FillInputs(n, pos, c.rate, (b / 64) % 4 == 3); // now and then a stretch of silence
    buffers.FillOutputsWithNaN();
    allocations += RenderRealtime(instance, buffers.Inputs(), buffers.Outputs(), n);
    if (std::string bad = buffers.CheckOutputs(n); !bad.empty())
      fault = "block " + std::to_string(b) + ": " + bad;
    pos += n;
  }
  stop.store(true, std::memory_order_release);
  automation.join();
  if (fault.empty() && allocations)
    fault = std::to_string(allocations) + " heap allocations on the render thread";
  return fault;
}
} // namespace

void RunRandomCategory(CategoryContext& ctx)
{
  const int perCase = std::max(1, ctx.plan.randomBlocks / static_cast<int>(std::size(kCases)));
  unsigned caseSeed = ctx.seed;
  for (const RandomCase& c : kCases)
  {
    char name[96];
    std::snprintf(name, sizeof name, "%.0f Hz %s, %d blocks of 0..%d frames", c.rate,
                  c.channels == 1 ? "mono" : "stereo", perCase, kMaxBlock);
    const unsigned seed = caseSeed++ * 7919u;
    RunCase(ctx.report, "random", name,
            [&]
            {
              auto instance = ctx.plugin.CreateInstance();
              return RunRandom(*instance, c, perCase, seed);
            });
  }
}
} // namespace orvane::validate
