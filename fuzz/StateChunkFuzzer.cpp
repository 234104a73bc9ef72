// The plug-in's state chunk as a host hands it back: any bytes load without a crash, leave
// every parameter within its range, save again as a whole state, and render finite audio.
#include "FuzzCheck.h"

#include "IPlug/IByteChunk.h"
#include "effect/Orvane.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
orvane::Orvane& Plugin()
{
  static std::unique_ptr<orvane::Orvane> plug = []
  {
    auto p = std::make_unique<orvane::Orvane>();
    p->SetSampleRate(48000.0);
    for (iplug::ERoute dir : {iplug::kInput, iplug::kOutput})
      p->MarkChannelsConnected(dir, 0, 2, true);
    p->ResizeBlockBuffers(64);
    p->OnProcessReset();
    return p;
  }();
  return *plug;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  orvane::Orvane& plug = Plugin();
  iplug::IByteChunk chunk;
  chunk.PutBytes(data, static_cast<int>(size));
  const int end = plug.LoadState(chunk, 0);
  ORVANE_FUZZ_CHECK(end == -1 || end == 8 * plug.NParams());
  for (int i = 0; i < plug.NParams(); ++i)
  {
    const iplug::IParam& p = *plug.GetParam(i);
    const double v = p.CurrentValue();
    ORVANE_FUZZ_CHECK(v >= p.Min() && v <= p.Max());
  }
  iplug::IByteChunk saved;
  ORVANE_FUZZ_CHECK(plug.SaveState(saved) && saved.Size() == 8 * plug.NParams());

  float in[2][64], out[2][64];
  for (int i = 0; i < 64; ++i)
    in[0][i] = in[1][i] = static_cast<float>(std::sin(0.07 * i) * 0.5);
  float* inputs[] = {in[0], in[1]};
  float* outputs[] = {out[0], out[1]};
  plug.BindHostBuffers(iplug::kInput, 0, 2, inputs, 64);
  plug.BindHostBuffers(iplug::kOutput, 0, 2, outputs, 64);
  plug.RunRenderBlock<float>(64);
  for (auto& channel : out)
    for (float x : channel)
      ORVANE_FUZZ_CHECK(std::isfinite(x));
  return 0;
}
