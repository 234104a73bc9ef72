#pragma once

#include "PluginUnderTest.h"

#include <string>

namespace orvane::validate
{
// An LV2 bundle loaded through lilv, as a Linux host loads it: one plug-in per channel layout
// (the first whose audio inputs and outputs both number the layout's channels), instances run
// through the descriptor's run() with the host's port values applied at each block's start,
// the enabled port as the host's bypass, and the state interface's property as the chunk.
// State calls wait until no block renders (restore is not declared thread-safe): a block that
// finds a state call under way renders silence, as a host does that cannot take its lock.
// Null with a message when nothing can be loaded. target: a bundle folder, or the URI of a
// plug-in (found on LV2_PATH), whose bundle is then taken.
std::unique_ptr<PluginUnderTest> LoadLV2Bundle(const std::string& target, std::string& error);
} // namespace orvane::validate
