#pragma once

// The outermost base of a plug-in built for LV2 hosts. Every plug-in format folder has a header
// of this name; a format's libraries compile the plug-in class with that folder on their include
// path, so the effect and its editor name no format.
#include "IPlug/LV2/IPlugLV2.h"

namespace iplug
{
using PluginAdapter = IPlugLV2;
} // namespace iplug
