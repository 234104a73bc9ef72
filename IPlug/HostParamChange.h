#pragma once

namespace iplug
{
class IPlugAPIBase;

// [any] What a host's new value for a parameter does, whatever the format speaks: the parameter
// takes the normalised value, the editor hears it on its next timer tick, and the plug-in's
// change hook runs with the source "Host". A host that sends values in the parameter's own units
// (an LV2 control port) converts them with IParam::ToUnit first, as an AAX host's taper does.
// Nothing happens for an index out of range. Neither allocates nor locks.
void ApplyHostParamChange(IPlugAPIBase& plug, int paramIdx, double normalised);
} // namespace iplug
