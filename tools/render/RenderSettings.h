#pragma once

#include "RenderOptions.h"
#include "RenderProcessor.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::render
{
// Index of the parameter or preset with this name: an exact match first, then one that
// differs only in letter case; -1 if there is none. The first of equal names wins. A preset
// may also be given by the number --list-presets prints.
int FindParam(const RenderProcessor& processor, const std::string& name);
int FindPreset(const RenderProcessor& processor, const std::string& name);

// Reads a state file of at most `maxBytes` (reading no further); refuses what is not a
// regular file. Returns kExitOk, or an exit code with a message in `error`.
int ReadStateFile(const std::string& path, size_t maxBytes, std::vector<std::uint8_t>& bytes, std::string& error);

// Applies the settings in their fixed order: the preset (loaded as a host loads a state
// chunk), then the state file, then each --set in turn. Nothing is written. Returns
// kExitOk, or an exit code after writing a message to `err`.
int ApplySettings(RenderProcessor& processor, const RenderOptions& options, std::ostream& err);

// The identifier an AAX host (and orvane-aaxhost) knows a parameter by: its index + 1.
int HostParamID(int index);

// One line per parameter: index, host ID, name, value (%.17g), display text, label,
// tab-separated.
void PrintParams(const RenderProcessor& processor, std::ostream& out);
// One line per factory preset: index and name, tab-separated.
void ListPresets(const RenderProcessor& processor, std::ostream& out);
} // namespace orvane::render
