/*
 * Keeps a text on the CLIPBOARD selection and reads text from whichever client owns a selection,
 * over the one connection given to Attach. Copy stores the text and claims ownership; from then on
 * OnSelectionRequest answers each client's request from that stored copy, until OnSelectionClear
 * drops it. Reading is either Request followed by ReadAnswer once the SelectionNotify comes
 * through the caller's event loop, or ReadClipboard, which does both and waits for the answer
 * itself. Attach must come first: before it and after Detach, Copy, OwnsClipboard, Request and
 * ReadAnswer return false and OnSelectionRequest does nothing.
 */
#include "graphics/x11/X11Clipboard.h"

#include "graphics/x11/TextEditBuffer.h"

#include <X11/Xatom.h>

#include <chrono>

#include <poll.h>

namespace igraphics
{

void X11Clipboard::Attach(Display* display, Window owner)
{
  mDisplay = display;
  mOwner = owner;
  mText.clear();
  // With only_if_exists False the server creates any of these atoms that does not exist yet.
  mClipboard = XInternAtom(display, "CLIPBOARD", False);
  mUTF8 = XInternAtom(display, "UTF8_STRING", False);
  mTextAtom = XInternAtom(display, "TEXT", False);
  mTargets = XInternAtom(display, "TARGETS", False);
  mProperty = XInternAtom(display, "ORVANE_SELECTION", False);
}

void X11Clipboard::Detach()
{
  mDisplay = nullptr;
  mOwner = 0;
  mText.clear();
}

bool X11Clipboard::Copy(const std::string& text)
{
  if (!mDisplay || !mOwner)
    return false;
  // The text is stored before ownership is requested, so it is in place for any request that
  // follows. It is cleared again if the server did not make this window the owner.
  mText = text;
  // XSetSelectionOwner reports no result, so ownership is checked afterwards by asking the server.
  XSetSelectionOwner(mDisplay, mClipboard, mOwner, CurrentTime);
  if (!OwnsClipboard())
  {
    mText.clear();
    return false;
  }
  return true;
}

bool X11Clipboard::OwnsClipboard() const
{
  return mDisplay && mOwner && XGetSelectionOwner(mDisplay, mClipboard) == mOwner;
}

void X11Clipboard::OnSelectionRequest(const XSelectionRequestEvent& r)
{
  if (!mDisplay)
    return;
  // A SelectionNotify goes back for every request. Leaving property None in it tells the requestor
  // that the conversion was refused.
  XEvent reply{};
  XSelectionEvent& s = reply.xselection;
  s.type = SelectionNotify;
  s.display = mDisplay;
  s.requestor = r.requestor;
  s.selection = r.selection;
  s.target = r.target;
  s.time = r.time;
  // (Clients from before ICCCM 2 name no property: the target is used.)
  const Atom property = r.property != None ? r.property : r.target;
  s.property = None;
  if (r.selection == mClipboard && r.owner == mOwner)
  {
    if (r.target == mTargets)
    {
      // Xlib takes format-32 property data as an array of long, whatever long's width, hence the
      // casts.
      const long targets[] = {static_cast<long>(mTargets), static_cast<long>(mUTF8), static_cast<long>(mTextAtom),
                              static_cast<long>(XA_STRING)};
      XChangeProperty(mDisplay, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(targets), 4);
      s.property = property;
    }
    else if (r.target == mUTF8 || r.target == mTextAtom || r.target == XA_STRING)
    {
      // STRING is answered in Latin-1. UTF8_STRING and TEXT both get the UTF-8 bytes, typed as
      // UTF8_STRING.
      const std::string bytes = r.target == XA_STRING ? TextEditBuffer::UTF8ToLatin1(mText) : mText;
      XChangeProperty(mDisplay, r.requestor, property, r.target == XA_STRING ? XA_STRING : mUTF8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
      s.property = property;
    }
  }
  XSendEvent(mDisplay, r.requestor, False, NoEventMask, &reply);
  XFlush(mDisplay);
}

void X11Clipboard::OnSelectionClear(const XSelectionClearEvent& clear)
{
  if (clear.selection == mClipboard)
    mText.clear();
}

bool X11Clipboard::Request(Atom selection, Window requestor)
{
  if (!mDisplay || XGetSelectionOwner(mDisplay, selection) == None)
    return false;
  // Deleting the property first keeps an answer left from an earlier request from being read as
  // this one.
  XDeleteProperty(mDisplay, requestor, mProperty);
  XConvertSelection(mDisplay, selection, mUTF8, mProperty, requestor, CurrentTime);
  XFlush(mDisplay);
  return true;
}

bool X11Clipboard::ReadAnswer(const XSelectionEvent& answer, std::string& text)
{
  text.clear();
  if (!mDisplay || answer.property == None)
    return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is in four-byte units, so at most 4 MiB are read; True deletes the property once it
  // has been read.
  const bool read = XGetWindowProperty(mDisplay, answer.requestor, answer.property, 0, 1 << 20, True, AnyPropertyType,
                                       &type, &format, &count, &after, &data) == Success;
  // Only 8-bit text types are taken. Any other type, INCR among them, leaves text empty and
  // returns false.
  if (read && data && format == 8 && (type == mUTF8 || type == XA_STRING || type == mTextAtom))
  {
    const std::string bytes(reinterpret_cast<const char*>(data), count);
    text = type == XA_STRING ? TextEditBuffer::Latin1ToUTF8(bytes) : bytes;
  }
  if (data)
    XFree(data);
  return !text.empty();
}

bool X11Clipboard::ReadClipboard(std::string& text, int timeoutMs)
{
  text.clear();
  // While this window owns CLIPBOARD, the server would send the conversion request back to this
  // same window, and this loop does not answer it; the stored copy is used instead.
  if (OwnsClipboard())
  {
    text = mText;
    return !text.empty();
  }
  if (!Request(mClipboard, mOwner))
    return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;)
  {
    XEvent e;
    // Only SelectionNotify events for the owner window are taken from the queue; all others stay
    // for the caller's loop. A notification for a different selection ends the wait with false.
    if (XCheckTypedWindowEvent(mDisplay, mOwner, SelectionNotify, &e))
      return e.xselection.selection == mClipboard && ReadAnswer(e.xselection, text);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0)
      return false;
    // Blocks until the connection has data or the remaining time runs out; the loop then checks
    // the queue and the deadline again.
    pollfd fd{ConnectionNumber(mDisplay), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
    // Reads what arrived into the queue.
    XEventsQueued(mDisplay, QueuedAfterReading);
  }
}

} // namespace igraphics
