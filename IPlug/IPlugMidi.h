#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace iplug
{
// One MIDI 1.0 message, copied by value. The status byte's upper four bits are the
// message kind, the lower four the channel.
struct IMidiEvent
{
  int mOffset = 0; // sample offset within the current block
  std::uint8_t mStatus = 0;
  std::uint8_t mData1 = 0;
  std::uint8_t mData2 = 0;

  int Kind() const { return mStatus >> 4; }
  int Channel() const { return mStatus & 0x0F; }
};

// A system-exclusive message of up to kMaxBytes bytes, held inline so that it can travel
// through fixed-size queues without allocating.
struct ISysEx
{
  static constexpr int kMaxBytes = 512;

  int mOffset = 0; // sample offset within the current block
  int mSize = 0;   // bytes used in mData
  std::uint8_t mData[kMaxBytes] = {};

  ISysEx() = default;
  // Longer data is cut to kMaxBytes; null data or a negative size gives an empty message.
  ISysEx(int offset, const std::uint8_t* data, int size) : mOffset(offset)
  {
    mSize = data ? std::clamp(size, 0, kMaxBytes) : 0;
    if (mSize > 0)
      std::memcpy(mData, data, static_cast<std::size_t>(mSize));
  }
};
} // namespace iplug
