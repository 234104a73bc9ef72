// editor: the editor opens, ticks, takes a size from the host and closes, many times, while
// another thread automates every parameter, without a crash or a leak.
#include "Categories.h"
#include "ResidentMemory.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace orvane::validate
{
namespace
{
// 4 << 20 is 4 MiB (4,194,304 bytes) of resident growth allowed over the measured cycles before it
// counts as a leak.
constexpr long long kLeakSlackBytes = 4 << 20;
// The host's window after each opening, in times the editor's size.
constexpr float kHostScale = 1.5f;
} // namespace

void RunEditorCategory(CategoryContext& ctx)
{
  auto instance = ctx.plugin.CreateInstance();
  instance->Prepare(48000, 2, 512);
  // A first opening decides whether the case runs: a problem flagged broken is reported as a
  // failed "open" case with the problem's text, and any other problem skips the category.
  if (!instance->OpenEditor())
  {
    const EditorProblem problem = instance->WhyNoEditor();
    if (problem.broken)
      RunCase(ctx.report, "editor", "open", [&] { return problem.text; });
    else
      ctx.report.Skip("editor", problem.text);
    return;
  }
  // Closed again so that the measured loop starts from a closed editor.
  instance->CloseEditor();
  const int cycles = ctx.plan.editorCycles;
  RunCase(ctx.report, "editor",
          "open, tick, host resize and close " + std::to_string(cycles) + " times while every parameter is automated",
          [&]() -> std::string
          {
            std::atomic<bool> stop{false};
            // Copied once before the thread starts, so the automation thread walks its own list
            // while this thread opens and closes the editor.
            const std::vector<ParameterInfo> params = instance->Parameters();
            std::thread automation(
                [&]
                {
                  // Seeded from the context so that a failing run repeats the same values.
                  std::mt19937 rng(ctx.seed);
                  std::uniform_real_distribution<double> unit(0.0, 1.0);
                  // The stop flag is read only between full passes over the parameters, so the
                  // join waits for the current pass; at 100 µs a parameter, 50 parameters take
                  // about 5 ms.
                  while (!stop.load(std::memory_order_acquire))
                    for (const ParameterInfo& p : params)
                    {
                      instance->SetParameterNormalized(p.id, unit(rng));
                      std::this_thread::sleep_for(std::chrono::microseconds(100));
                    }
                });
            std::string fault;
            long long before = 0;
            // Two extra cycles run before memory is sampled at cycle 2, and the loop ends at the
            // first fault; with editorCycles 10, cycles 0 to 11 run and 10 of them are measured.
            for (int i = 0; i < cycles + 2 && fault.empty(); ++i)
            {
              if (i == 2) // after the caches have filled
                before = test::ResidentBytes();
              if (!instance->OpenEditor())
                fault = "the editor did not open at cycle " + std::to_string(i) + ": " + instance->WhyNoEditor().text;
              // The idle ticks run even after a failed opening, and the editor is still closed
              // below.
              for (int tick = 0; tick < 3; ++tick)
                instance->EditorIdle();
              if (fault.empty())
                if (const std::string resized = instance->HostResizesEditor(kHostScale); !resized.empty())
                  fault = "cycle " + std::to_string(i) + ": " + resized;
              instance->CloseEditor();
            }
            // The release store pairs with the acquire load in the automation thread.
            stop.store(true, std::memory_order_release);
            automation.join();
            // Measured after the join so that no automation is still running; growth counts only
            // when resident memory can show leaks and no earlier fault was found, and 6 MiB of
            // growth reads as "6144 KiB".
            const long long grown = test::ResidentBytes() - before;
            if (test::ResidentMemoryShowsLeaks() && fault.empty() && grown > kLeakSlackBytes)
              fault = "resident memory grew by " + std::to_string(grown / 1024) + " KiB";
            return fault;
          });
}
} // namespace orvane::validate
