#pragma once

#include "PluginUnderTest.h"

#include <cstddef>

namespace orvane::validate
{
// [audio] The validator's real-time entry: one host block through the instance, as a host's
// audio callback makes it. Returns the heap allocations the calling thread made during the
// block (counted by the replaced allocation functions); in the RealtimeSanitizer build any
// allocation, lock or blocking call beneath it stops the run.
std::size_t RenderRealtime(PluginInstance& instance, const float* const* inputs, float* const* outputs, int nFrames);
} // namespace orvane::validate
