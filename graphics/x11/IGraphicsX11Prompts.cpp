// The text entry, the popup menu and the clipboard of the X11 editor.
#include "graphics/x11/IGraphicsX11.h"

#include "IPlug/IGEditorDelegate.h"
#include "IPlug/IParam.h"
#include "graphics/x11/X11Clipboard.h"
#include "graphics/x11/X11PopupMenu.h"
#include "graphics/x11/X11TextField.h"

#include <X11/Xlib.h>

#include <cmath>

namespace igraphics
{

IGraphicsX11::XWindow IGraphicsX11::TextFieldWindow() const
{
  return mTextField ? mTextField->WindowId() : 0;
}

IGraphicsX11::XWindow IGraphicsX11::MenuWindow() const
{
  return mMenu ? mMenu->WindowId() : 0;
}

void IGraphicsX11::OpenNativeTextField(int paramIdx, const char* text, const IBounds& bounds, int length,
                                       const ITextStyle& style)
{
  // A second request while an entry is open is dropped, not answered.
  if (mTextField)
    return;
  if (!mWindow)
  {
    // Without a window, the request is answered at once as dismissed.
    DismissTextField();
    return;
  }
  const iplug::IGEditorDelegate* dlg = GetDelegate();
  // The parameter's type (-1 for an index out of range) goes to the field, which filters typed
  // characters by it.
  const int paramType = (paramIdx >= 0 && paramIdx < dlg->NParams()) ? dlg->GetParam(paramIdx)->Type() : -1;
  const float p = PixelScale();
  // Left and top are floored and right and bottom ceiled, so the field covers every pixel the
  // bounds touch: L 10.2 and R 30.1 at scale 1 give x 10 and w 31 - 10 = 21.
  const int x = static_cast<int>(std::floor(bounds.L * p)), y = static_cast<int>(std::floor(bounds.T * p));
  const int w = static_cast<int>(std::ceil(bounds.R * p)) - x, h = static_cast<int>(std::ceil(bounds.B * p)) - y;
  mTextField = std::make_unique<X11TextField>(mDisplay, mWindow, static_cast<Visual*>(mVisual), x, y, w, h, style, p,
                                              text ? text : "", paramType, length, mDoubleClickMs, *mClipboard);
}

IPopupMenu* IGraphicsX11::OpenNativeMenu(IPopupMenu& menu, const IBounds& bounds, bool /*isAsync*/)
{
  // Set to -1 first, so each early return answers "nothing chosen".
  menu.SetChosenItemIdx(-1);
  if (!mWindow || menu.NItems() == 0)
    return &menu;
  // One menu at a time: a menu still open goes without an answer (the context asks for this
  // one on behalf of its control now).
  mMenu.reset();
  const float p = PixelScale();
  int left = 0, top = 0, bottom = 0;
  ::Window child = 0;
  const int x = static_cast<int>(std::lround(bounds.L * p));
  // Both translations use the same x; the menu gets the top and bottom edges of bounds in root
  // coordinates.
  XTranslateCoordinates(mDisplay, mWindow, DefaultRootWindow(mDisplay), x, static_cast<int>(std::lround(bounds.T * p)),
                        &left, &top, &child);
  XTranslateCoordinates(mDisplay, mWindow, DefaultRootWindow(mDisplay), x, static_cast<int>(std::lround(bounds.B * p)),
                        &left, &bottom, &child);
  mOpenMenu = &menu;
  mMenu = std::make_unique<X11PopupMenu>(mDisplay, static_cast<Visual*>(mVisual), left, top, bottom, menu, p);
  // Returning null tells the context that the answer comes later through DeliverMenuChoice.
  return nullptr;
}

bool IGraphicsX11::HandlePromptEvent(XEvent& e)
{
  if (mTextField && e.xany.window == mTextField->WindowId())
    mTextField->HandleEvent(e);
  else if (mMenu && e.xany.window == mMenu->WindowId())
    mMenu->HandleEvent(e);
  else
    return false;
  // An entry or menu that the event ended is answered at once.
  ResolvePrompts();
  return true;
}

void IGraphicsX11::ResolvePrompts()
{
  if (mTextField && mTextField->State() != X11TextField::EState::kOpen)
  {
    const bool commit = mTextField->State() == X11TextField::EState::kCommit;
    // The text is copied before the field is destroyed. The field is reset before the context is
    // called, so a new entry opened from ApplyTextFieldResult is not refused as already open.
    const std::string text = mTextField->Text();
    mTextField.reset();
    if (commit)
      ApplyTextFieldResult(text.c_str());
    else
      DismissTextField();
  }
  if (mMenu && mMenu->State() != X11PopupMenu::EState::kOpen)
  {
    const int chosen = mMenu->Chosen();
    mMenu.reset();
    // mOpenMenu is cleared before delivery, so a menu opened from DeliverMenuChoice keeps its own
    // record.
    IPopupMenu* menu = mOpenMenu;
    mOpenMenu = nullptr;
    if (menu)
    {
      menu->SetChosenItemIdx(chosen);
      DeliverMenuChoice(menu);
    }
  }
}

bool IGraphicsX11::CancelPrompts()
{
  if (!mTextField && !mMenu)
    return false;
  // (An entry that Return or a lost focus ended already keeps its answer.)
  if (mTextField)
    mTextField->Cancel();
  if (mMenu)
    mMenu->Cancel();
  ResolvePrompts();
  return true;
}

bool IGraphicsX11::GetTextFromClipboard(std::string& str)
{
  str.clear();
  return mClipboard && mClipboard->ReadClipboard(str, kClipboardWaitMs);
}

bool IGraphicsX11::SetTextInClipboard(const char* str)
{
  return mClipboard && mClipboard->Copy(str ? str : "");
}

} // namespace igraphics
