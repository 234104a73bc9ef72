/*
 * Counts and drops X errors on registered connections. It does this through one process-wide
 * handler, installed while at least one connection is registered, and passes errors on other
 * connections to the handler that was there before it.
 */
#include "graphics/x11/X11ErrorTrap.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace igraphics
{
namespace
{
std::mutex sLock;
std::vector<std::pair<Display*, int>> sDisplays; // connection, errors dropped
XErrorHandler sPrevious = nullptr;

int Trap(Display* display, XErrorEvent* error)
{
  XErrorHandler previous = nullptr;
  {
    std::lock_guard lock(sLock);
    for (auto& [d, count] : sDisplays)
      if (d == display)
      {
        // The error is counted and ignored; Xlib does not use the handler's return value.
        ++count;
        return 0;
      }
    previous = sPrevious;
  }
  // Called outside the lock, so the lock is not held while another handler runs.
  return previous ? previous(display, error) : 0;
}
} // namespace

void X11ErrorTrap::Register(Display* display)
{
  std::lock_guard lock(sLock);
  if (sDisplays.empty())
  {
    XErrorHandler before = XSetErrorHandler(&Trap);
    // Keeps Trap from being stored as its own previous handler, which would make unregistered
    // connections loop forever.
    if (before != &Trap)
      sPrevious = before;
  }
  sDisplays.emplace_back(display, 0);
}

void X11ErrorTrap::Unregister(Display* display)
{
  std::lock_guard lock(sLock);
  std::erase_if(sDisplays, [display](const auto& d) { return d.first == display; });
  if (!sDisplays.empty())
    return;
  XErrorHandler current = XSetErrorHandler(sPrevious);
  if (current != &Trap)
    XSetErrorHandler(current); // someone installed theirs after ours: keep it
}

int X11ErrorTrap::ErrorCount(Display* display)
{
  std::lock_guard lock(sLock);
  for (const auto& [d, count] : sDisplays)
    if (d == display)
      return count;
  return 0;
}

} // namespace igraphics
