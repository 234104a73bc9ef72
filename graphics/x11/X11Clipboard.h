#pragma once

#include <X11/Xlib.h>

#include <string>

namespace igraphics
{

// Text on the X selections for one connection. Copying makes the owner window the CLIPBOARD's
// owner with a copy of the text; the server then forwards every other client's request, which is
// answered from that copy (as UTF8_STRING, TEXT or STRING, and the list of TARGETS) until another
// client takes the selection. Reading asks the owner to convert the selection onto a property of a
// window of ours; the owner may be any client, so the answer arrives later as a SelectionNotify.
// Texts longer than one request (incremental transfers) are not offered nor taken.
class X11Clipboard
{
public:
  // [ui] Interns the atoms on display; owner is the window that owns what is copied.
  void Attach(Display* display, Window owner);
  // [ui] Forgets the connection (and the text: the owner window goes with it).
  void Detach();

  // [ui] Makes the owner window own CLIPBOARD with text; false when the server refused it.
  bool Copy(const std::string& text);
  // Whether the owner window owns CLIPBOARD (asks the server).
  bool OwnsClipboard() const;
  const std::string& CopiedText() const { return mText; }

  // [ui] A request for the selection we own: answered (or refused with property None).
  void OnSelectionRequest(const XSelectionRequestEvent& request);
  // [ui] Another client took the selection: the copy is dropped.
  void OnSelectionClear(const XSelectionClearEvent& clear);

  // [ui] Asks selection's owner for its text onto a property of requestor; false when it has no
  // owner (nothing will come).
  bool Request(Atom selection, Window requestor);
  // [ui] The text of an answer to Request (false, text empty, when the owner refused).
  bool ReadAnswer(const XSelectionEvent& answer, std::string& text);
  // [ui] Reads CLIPBOARD now: our own copy without the server, else waits up to timeoutMs for
  // the owner's answer (an owner on this thread cannot answer and times out). Other events stay
  // queued. False (text empty) when there is nothing.
  bool ReadClipboard(std::string& text, int timeoutMs);

  Atom ClipboardAtom() const { return mClipboard; }

private:
  Display* mDisplay = nullptr;
  Window mOwner = 0;
  std::string mText;
  Atom mClipboard = 0, mUTF8 = 0, mTextAtom = 0, mTargets = 0, mProperty = 0;
};

} // namespace igraphics
