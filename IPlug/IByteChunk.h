#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace iplug
{
// Growable byte buffer for saved state. Values are written in the machine's byte order, which
// is little-endian on every platform this code targets. Storage grows in steps of 4096 bytes.
class IByteChunk
{
public:
  static constexpr int kGranularity = 4096;

  // Appends size bytes; returns the new size (unchanged for a null or empty append).
  int PutBytes(const void* data, int size)
  {
    if (!data || size <= 0)
      return Size();
    const size_t old = mBytes.size();
    if (old + size > mBytes.capacity())
      mBytes.reserve((old + size + kGranularity - 1) / kGranularity * kGranularity);
    mBytes.resize(old + size);
    std::memcpy(mBytes.data() + old, data, size);
    return Size();
  }

  template <typename T> int Put(const T* value)
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return PutBytes(value, sizeof(T));
  }

  // Copies size bytes from startPos; returns the position after them, or -1 (out untouched)
  // when startPos is negative or fewer than size bytes remain.
  int GetBytes(void* out, int size, int startPos) const
  {
    if (startPos < 0 || size < 0 || static_cast<size_t>(startPos) + size > mBytes.size())
      return -1;
    std::memcpy(out, mBytes.data() + startPos, size);
    return startPos + size;
  }

  template <typename T> int Get(T* value, int startPos) const
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return GetBytes(value, sizeof(T), startPos);
  }

  int Size() const { return static_cast<int>(mBytes.size()); }
  const uint8_t* GetData() const { return mBytes.data(); }
  uint8_t* GetData() { return mBytes.data(); }
  void Clear() { mBytes.clear(); }

  bool operator==(const IByteChunk& other) const { return mBytes == other.mBytes; }

private:
  std::vector<uint8_t> mBytes;
};
} // namespace iplug
