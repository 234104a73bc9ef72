/*
 * Reads resident memory from /proc/self/statm, whose second field counts pages, and tells whether
 * this build's resident figure can show leaks.
 */
#include "ResidentMemory.h"

#include <cstdio>
#include <unistd.h>

namespace orvane::test
{
long long ResidentBytes()
{
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f)
    return 0;
  long long size = 0, resident = 0;
  const int read = std::fscanf(f, "%lld %lld", &size, &resident);
  std::fclose(f);
  return read == 2 ? resident * ::sysconf(_SC_PAGESIZE) : 0;
}

bool ResidentMemoryShowsLeaks()
{
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return true;
#endif
}
} // namespace orvane::test
