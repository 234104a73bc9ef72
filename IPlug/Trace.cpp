#include "IPlug/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace iplug
{
namespace
{
std::mutex& TraceLock()
{
  static std::mutex sLock;
  return sLock;
}

// Guarded by TraceLock().
FILE* sFile = nullptr;

// Call with the lock held.
bool OpenLocked(const char* path)
{
  if (sFile)
  {
    std::fclose(sFile);
    sFile = nullptr;
  }
  if (path && *path)
    sFile = std::fopen(path, "a");
  trace_detail::sState.store(sFile ? 1 : 0, std::memory_order_relaxed);
  return sFile != nullptr;
}
} // namespace

namespace trace_detail
{
std::atomic<int> sState{-1};

int DecideFromEnvironment()
{
  std::lock_guard<std::mutex> lock(TraceLock());
  int state = sState.load(std::memory_order_relaxed);
  if (state < 0)
  {
    OpenLocked(std::getenv("ORVANE_TRACE"));
    state = sState.load(std::memory_order_relaxed);
  }
  return state;
}
} // namespace trace_detail

void TraceWrite(const char* tag, const char* format, ...)
{
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);

  std::lock_guard<std::mutex> lock(TraceLock());
  if (!sFile)
    return;
  const size_t n = std::strlen(text);
  std::fprintf(sFile, "%s %s%s", tag, text, (n > 0 && text[n - 1] == '\n') ? "" : "\n");
  std::fflush(sFile);
}

bool TraceToFile(const char* path)
{
  std::lock_guard<std::mutex> lock(TraceLock());
  return OpenLocked(path);
}
} // namespace iplug
