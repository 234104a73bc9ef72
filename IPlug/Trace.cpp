/*
 * Keeps the trace file behind one lock. sState caches on/off so TraceEnabled can skip the lock,
 * DecideFromEnvironment settles it once from ORVANE_TRACE, and TraceToFile can reopen or close the
 * file at any time.
 */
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
  // Built on first use, so trace calls made during static initialisation still find it.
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
  // A null or empty path leaves tracing off.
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
  // Rechecked under the lock so racing first calls open the file once, and an earlier TraceToFile
  // takes precedence over the environment.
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
  // Formatted outside the lock; text beyond 1023 characters is truncated.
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

namespace iplug
{
int LocalUtcOffsetMinutes(const std::tm& local, const std::tm& utc)
{
  int minutes = (local.tm_hour * 60 + local.tm_min) - (utc.tm_hour * 60 + utc.tm_min);
  int days = 0;
  if (local.tm_year != utc.tm_year || local.tm_yday != utc.tm_yday)
  {
    days = local.tm_yday - utc.tm_yday;
    // At the turn of the year, local yday 0 against UTC yday 364 gives -364, which counts as +1
    // day.
    if (days >= 2)
      days = -1;
    else if (days < -1)
      days = 1;
  }
  // Local 01:30 on day 1 against UTC 23:00 on day 0: 90 - 1380 + 1440 = 150 minutes.
  return minutes + days * 1440;
}

void FormatTraceTimeStamp(std::time_t when, char* out, std::size_t outSize)
{
  std::tm local{}, utc{};
  localtime_r(&when, &local);
  gmtime_r(&when, &utc);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d %H:%M ", &local);
  const int offset = LocalUtcOffsetMinutes(local, utc);
  const int magnitude = offset < 0 ? -offset : offset;
  // An offset of -330 prints as "-0530".
  std::snprintf(out, outSize, "%s%c%02d%02d", date, offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}
} // namespace iplug
