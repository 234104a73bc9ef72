// bypass: the host's bypass switch crossfades linearly over exactly floor(rate x 0.01)
// frames, both ways, without a click, and bypassed output equals the input.
//
// Two instances get the same input: `dut` is toggled, and `shadow` renders exactly the blocks
// in which `dut` still processes (the host adapter skips the effect only for blocks wholly
// bypassed), so shadow's output is the processed signal dut fades from or to, and every frame
// of a fade is checked against (1 - w) x processed + w x dry.
#include "Categories.h"
#include "HostBuffers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvane::validate
{
namespace
{
struct BypassCase
{
  double rate;
  int blockSize;
};
// Block sizes below, near and above the fade length. At 44100 Hz the 441-frame fade spans several
// 64-frame blocks, while one 4096-frame block at 96000 Hz holds the whole 960-frame fade. With
// 61-frame blocks at 48000 Hz, the fade ends mid-block.
const BypassCase kCases[] = {{44100, 64}, {44100, 1000}, {48000, 61}, {48000, 512}, {96000, 256}, {96000, 4096}};

constexpr int kChannels = 2;

std::string Frame(const char* phase, long long p, int c)
{
  return std::string(phase) + ", frame " + std::to_string(p) + " of the fade, channel " + std::to_string(c);
}

class BypassRun
{
public:
  // mFade is floor(rate x 0.01) and at least 1, for example 480 frames at 48000 Hz. Both instances
  // are prepared identically.
  BypassRun(PluginUnderTest& plugin, const BypassCase& c)
      : mCase(c), mFade(std::max(1, static_cast<int>(std::floor(c.rate * 0.01)))), mDut(plugin.CreateInstance()),
        mShadow(plugin.CreateInstance()), mIn(kChannels, c.blockSize), mDutOut(kChannels, c.blockSize),
        mShadowOut(kChannels, c.blockSize)
  {
    for (PluginInstance* i : {mDut.get(), mShadow.get()})
      i->Prepare(c.rate, kChannels, c.blockSize);
  }

  std::string Run()
  {
    // Settled, processing alike.
    for (int b = 0; b < Blocks(0.2); ++b)
      if (std::string bad = Block(kActive); !bad.empty())
        return bad;
    // Two full round trips. Each phase runs 0.05 s plus enough blocks to cover the fade; 48000 Hz
    // with 512-frame blocks gives 5 + 0 + 1 = 6 blocks.
    for (int toggle = 0; toggle < 2; ++toggle)
    {
      mDut->SetBypass(true);
      // mPos counts frames since the switch. A block whose first frame is still inside the fade is
      // checked as a fade.
      mPos = 0;
      for (int b = 0; b < Blocks(0.05) + mFade / mCase.blockSize + 1; ++b)
        if (std::string bad = Block(mPos < mFade ? kToBypass : kBypassed); !bad.empty())
          return bad;
      mDut->SetBypass(false);
      mPos = 0;
      for (int b = 0; b < Blocks(0.05) + mFade / mCase.blockSize + 1; ++b)
        if (std::string bad = Block(mPos < mFade ? kToActive : kActive); !bad.empty())
          return bad;
    }
    return {};
  }

private:
  enum Phase
  {
    kActive,
    kToBypass,
    kBypassed,
    kToActive
  };

  // Whole blocks covering the time, plus one: 0.2 s at 48000 Hz in 512-frame blocks is 18 + 1 =
  // 19.
  int Blocks(double seconds) const { return static_cast<int>(seconds * mCase.rate / mCase.blockSize) + 1; }

  std::string Block(Phase phase)
  {
    const int n = mCase.blockSize;
    // mFrames continues across all blocks, so both instances see one unbroken input signal.
    mIn.FillInputs(n, mFrames, mCase.rate, false);
    for (HostBuffers* out : {&mDutOut, &mShadowOut})
      out->FillOutputsWithNaN();
    mDut->Render(mIn.Inputs(), mDutOut.Outputs(), n);
    // In wholly bypassed blocks the shadow does not run, as the host adapter skips the effect
    // there; this keeps the shadow's processing aligned with dut's.
    if (phase != kBypassed)
      mShadow->Render(mIn.Inputs(), mShadowOut.Outputs(), n);
    mFrames += n;
    if (std::string bad = mDutOut.CheckOutputs(n); !bad.empty())
      return bad;

    for (int c = 0; c < kChannels; ++c)
    {
      const float* dry = mIn.Input(c);
      const float* out = mDutOut.Output(c);
      const float* processed = mShadowOut.Output(c);
      for (int j = 0; j < n; ++j)
      {
        const long long p = mPos + j;
        double expected = processed[j];
        const char* name = "active";
        if (phase == kBypassed)
        {
          expected = dry[j];
          name = "bypassed";
        }
        else if (phase == kToBypass || phase == kToActive)
        {
          // w rises from 0 to 1 over the fade and stays at 1 past its end. A fade block running
          // beyond mFade therefore expects dry output toward bypass and processed output toward
          // active.
          double w = std::min(1.0, static_cast<double>(p) / mFade);
          if (phase == kToActive)
            w = 1.0 - w;
          expected = (1.0 - w) * processed[j] + w * dry[j];
          name = phase == kToBypass ? "toward bypass" : "toward active";
        }
        // Fades allow 1e-6 absolute plus 1e-6 relative error. Active output must equal the shadow
        // exactly, and bypassed output must equal the input exactly.
        const double tolerance = phase == kToBypass || phase == kToActive ? 1e-6 + 1e-6 * std::fabs(expected) : 0.0;
        if (std::fabs(out[j] - expected) > tolerance)
        {
          char text[200];
          std::snprintf(text, sizeof text, ": %.9g where %.9g was due (processed %.9g, dry %.9g; fade of %d frames)",
                        out[j], expected, processed[j], dry[j], mFade);
          return Frame(name, p, c) + text;
        }
      }
    }
    mPos += n;
    return {};
  }

  BypassCase mCase;
  int mFade;
  std::unique_ptr<PluginInstance> mDut, mShadow;
  HostBuffers mIn, mDutOut, mShadowOut;
  long long mFrames = 0;
  long long mPos = 0;
};
} // namespace

void RunBypassCategory(CategoryContext& ctx)
{
  auto probe = ctx.plugin.CreateInstance();
  // A single probe instance decides whether the whole category is skipped.
  if (!probe->SupportsBypass())
  {
    ctx.report.Skip("bypass", "the target has no host bypass (it belongs to the host adapter)");
    return;
  }
  for (const BypassCase& c : kCases)
  {
    char name[96];
    std::snprintf(name, sizeof name, "%.0f Hz, %d-frame blocks: fades of %d frames, bypassed output = input", c.rate,
                  c.blockSize, static_cast<int>(std::floor(c.rate * 0.01)));
    // Each case builds a fresh BypassRun with two new instances.
    RunCase(ctx.report, "bypass", name, [&] { return BypassRun(ctx.plugin, c).Run(); });
  }
}
} // namespace orvane::validate
