#pragma once

// The outermost base of a plug-in built for AAX hosts. Every plug-in format folder has a header
// of this name; a format's libraries compile the plug-in class with that folder on their include
// path, so the effect and its editor name no format.
#include "IPlug/AAX/IPlugAAX.h"

namespace iplug
{
using PluginAdapter = IPlugAAX;
} // namespace iplug
