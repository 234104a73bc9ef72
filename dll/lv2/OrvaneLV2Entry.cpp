// The LV2 binary's one exported entry: the descriptors of the bundle's two plug-ins.
#include "IPlug/LV2/LV2Descriptor.h"
#include "dll/lv2/OrvaneLV2Bundle.h"

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
  try
  {
    return iplug::LV2DescriptorAt(orvane::OrvaneLV2Bundle(), index);
  }
  catch (...)
  {
    return nullptr;
  }
}
