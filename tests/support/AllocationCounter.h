#pragma once

#include <atomic>
#include <cstddef>

namespace orvane::test
{
// Counts heap allocations made by the calling thread while a scope is armed. Every
// test program links the replaced global operator new/delete (and, outside sanitizer
// builds, malloc/calloc/realloc), so code that allocates through either route is seen.
class AllocationCounter
{
public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations made by this thread since construction.
  std::size_t Count() const;

  // Called by the hooks; true while some counter is armed on this thread.
  static void Note();
};
} // namespace orvane::test
