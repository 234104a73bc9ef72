/*
 * Applies one host value to the parameter first, then to the editor queue, then to the plug-in's
 * change hook.
 */
#include "IPlug/HostParamChange.h"

#include "IPlug/IPlugAPIBase.h"

namespace iplug
{
void ApplyHostParamChange(IPlugAPIBase& plug, int paramIdx, double normalised)
{
  IParam* param = plug.GetParam(paramIdx);
  if (!param)
    return;
  param->AssignNormalised(normalised);
  plug.QueueParamValueForEditor(paramIdx, normalised, true);
  plug.OnParamChange(paramIdx, kHost, -1);
}
} // namespace iplug
