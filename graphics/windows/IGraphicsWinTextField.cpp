// The native text field of the Windows editor: an EDIT child window that prompts for a
// parameter's value. Its answer is taken on the next frame tick (IGraphicsWin::OnFrameTick).
#include "graphics/windows/IGraphicsWin.h"

#include "IPlug/IGEditorDelegate.h"
#include "IPlug/IParam.h"
#include "graphics/TextEntryFilter.h"
#include "graphics/windows/WinFont.h"
#include "graphics/windows/WinUTF.h"

#include <mutex>

namespace igraphics
{

namespace
{
// User data of the field: tells our subclassed EDIT apart.
constexpr LONG_PTR kTextFieldMarker = 0xDEADF00B;
constexpr int kTextFieldID = 99;
} // namespace

void IGraphicsWin::OpenNativeTextField(int paramIdx, const char* text, const IBounds& bounds, int length,
                                       const ITextStyle& style)
{
  if (mTextField || !mWnd)
    return;
  const float p = PixelScale();
  DWORD align = ES_CENTER;
  if (style.mAlign == kAlignNear)
    align = ES_LEFT;
  else if (style.mAlign == kAlignFar)
    align = ES_RIGHT;
  const float x = p * bounds.L, y = p * bounds.T;
  const float width = p * bounds.R - x + 1.f, height = p * bounds.B - y + 1.f;
  mTextField =
      CreateWindowExW(0, L"EDIT", ToWide(text ? text : "").data(),
                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ES_AUTOHSCROLL | ES_MULTILINE | align,
                      static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height), mWnd,
                      reinterpret_cast<HMENU>(kTextFieldID), Instance(), nullptr);
  if (!mTextField)
    return;

  {
    // The cached copy of the style's font, at the field's pixel size; the GUI font without one.
    auto& cache = WinFont::FontHandleCache();
    std::lock_guard lock(cache.Mutex());
    LOGFONTW lf{};
    const FontGDIHandle* cached = cache.Find(style.mFont, 1.0);
    if (!cached || !GetObjectW(static_cast<HFONT>(cached->Get()), sizeof(lf), &lf))
      GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfHeight = static_cast<LONG>(p * style.mSize);
    mEditFont = CreateFontIndirectW(&lf);
  }

  const iplug::IGEditorDelegate* dlg = GetDelegate();
  mEditParam = (paramIdx >= 0 && paramIdx < dlg->NParams()) ? dlg->GetParam(paramIdx) : nullptr;
  mEditStyle = style;
  mEditRECT = bounds;

  SendMessageW(mTextField, EM_LIMITTEXT, static_cast<WPARAM>(length > 0 ? length : 0), 0);
  SendMessageW(mTextField, WM_SETFONT, reinterpret_cast<WPARAM>(mEditFont), 0);
  SendMessageW(mTextField, EM_SETSEL, 0, -1);
  if (style.mVAlign == kVAlignMiddle)
  {
    RECT r{0, static_cast<LONG>((height - p * style.mSize) / 2.f), static_cast<LONG>(width) + 1,
           static_cast<LONG>(height) + 1};
    SendMessageW(mTextField, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
  }
  // Subclassed before it takes the focus, so that the field procedure sees the focus arrive
  // (state 1) and a click on the editor meanwhile cancels.
  mDefEditProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(mTextField, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&IGraphicsWin::TextFieldProc)));
  SetWindowLongPtrW(mTextField, GWLP_USERDATA, kTextFieldMarker);
  SetFocus(mTextField);
}

void IGraphicsWin::CloseTextField()
{
  if (mTextField)
  {
    SetWindowLongPtrW(mTextField, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mDefEditProc));
    DestroyWindow(mTextField);
    mTextField = nullptr;
  }
  mDefEditProc = nullptr;
  if (mEditFont)
  {
    DeleteObject(mEditFont);
    mEditFont = nullptr;
  }
  mEditParam = nullptr;
  mTextEntryState = 0;
}

LRESULT CALLBACK IGraphicsWin::TextFieldProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  auto* self = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrW(GetParent(hWnd), GWLP_USERDATA));
  if (!self || hWnd != self->mTextField || !self->mDefEditProc)
    return DefWindowProcW(hWnd, msg, wParam, lParam);
  self->HideTooltip();
  switch (msg)
  {
  case WM_SETFOCUS:
    self->mTextEntryState = 1;
    break;
  case WM_KILLFOCUS:
    self->mTextEntryState = 4;
    break;
  case WM_GETDLGCODE:
  {
    LRESULT code = CallWindowProcW(self->mDefEditProc, hWnd, msg, wParam, lParam);
    const auto* m = reinterpret_cast<const MSG*>(lParam);
    if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN)
      code |= DLGC_WANTALLKEYS;
    return code;
  }
  case WM_KEYDOWN:
    if (wParam == VK_RETURN)
    {
      self->mTextEntryState = 4;
      return 0;
    }
    if (wParam == VK_ESCAPE)
    {
      self->mTextEntryState = 3;
      return 0;
    }
    break;
  case WM_CHAR:
  {
    const auto c = static_cast<WCHAR>(wParam);
    if (c == VK_BACK)
      break;
    // The Return that committed (and Escape) must not type a line break into this one-line field.
    if (c == '\r' || c == '\n' || c == 0x1B)
      return 0;
    if (!TextEntryAccepts(self->mEditParam ? self->mEditParam->Type() : -1, c))
      return 0;
    break;
  }
  case WM_COMMAND:
    if (HIWORD(wParam) == 1)
      self->mTextEntryState = 4;
    break;
  default:
    break;
  }
  return CallWindowProcW(self->mDefEditProc, hWnd, msg, wParam, lParam);
}

} // namespace igraphics
