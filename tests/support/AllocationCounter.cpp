/*
 * Counts heap allocations per thread by replacing the global allocation functions. On glibc builds
 * without sanitizers or ORVANE_NO_MALLOC_HOOKS it also replaces the C allocators. Each replacement
 * calls Note, then forwards to malloc, aligned_alloc or glibc's internal allocators. Note counts
 * only while at least one AllocationCounter is alive on the calling thread. Constructing a counter
 * resets that thread's tally, so nested counters share one count that restarts at the innermost
 * construction. The deallocation functions only free and are never counted.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// This is a depth, not a flag, so an inner counter's destructor leaves an outer counter still
// armed.
thread_local int tArmed = 0;
thread_local std::size_t tCount = 0;
} // namespace

namespace orvane::test
{
AllocationCounter::AllocationCounter()
{
  ++tArmed;
  tCount = 0;
}

AllocationCounter::~AllocationCounter() { --tArmed; }

std::size_t AllocationCounter::Count() const { return tCount; }

void AllocationCounter::Note()
{
  if (tArmed > 0)
    ++tCount;
}
} // namespace orvane::test

// Replaced global allocation functions: count, then forward to malloc.
void* operator new(std::size_t size)
{
  orvane::test::AllocationCounter::Note();
  // A zero-byte request must still return a unique non-null pointer, so it asks malloc for one
  // byte.
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  orvane::test::AllocationCounter::Note();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align)
{
  orvane::test::AllocationCounter::Note();
  std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc needs a size that is a multiple of the alignment. For example, size 40 with
  // alignment 32 becomes (40 + 31) / 32 * 32 = 64.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#if !defined(ORVANE_SANITIZED) && !defined(ORVANE_NO_MALLOC_HOOKS) && defined(__GLIBC__)
// C allocations too (FFTW, cairo, libpng allocate with malloc). Sanitizers own malloc,
// so these are left out there; operator new is still counted.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

// These call glibc's internal entry points rather than malloc itself, which would recurse back
// into this hook.
void* malloc(std::size_t size)
{
  orvane::test::AllocationCounter::Note();
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size)
{
  orvane::test::AllocationCounter::Note();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size)
{
  orvane::test::AllocationCounter::Note();
  return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t align, std::size_t size)
{
  orvane::test::AllocationCounter::Note();
  return __libc_memalign(align, size);
}
void* memalign(std::size_t align, std::size_t size)
{
  orvane::test::AllocationCounter::Note();
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size)
{
  orvane::test::AllocationCounter::Note();
  void* p = __libc_memalign(align, size);
  if (!p)
    return 12; // ENOMEM
  *out = p;
  return 0;
}
}
#endif
