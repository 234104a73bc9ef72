#pragma once

#include "IPlug/LV2/LV2Bundle.h"

#include <lv2/core/lv2.h>

#include <cstdint>

namespace iplug
{
// [host] The descriptor of the bundle's plug-in at index (null past the last), for the binary's
// lv2_descriptor entry. Its entries create the plug-in with the bundle's factory and drive it
// through IPlugLV2; no exception leaves them. The bundle must outlive the process's use of it.
const LV2_Descriptor* LV2DescriptorAt(const LV2Bundle& bundle, uint32_t index);
} // namespace iplug
