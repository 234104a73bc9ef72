/*
 * Keeps one atomic count of live AAX_LiveObject instances. A copy delegates to the default
 * constructor so it is counted too, and assignment leaves the count unchanged.
 */
#include "aax/AAX_LiveObjects.h"

#include "aax/AAX_ACF.h"

#include <atomic>

namespace
{
std::atomic<int> sLiveObjects{0};
}

AAX_LiveObject::AAX_LiveObject()
{
  sLiveObjects.fetch_add(1, std::memory_order_relaxed);
}

AAX_LiveObject::AAX_LiveObject(const AAX_LiveObject&) : AAX_LiveObject() {}

AAX_LiveObject::~AAX_LiveObject()
{
  sLiveObjects.fetch_sub(1, std::memory_order_relaxed);
}

int AAX_LiveObjectCount()
{
  return sLiveObjects.load(std::memory_order_relaxed);
}
