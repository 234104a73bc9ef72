/*
 * Hosts the Cairo-drawn editor in an X11 window: each open makes a fresh display connection,
 * checks that the default visual takes 0xAARRGGBB pixels as they are, creates the window
 * (top-level or inside a host window) and wraps the pixel buffer in an XImage. The host drives
 * everything through Idle, which drains events, ends presses whose release was lost, runs the
 * timer tick and copies dirty regions and exposed areas to the window. Screen scale and
 * double-click time come from the root window's resource text and are read again when it changes.
 * Resizes this layer asks for are queued so the server's echoes are told apart from resizes by the
 * host.
 */
#include "graphics/x11/IGraphicsX11.h"

#include "IPlug/IGEditorDelegate.h"
#include "graphics/GraphicsBridge.h"
#include "graphics/x11/X11Clipboard.h"
#include "graphics/x11/X11ErrorTrap.h"
#include "graphics/x11/X11PopupMenu.h"
#include "graphics/x11/X11TextField.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace igraphics
{

IGraphicsX11::IGraphicsX11(iplug::IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphicsCairo(dlg, w, h, fps, scale), mClipboard(std::make_unique<X11Clipboard>())
{
  InstallGraphicsBridge();
}

IGraphicsX11::~IGraphicsX11()
{
  CloseEditorWindow();
  DropAllControls();
}

// --- resources --------------------------------------------------------------------------------

std::string IGraphicsX11::ResourceValue(const char* resources, const char* name)
{
  // Null or empty arguments find nothing.
  if (!resources || !name || !*name)
    return {};
  const std::size_t n = std::strlen(name);
  for (const char* line = resources; *line;)
  {
    const char* end = std::strchr(line, '\n');
    if (!end)
      end = line + std::strlen(line);
    // A line matches only when it starts with the name followed directly by a colon, so "Xft.dpi:"
    // matches "Xft.dpi" but "Xft.dpiX:" does not.
    if (static_cast<std::size_t>(end - line) > n && !std::strncmp(line, name, n) && line[n] == ':')
    {
      const char* v = line + n + 1;
      // Leading spaces and tabs and trailing spaces, tabs and carriage returns are trimmed:
      // "Xft.dpi:\t144\r" gives "144".
      while (v < end && (*v == ' ' || *v == '\t'))
        ++v;
      const char* e = end;
      while (e > v && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r'))
        --e;
      return std::string(v, e);
    }
    // The last line need not end in a newline; then end is the terminator and the loop stops.
    line = *end ? end + 1 : end;
  }
  return {};
}

float IGraphicsX11::ScaleForDpi(double dpi)
{
  // Zero, negative, NaN and infinite values all fall back to scale 1.
  if (!(dpi > 0.0) || !std::isfinite(dpi))
    return 1.f;
  // Scales are whole numbers from the ratio to 96: 144 dpi gives 1.5, rounded to 2; 120 gives
  // 1.25, rounded to 1; 72 gives 0.75, rounded to 1.
  return std::max(1.f, static_cast<float>(std::round(dpi / 96.0)));
}

namespace
{
// The root window's RESOURCE_MANAGER text as it is now (XResourceManagerString keeps the text
// the connection started with).
std::string ReadResources(Display* display, Atom resourceManager)
{
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  // The length is counted in 32-bit units; text of any type or format other than 8-bit STRING is
  // ignored.
  if (XGetWindowProperty(display, DefaultRootWindow(display), resourceManager, 0, 1 << 20, False, XA_STRING, &type,
                         &format, &count, &after, &data) == Success &&
      data)
  {
    if (type == XA_STRING && format == 8)
      text.assign(reinterpret_cast<const char*>(data), count);
    // Xlib allocated the data, so it is freed here whatever its type.
    XFree(data);
  }
  return text;
}
} // namespace

float IGraphicsX11::ReadScreenScale()
{
  if (!mDisplay)
    return 1.f;
  const std::string dpi = ResourceValue(ReadResources(mDisplay, mResourceManager).c_str(), "Xft.dpi");
  // Unparsable text gives 0 from strtod and thus scale 1.
  return ScaleForDpi(dpi.empty() ? 0.0 : std::strtod(dpi.c_str(), nullptr));
}

int IGraphicsX11::DoubleClickMs()
{
  if (!mDisplay)
    return kDefaultDoubleClickMs;
  const std::string text = ReadResources(mDisplay, mResourceManager);
  // Both spellings of the resource are tried in order; the first giving a value between 1 and 4999
  // ms is used.
  for (const char* name : {"*multiClickTime", "*.multiClickTime"})
  {
    const std::string v = ResourceValue(text.c_str(), name);
    const int ms = v.empty() ? 0 : std::atoi(v.c_str());
    if (ms > 0 && ms < 5000)
      return ms;
  }
  return kDefaultDoubleClickMs;
}

// --- connection and window --------------------------------------------------------------------

bool IGraphicsX11::Connect()
{
  mDisplay = XOpenDisplay(mDisplayName.empty() ? nullptr : mDisplayName.c_str());
  if (!mDisplay)
  {
    // With no explicit name XOpenDisplay used DISPLAY, so that is what the message names.
    const char* name = mDisplayName.empty() ? std::getenv("DISPLAY") : mDisplayName.c_str();
    mError = std::string("cannot open the X display \"") + (name ? name : "") + "\"";
    return false;
  }
  // The error trap is registered at once so errors from every later request on this connection are
  // counted.
  X11ErrorTrap::Register(mDisplay);
  const int screen = DefaultScreen(mDisplay);
  Visual* visual = DefaultVisual(mDisplay, screen);
  mVisual = visual;
  mDepth = DefaultDepth(mDisplay, screen);
  // The pixel buffer's pixels are 0xAARRGGBB words: the visual must take them as they are.
  if (visual->c_class != TrueColor || (mDepth != 24 && mDepth != 32) || visual->red_mask != 0xff0000 ||
      visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
  {
    mError = "the X display has no 24-bit true-colour visual";
    // Disconnect unregisters the trap and closes the connection just opened.
    Disconnect();
    return false;
  }
  mResourceManager = XInternAtom(mDisplay, "RESOURCE_MANAGER", False);
  mDeleteWindow = XInternAtom(mDisplay, "WM_DELETE_WINDOW", False);
  return true;
}

void IGraphicsX11::Disconnect()
{
  if (!mDisplay)
    return;
  // XSync first makes the server answer every pending request, so its errors still reach the trap
  // before it is unregistered.
  XSync(mDisplay, False);
  X11ErrorTrap::Unregister(mDisplay);
  XCloseDisplay(mDisplay);
  mDisplay = nullptr;
  mVisual = nullptr;
}

void* IGraphicsX11::OpenWindow(void* parent)
{
  // The host's parent window id travels as a pointer-sized integer; zero asks for a top-level
  // window.
  const XWindow w = OpenEditorWindow(static_cast<XWindow>(reinterpret_cast<std::uintptr_t>(parent)));
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(w));
}

IGraphicsX11::XWindow IGraphicsX11::OpenEditorWindow(XWindow parent)
{
  // Any earlier window and connection are closed first, so each open starts from a fresh
  // connection.
  CloseEditorWindow();
  mError.clear();
  if (!Connect())
    return 0;
  mTopLevel = parent == 0;
  mParent = mTopLevel ? DefaultRootWindow(mDisplay) : parent;
  const float s = ReadScreenScale();
  mDoubleClickMs = DoubleClickMs();
  // The window is sized in device pixels: a 400 by 300 editor at scale 2 gives 800 by 600, never
  // below 1 by 1.
  const int w = std::max(1, static_cast<int>(s * static_cast<float>(WindowWidth())));
  const int h = std::max(1, static_cast<int>(s * static_cast<float>(WindowHeight())));

  XSetWindowAttributes a{};
  a.colormap = DefaultColormap(mDisplay, DefaultScreen(mDisplay));
  a.border_pixel = 0;
  a.background_pixmap = None; // the server never clears it: no flash before a copy
  a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                 LeaveWindowMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask;
  mWindow =
      XCreateWindow(mDisplay, mParent, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, mDepth, InputOutput,
                    static_cast<Visual*>(mVisual), CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &a);
  // XSync forces the creation through so a bad parent shows up as a trapped error here rather than
  // later.
  XSync(mDisplay, False);
  if (!mWindow || X11ErrorTrap::ErrorCount(mDisplay) > 0)
  {
    mError = "cannot make the editor window (is the parent window valid?)";
    mWindow = 0;
    Disconnect();
    return 0;
  }
  mWindowW = w;
  mWindowH = h;
  mRequestedSizes.clear();
  if (mTopLevel)
  {
    XStoreName(mDisplay, mWindow, "Orvane");
    // Only a top-level window asks the window manager for WM_DELETE_WINDOW, so its close button
    // sends a client message instead of ending the connection.
    XSetWMProtocols(mDisplay, mWindow, &mDeleteWindow, 1);
  }
  // The root's resources change when the desktop's DPI does.
  XSelectInput(mDisplay, DefaultRootWindow(mDisplay), PropertyChangeMask);
  mGC = XCreateGC(mDisplay, mWindow, 0, nullptr);
  mClipboard->Attach(mDisplay, mWindow);

  // Surface, scale, control layout and the full dirty mark are all set up before the window is
  // mapped.
  RebuildSurface();
  StoreMonitorScale(s);
  GetDelegate()->ArrangeEditor(this);
  MarkAllDirty();
  XMapWindow(mDisplay, mWindow);
  XFlush(mDisplay);
  // The tick grid starts at the open.
  mLastTick = std::chrono::steady_clock::now();
  GetDelegate()->OnEditorOpened();
  return mWindow;
}

void IGraphicsX11::CloseEditorWindow()
{
  if (!mDisplay)
    return;
  // A press in progress is ended before the controls it targets are dropped.
  EndPress();
  // (After the server destroyed the window, requests on the field inside it fail quietly.)
  CancelPrompts();
  mClipboard->Detach();
  DropAllControls();
  ReleaseOwnedCursors();
  if (mImage)
  {
    mImage->data = nullptr; // the pixel buffer's, not the image's
    XDestroyImage(mImage);
    mImage = nullptr;
  }
  if (mGC)
    XFreeGC(mDisplay, mGC);
  mGC = nullptr;
  if (mWindow)
    XDestroyWindow(mDisplay, mWindow);
  mWindow = 0;
  mParent = 0;
  mMapped = false;
  mCursorLock = false;
  // An empty expose rectangle, right not beyond left, means nothing is waiting to be copied.
  mExposeL = mExposeT = mExposeR = mExposeB = 0;
  // The connection opened for this window closes with it, so the next open connects anew.
  Disconnect();
}

void IGraphicsX11::OnWindowDestroyed()
{
  // The server has no window any more: nothing may be asked of it, so the window is forgotten
  // before the usual close (which then frees only what is the layer's own).
  mWindow = 0;
  CloseEditorWindow();
}

bool IGraphicsX11::ButtonStillDown() const
{
  ::Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(mDisplay, mWindow, &root, &child, &rx, &ry, &wx, &wy, &mask);
  // Any button other than 1 or 2 is checked against button 3's mask.
  const unsigned held = mPressedButton == Button1 ? Button1Mask : mPressedButton == Button2 ? Button2Mask : Button3Mask;
  return (mask & held) != 0;
}

int IGraphicsX11::ConnectionFd() const
{
  // -1 when no display is open.
  return mDisplay ? ConnectionNumber(mDisplay) : -1;
}

// --- sizing -------------------------------------------------------------------------------------

void IGraphicsX11::ResizeHostWindow(bool /*parentAlreadyResized*/)
{
  if (!mWindow)
    return;
  const int w = std::max(1, static_cast<int>(static_cast<float>(WindowWidth()) * ScreenScale()));
  const int h = std::max(1, static_cast<int>(static_cast<float>(WindowHeight()) * ScreenScale()));
  // A size already last in the queue, or the current size with nothing queued, is not requested
  // again.
  const bool pending = !mRequestedSizes.empty() && mRequestedSizes.back() == std::make_pair(w, h);
  if (pending || (mRequestedSizes.empty() && w == mWindowW && h == mWindowH))
    return;
  mRequestedSizes.emplace_back(w, h);
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XFlush(mDisplay);
}

void IGraphicsX11::OnConfigure(int w, int h)
{
  mWindowW = w;
  mWindowH = h;
  // An echo of a requested size consumes that request and every older one: with (400,300) and
  // (800,600) queued, an 800 by 600 event clears both.
  const auto mine = std::find(mRequestedSizes.begin(), mRequestedSizes.end(), std::make_pair(w, h));
  if (mine != mRequestedSizes.end())
  {
    mRequestedSizes.erase(mRequestedSizes.begin(), mine + 1);
    return;
  }
  // A size this layer did not ask for counts as a host resize only once no request of its own is
  // outstanding.
  if (mRequestedSizes.empty())
    OnHostResized(w, h);
}

void IGraphicsX11::OnHostResized(int w, int h)
{
  // Resizes arriving while a resize is already under way, or with no area, are ignored.
  if (ResizingInProgress() || w <= 0 || h <= 0)
    return;
  const float s = ScreenScale();
  // The zoom is the smaller of the two ratios, so the editor fits: a 400 by 300 editor at scale 2
  // in a 1200 by 600 window gets min(1.5, 1.0) = 1.
  const float zoom = std::min(static_cast<float>(w) / (s * static_cast<float>(Width())),
                              static_cast<float>(h) / (s * static_cast<float>(Height())));
  // As the corner handle zooms (the pictures are loaded again for the new pixel scale), except
  // that the host's window already has its size.
  SetResizingInProgress(true);
  ResizeEditor(Width(), Height(), zoom, false);
  FinishDragResize();
}

// --- ticking and painting ---------------------------------------------------------------------

bool IGraphicsX11::Idle()
{
  HandlePendingEvents();
  // Only checked while this layer thinks a button is down.
  if (mPressedButton != 0 && mWindow && !ButtonStillDown())
  {
    // The release went elsewhere (the server ended the grab when the window was hidden, or the
    // host took the pointer). Once every event up to now is in, a press still open ends here.
    XSync(mDisplay, False);
    HandlePendingEvents();
    EndPress();
  }
  // Handling events can destroy the window, after which Idle reports false to the host.
  if (!mWindow)
    return false;
  const auto now = std::chrono::steady_clock::now();
  const auto period = std::chrono::milliseconds(kTickMs);
  if (now - mLastTick >= period)
  {
    // Ticks keep their 20 ms grid; a call late by more than a period ticks once and starts anew.
    mLastTick = now - mLastTick < 2 * period ? mLastTick + period : now;
    ++mTicks;
    if (mEditorTick)
      mEditorTick();
  }
  // The editor's tick may close the window too.
  if (!mWindow)
    return false;
  PaintDirty();
  return mWindow != 0;
}

void IGraphicsX11::HandlePendingEvents()
{
  while (mDisplay && XPending(mDisplay) > 0)
  {
    XEvent e;
    XNextEvent(mDisplay, &e);
    // Events for the editor window go to HandleEvent; anything else is offered to the open prompts
    // first.
    if (mWindow && e.xany.window == mWindow)
      HandleEvent(e);
    else if (!HandlePromptEvent(e) && e.type == PropertyNotify && e.xproperty.atom == mResourceManager &&
             mPressedButton == 0)
    {
      // Reread only while no button is held, and stored only when the scale actually changed.
      const float s = ReadScreenScale();
      if (s != ScreenScale())
        StoreMonitorScale(s);
    }
  }
}

bool IGraphicsX11::EnsureImage()
{
  const CairoPixelBuffer& buffer = PixelBuffer();
  if (!mDisplay || !buffer.Pixels())
    return false;
  auto* pixels = reinterpret_cast<char*>(const_cast<std::uint8_t*>(buffer.Pixels()));
  // The image is reused while it still wraps the same pixel memory at the same size; otherwise it
  // is rebuilt around the current buffer.
  if (mImage && mImage->data == pixels && mImage->width == buffer.Width() && mImage->height == buffer.Height())
    return true;
  if (mImage)
  {
    // The data pointer is detached first because XDestroyImage frees the data it points to.
    mImage->data = nullptr;
    XDestroyImage(mImage);
  }
  // Rows use the buffer's own stride at 32 bits per pixel, so wrapping copies no pixels.
  mImage = XCreateImage(mDisplay, static_cast<Visual*>(mVisual), static_cast<unsigned>(mDepth), ZPixmap, 0, pixels,
                        static_cast<unsigned>(buffer.Width()), static_cast<unsigned>(buffer.Height()), 32,
                        buffer.RowBytes());
  if (!mImage)
    return false;
  // Blue, green, red, alpha bytes: 0xAARRGGBB words in little-endian order, whatever the server's.
  mImage->byte_order = LSBFirst;
  mImage->bitmap_bit_order = LSBFirst;
  return true;
}

void IGraphicsX11::Present(int x, int y, int w, int h)
{
  const CairoPixelBuffer& buffer = PixelBuffer();
  const int l = std::max(x, 0), t = std::max(y, 0);
  // The rectangle is clipped to the buffer: x -5 with width 20 copies columns 0 to 14.
  const int r = std::min(x + w, buffer.Width()), b = std::min(y + h, buffer.Height());
  if (r <= l || b <= t || !mWindow || !EnsureImage())
    return;
  XPutImage(mDisplay, mWindow, mGC, mImage, l, t, l, t, static_cast<unsigned>(r - l), static_cast<unsigned>(b - t));
  // Counts device pixels copied.
  mPixelsCopied += static_cast<std::uint64_t>(r - l) * static_cast<std::uint64_t>(b - t);
}

bool IGraphicsX11::PaintDirty()
{
  if (!mWindow)
    return false;
  bool copied = false;
  IBoundsList rects;
  if (CollectDirtyRegions(rects))
  {
    // Controls are marked clean before painting, so anything dirtied during the paint waits for
    // the next call.
    MarkAllClean();
    PaintRegions(rects);
    const float p = PixelScale();
    for (const IBounds& r : rects)
    {
      // Bounds in editor units are scaled to device pixels and rounded outward: L 10.3 and R 20.2
      // at scale 2 give columns 20 to 41.
      const int l = static_cast<int>(std::floor(r.L * p)), t = static_cast<int>(std::floor(r.T * p));
      Present(l, t, static_cast<int>(std::ceil(r.R * p)) - l, static_cast<int>(std::ceil(r.B * p)) - t);
    }
    copied = true;
  }
  // Exposed areas are copied from the buffer as it stands, without repainting controls.
  if (mExposeR > mExposeL && mExposeB > mExposeT)
  {
    Present(mExposeL, mExposeT, mExposeR - mExposeL, mExposeB - mExposeT);
    mExposeL = mExposeT = mExposeR = mExposeB = 0;
    copied = true;
  }
  if (copied)
    XFlush(mDisplay);
  return copied;
}

// --- events -------------------------------------------------------------------------------------

void IGraphicsX11::HandleEvent(XEvent& e)
{
  switch (e.type)
  {
  case Expose:
  {
    const XExposeEvent& x = e.xexpose;
    // An empty rectangle takes the event's area; otherwise the two are joined into their bounding
    // box, so overlapping exposes are copied once.
    if (mExposeR <= mExposeL || mExposeB <= mExposeT)
    {
      mExposeL = x.x;
      mExposeT = x.y;
      mExposeR = x.x + x.width;
      mExposeB = x.y + x.height;
    }
    else
    {
      mExposeL = std::min(mExposeL, x.x);
      mExposeT = std::min(mExposeT, x.y);
      mExposeR = std::max(mExposeR, x.x + x.width);
      mExposeB = std::max(mExposeB, x.y + x.height);
    }
    break;
  }
  case ButtonPress:
    OnButtonPress(e);
    break;
  case ButtonRelease:
    OnButtonRelease(e);
    break;
  case MotionNotify:
    // Only the newest position counts: the movement between is the same sum.
    while (XCheckTypedWindowEvent(mDisplay, mWindow, MotionNotify, &e))
    {
    }
    OnMotion(e);
    break;
  case LeaveNotify:
    OnLeave(e);
    break;
  case KeyPress:
  case KeyRelease:
    OnKey(e, e.type == KeyPress);
    break;
  case ConfigureNotify:
    OnConfigure(e.xconfigure.width, e.xconfigure.height);
    break;
  case MapNotify:
    mMapped = true;
    break;
  case UnmapNotify:
    mMapped = false;
    // A hidden window gets no release, so any press ends here.
    EndPress();
    break;
  case DestroyNotify:
    // Only this window's own destruction is handled.
    if (e.xdestroywindow.window == mWindow)
      OnWindowDestroyed();
    break;
  case SelectionRequest:
    mClipboard->OnSelectionRequest(e.xselectionrequest);
    break;
  case SelectionClear:
    mClipboard->OnSelectionClear(e.xselectionclear);
    break;
  case ClientMessage:
    // Only a top-level window takes the close request, and it only sets a flag; the window is not
    // closed here.
    if (mTopLevel && static_cast<Atom>(e.xclient.data.l[0]) == mDeleteWindow)
      mCloseRequested = true;
    break;
  default:
    break;
  }
}

} // namespace igraphics
