/*
 * Keeps registered packets, each tied to a parameter identifier and a context field and dirty from
 * the start. SetDirty marks a parameter's packets, and Dispatch builds each dirty one into a
 * 64-byte buffer and posts it to the controller.
 */
#include "aax/AAX_CPacketDispatcher.h"

#include "aax/AAX_IController.h"

#include <cstdint>

void AAX_CPacketDispatcher::RegisterPacket(const char* paramID, AAX_CFieldIndex field, PacketBuilder builder)
{
  mPackets.push_back({paramID ? paramID : "", field, std::move(builder), true});
}

AAX_Result AAX_CPacketDispatcher::SetDirty(AAX_CParamID paramID)
{
  if (!paramID)
    return AAX_SUCCESS;
  for (Packet& packet : mPackets)
    if (packet.mParamID == paramID)
      packet.mDirty = true;
  return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::Dispatch()
{
  AAX_Result result = AAX_SUCCESS;
  for (Packet& packet : mPackets)
  {
    if (!packet.mDirty)
      continue;
    // The flag is cleared first, so a packet that is not posted waits for the next SetDirty.
    packet.mDirty = false;
    uint8_t data[64];
    const uint32_t size = packet.mBuild ? packet.mBuild(data, sizeof data) : 0;
    if (mController && size > 0 && size <= sizeof data)
      result |= mController->PostPacket(packet.mField, data, size);
  }
  return result;
}
