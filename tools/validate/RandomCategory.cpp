// random: blocks of random length 0..4096 while a second thread automates random parameters,
// toggles bypass and now and then restores a state chunk. Output stays finite and normal, and
// the render thread never allocates (in the RealtimeSanitizer build: never allocates, locks or
// blocks). The automation's timing is the other thread's, so a failure names the case's seed
// and the changes made in the blocks before it.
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

// One change the host's other thread made, and the render block that was current then (the
// change takes effect at that block's start or the next one's): enough to replay a failure.
struct AutomationEvent
{
  long block = 0;
  enum Kind
  {
    kParameter,
    kBypass,
    kSavedChunk,
    kPresetChunk,
    kRandomChunk
  } kind = kParameter;
  int which = 0;      // parameter index in the host's list, or preset index
  double value = 0.0; // normalised value, or 1/0 for bypass on/off
};

std::string Describe(const AutomationEvent& e, const std::vector<ParameterInfo>& params)
{
  char text[160];
  switch (e.kind)
  {
  case AutomationEvent::kParameter:
    std::snprintf(text, sizeof text, "block %ld: \"%s\" = %.17g", e.block,
                  params[static_cast<std::size_t>(e.which)].name.c_str(), e.value);
    break;
  case AutomationEvent::kBypass:
    std::snprintf(text, sizeof text, "block %ld: bypass %s", e.block, e.value != 0.0 ? "on" : "off");
    break;
  case AutomationEvent::kSavedChunk:
    std::snprintf(text, sizeof text, "block %ld: the saved state restored", e.block);
    break;
  case AutomationEvent::kPresetChunk:
    std::snprintf(text, sizeof text, "block %ld: factory preset %d restored", e.block, e.which);
    break;
  case AutomationEvent::kRandomChunk:
    std::snprintf(text, sizeof text, "block %ld: random bytes as a chunk", e.block);
    break;
  }
  return text;
}

// The host's other thread: parameter automation, bypass toggles, and a chunk restored about
// once in fifty changes (a saved state, a factory preset, or random bytes). Every change is
// logged with the render block current at the time (read from block).
void Automate(PluginInstance& instance, unsigned seed, const std::atomic<bool>& stop, const std::atomic<long>& block,
              std::vector<AutomationEvent>& log)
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
    AutomationEvent event;
    event.block = block.load(std::memory_order_acquire);
    const unsigned pick = rng() % 100;
    if (pick < 2)
    {
      const std::size_t index = rng() % chunks.size();
      std::vector<std::uint8_t> chunk = chunks[index];
      event.kind = index == 0 ? AutomationEvent::kSavedChunk : AutomationEvent::kPresetChunk;
      event.which = static_cast<int>(index) - 1;
      if (pick == 1)
      {
        event.kind = AutomationEvent::kRandomChunk;
        for (auto& byte : chunk)
          byte = static_cast<std::uint8_t>(rng());
      }
      instance.SetChunk(chunk);
    }
    else if (pick < 6 && instance.SupportsBypass())
    {
      bypassed = !bypassed;
      event.kind = AutomationEvent::kBypass;
      event.value = bypassed ? 1.0 : 0.0;
      instance.SetBypass(bypassed);
    }
    else if (!params.empty())
    {
      event.which = static_cast<int>(rng() % params.size());
      event.value = unit(rng);
      instance.SetParameterNormalized(params[static_cast<std::size_t>(event.which)].id, event.value);
    }
    else
      continue;
    log.push_back(event);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  if (bypassed)
    instance.SetBypass(false);
}

// What the automation did in the blocks up to and including the failed one (at most the last
// kShown changes), so the failure can be replayed.
std::string AutomationBefore(const std::vector<AutomationEvent>& log, long failedBlock,
                             const std::vector<ParameterInfo>& params)
{
  constexpr std::size_t kShown = 12;
  std::vector<std::string> lines;
  for (auto it = log.rbegin(); it != log.rend() && lines.size() < kShown; ++it)
    if (it->block <= failedBlock)
      lines.push_back(Describe(*it, params));
  if (lines.empty())
    return "; no automation before it";
  std::string text = "; the automation before it, oldest first:";
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    text += "\n    " + *it;
  return text;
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
  std::atomic<long> block{0};
  std::vector<AutomationEvent> log;
  log.reserve(1 << 16);
  std::thread automation(Automate, std::ref(instance), seed + 1, std::cref(stop), std::cref(block), std::ref(log));
  std::mt19937 rng(seed);
  std::string fault;
  long failedBlock = -1;
  std::size_t allocations = 0;
  long long pos = kMaxBlock;
  for (int b = 0; b < blocks && fault.empty(); ++b)
  {
    block.store(b, std::memory_order_release);
    const int n = static_cast<int>(rng() % (kMaxBlock + 1));
    buffers.FillInputs(n, pos, c.rate, (b / 64) % 4 == 3); // now and then a stretch of silence
    buffers.FillOutputsWithNaN();
    allocations += RenderRealtime(instance, buffers.Inputs(), buffers.Outputs(), n);
    if (std::string bad = buffers.CheckOutputs(n); !bad.empty())
    {
      fault = "block " + std::to_string(b) + ": " + bad;
      failedBlock = b;
    }
    pos += n;
  }
  stop.store(true, std::memory_order_release);
  automation.join();
  if (failedBlock >= 0)
    fault += " (case seed " + std::to_string(seed) + AutomationBefore(log, failedBlock, instance.Parameters()) + ")";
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
