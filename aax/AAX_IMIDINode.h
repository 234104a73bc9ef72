#pragma once

#include "aax/AAX.h"

class AAX_ITransport;

// A MIDI node the host puts into the algorithm context: the block's incoming packets, a way to
// send packets out, and (for the transport node) the host's transport.
class AAX_IMIDINode
{
public:
  virtual ~AAX_IMIDINode() = default;
  // [audio] The packets of the current block (never null).
  virtual AAX_CMidiStream* GetNodeBuffer() = 0;
  // [audio] Sends one packet.
  virtual AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) = 0;
  // [audio] The transport; null for nodes that carry none.
  virtual AAX_ITransport* GetTransport() = 0;
};
