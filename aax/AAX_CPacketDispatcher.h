#pragma once

#include "aax/AAX.h"

#include <functional>
#include <string>
#include <vector>

class AAX_IController;

// Turns parameter changes into packets for the algorithm's data-in ports: a packet registered
// for a parameter is rebuilt and posted when that parameter was marked dirty.
class AAX_CPacketDispatcher
{
public:
  // Fills the packet's bytes; returns their count (at most capacity).
  using PacketBuilder = std::function<uint32_t(void* data, uint32_t capacity)>;

  void Initialize(AAX_IController* controller) { mController = controller; }
  void RegisterPacket(const char* paramID, AAX_CFieldIndex field, PacketBuilder builder);
  // [host] AAX_SUCCESS; a parameter without a packet is ignored.
  AAX_Result SetDirty(AAX_CParamID paramID);
  // [host] Posts every dirty packet and clears the marks.
  AAX_Result Dispatch();

private:
  struct Packet
  {
    std::string mParamID;
    AAX_CFieldIndex mField = 0;
    PacketBuilder mBuild;
    bool mDirty = true;
  };
  AAX_IController* mController = nullptr;
  std::vector<Packet> mPackets;
};
