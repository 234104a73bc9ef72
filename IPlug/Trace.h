#pragma once

#include <atomic>
#include <cstddef>
#include <ctime>

// Trace points for debugging inside a host. Tracing is off unless the environment variable
// ORVANE_TRACE names a file; lines are then appended to it as "<tag> <text>". When off, a
// trace point costs one relaxed atomic load: its arguments are neither evaluated nor formatted.
//
//   ORVANE_TRACE_POINT("iplug::IPluginBase::SerializeParams", "%d %s %f", i, name, value);

namespace iplug
{
namespace trace_detail
{
// -1 not yet decided, 0 off, 1 on.
extern std::atomic<int> sState;
int DecideFromEnvironment();
} // namespace trace_detail

// [any]
inline bool TraceEnabled()
{
  int state = trace_detail::sState.load(std::memory_order_relaxed);
  if (state < 0)
    state = trace_detail::DecideFromEnvironment();
  return state > 0;
}

// Formats one trace line and appends it to the trace file (serialised by a lock, so never
// call it from the audio thread). A line break is added when the text lacks one.
void TraceWrite(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Sends trace lines to the file at path (appending), or switches tracing off for nullptr.
// Overrides the environment; returns false when the file cannot be opened (tracing is then off).
bool TraceToFile(const char* path);

// Local time minus UTC in minutes, from the two broken-down forms of one instant. Dates that
// differ add or remove a day; a difference of two or more days (or less than minus one) is the
// turn of the year and counts as one day the other way.
int LocalUtcOffsetMinutes(const std::tm& local, const std::tm& utc);

// "%Y%m%d %H:%M " in local time followed by the offset from UTC as "+HHMM" or "-HHMM".
void FormatTraceTimeStamp(std::time_t when, char* out, std::size_t outSize);
} // namespace iplug

#define ORVANE_TRACE_POINT(tag, ...)                                                                                   \
  do                                                                                                                   \
  {                                                                                                                    \
    if (::iplug::TraceEnabled())                                                                                       \
      ::iplug::TraceWrite(tag, __VA_ARGS__);                                                                           \
  } while (false)
