/*
 * Runs one render call with an allocation counter alive for exactly that block, and routes the
 * call through a function marked ORVANE_NONBLOCKING so the RealtimeSanitizer build checks
 * everything beneath it.
 */
#include "RealtimeRender.h"

#include "AllocationCounter.h"
#include "Nonblocking.h"

namespace orvane::validate
{
namespace
{
void RenderBlockNonblocking(PluginInstance& instance, const float* const* inputs, float* const* outputs,
                            int nFrames) ORVANE_NONBLOCKING
{
  instance.Render(inputs, outputs, nFrames);
}
} // namespace

std::size_t RenderRealtime(PluginInstance& instance, const float* const* inputs, float* const* outputs, int nFrames)
{
  const test::AllocationCounter counter;
  RenderBlockNonblocking(instance, inputs, outputs, nFrames);
  return counter.Count();
}
} // namespace orvane::validate
