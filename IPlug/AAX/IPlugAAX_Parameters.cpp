#include "IPlug/AAX/IPlugAAX_Parameters.h"

#include <cstring>

namespace iplug
{
AAX_Result AAX_CIPlugParameters::ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const
{
  if (!data)
    return size == 0 ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
  std::memset(data, 0, size);
  if (field != kAAXFieldPrivateData)
    return AAX_SUCCESS;
  if (size != sizeof(AAX_SIPlugPrivateData))
    return AAX_ERROR_INVALID_ARGUMENT;
  AAX_SIPlugPrivateData privateData{const_cast<AAX_CIPlugParameters*>(this)};
  std::memcpy(data, &privateData, sizeof privateData);
  return AAX_SUCCESS;
}

void AAX_CIPlugParameters::StaticRenderAudio(void* const inInstancesBegin[], const void* inInstancesEnd)
{
  if (!inInstancesBegin)
    return;
  try
  {
    for (void* const* instance = inInstancesBegin; instance < inInstancesEnd; ++instance)
    {
      auto* info = static_cast<AAX_SIPlugRenderInfo*>(*instance);
      if (!info || !info->mPrivateData || !info->mPrivateData->mParameters)
        continue;
      // Parameter values reach the plug-in on the host's update thread, so no list of
      // synchronised values waits for this block whatever its state number.
      info->mPrivateData->mParameters->RenderAudio(info, nullptr, 0);
    }
  }
  catch (...)
  {
    // Nothing may reach the host; the block's outputs stay as far as they got.
  }
}
} // namespace iplug
