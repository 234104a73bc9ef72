/*
 * One process-wide bridge pointer; the release store pairs with the acquire load, so another
 * thread sees the bridge fully built.
 */
#include "IPlug/IGraphicsBridge.h"

#include <atomic>

namespace iplug
{
namespace
{
std::atomic<const IGraphicsBridge*> sBridge{nullptr};
} // namespace

void SetGraphicsBridge(const IGraphicsBridge* bridge)
{
  sBridge.store(bridge, std::memory_order_release);
}

const IGraphicsBridge* GetGraphicsBridge()
{
  return sBridge.load(std::memory_order_acquire);
}
} // namespace iplug
