#pragma once

#include <X11/Xlib.h>

namespace igraphics
{

// Xlib's default error handler ends the process. A plug-in's window lives inside a host that may
// destroy the parent window before the plug-in closes its own; a request on it must then fail
// quietly instead of ending the host. While a connection is registered here, errors on it are
// counted and dropped; errors on any other connection (the host's) go to the handler that was
// installed before. Xlib's handler is process-wide: registration is locked.
class X11ErrorTrap
{
public:
  // [ui] Starts trapping the connection's errors (installs the handler for the first one).
  static void Register(Display* display);
  // [ui] Stops; the previous handler returns when the last connection goes (unless another
  // handler was installed since, which is then left alone).
  static void Unregister(Display* display);
  // [any] Errors dropped on the connection since it was registered.
  static int ErrorCount(Display* display);
};

} // namespace igraphics
