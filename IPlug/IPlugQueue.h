#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace iplug
{
// Fixed-capacity single-producer, single-consumer ring. It is allocated once, at construction,
// with `slots` entries of which slots - 1 are usable: one stays empty so that "full" (advancing
// the write index would meet the read index) differs from "empty" (the indices are equal).
// Push and Pop never allocate, lock or wait; a push onto a full ring is dropped.
//
// The producer alone writes mWrite and the entries it publishes; the consumer alone writes mRead.
// Each side reads the other's index with acquire and publishes its own with release, so an entry
// is completely written before the consumer can see it, and completely read before the producer
// may overwrite it.
template <typename T> class IPlugQueue
{
public:
  explicit IPlugQueue(size_t slots) : mSlots(slots < 2 ? 2 : slots), mData(mSlots) {}
  IPlugQueue(const IPlugQueue&) = delete;
  IPlugQueue& operator=(const IPlugQueue&) = delete;

  // [any] The producer's thread only; false when the ring was full and the entry was dropped
  bool Push(const T& value)
  {
    const size_t write = mWrite.load(std::memory_order_relaxed);
    const size_t next = Next(write);
    if (next == mRead.load(std::memory_order_acquire))
      return false;
    mData[write] = value;
    mWrite.store(next, std::memory_order_release);
    return true;
  }

  // [any] The consumer's thread only; false when the ring was empty (value is then untouched)
  bool Pop(T& value)
  {
    const size_t read = mRead.load(std::memory_order_relaxed);
    if (read == mWrite.load(std::memory_order_acquire))
      return false;
    value = mData[read];
    mRead.store(Next(read), std::memory_order_release);
    return true;
  }

  // Entries waiting; exact on either side's own thread, a snapshot elsewhere.
  size_t ElementsAvailable() const
  {
    const size_t write = mWrite.load(std::memory_order_acquire);
    const size_t read = mRead.load(std::memory_order_acquire);
    return write >= read ? write - read : write + mSlots - read;
  }

  size_t Capacity() const { return mSlots - 1; }

private:
  size_t Next(size_t index) const { return index + 1 == mSlots ? 0 : index + 1; }

  const size_t mSlots;
  std::vector<T> mData;
  alignas(64) std::atomic<size_t> mWrite{0};
  alignas(64) std::atomic<size_t> mRead{0};
};
} // namespace iplug
