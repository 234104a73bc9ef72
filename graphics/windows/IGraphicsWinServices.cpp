// The platform services of the Windows editor: clipboard, dragging a file out, message boxes,
// the file, folder and colour choosers, links and the file browser. Strings are UTF-8 outside
// and UTF-16 at every Windows call.
#include "graphics/windows/IGraphicsWin.h"

#include "graphics/windows/DragAndDropHelpers.h"
#include "graphics/windows/WinUTF.h"

#include <commdlg.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wininet.h>

#include <cstring>

namespace igraphics
{

namespace
{

// The colour chooser's custom colours, kept for the life of the process and shared by every
// editor (UI thread).
COLORREF sCustomColours[16] = {};

// The search state EnumWindows passes through its LPARAM: a process id and a class name to match.
// mFound stays null when no window matches.
struct OwnerSearch
{
  DWORD mPID;
  const std::vector<WCHAR>* mClassName;
  HWND mFound = nullptr;
};

// Skips windows of other processes and of other classes. It returns FALSE at the first match to
// stop the enumeration, leaving that window in mFound.
BOOL CALLBACK FindOwnerWindow(HWND w, LPARAM arg)
{
  auto* search = reinterpret_cast<OwnerSearch*>(arg);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != search->mPID)
    return TRUE;
  WCHAR name[128] = {};
  GetClassNameW(w, name, 128);
  if (lstrcmpW(name, search->mClassName->data()) != 0)
    return TRUE;
  search->mFound = w;
  return FALSE;
}

// On WM_INITDIALOG, lParam is the CHOOSECOLORW given to ChooseColorW. Its lCustData carries the
// prompt as a UTF-16 pointer set by ChooseColour, and that prompt becomes the dialog title.
// Returning 0 leaves all other handling to the dialog.
UINT_PTR CALLBACK ColourHook(HWND dialog, UINT msg, WPARAM /*wParam*/, LPARAM lParam)
{
  if (msg == WM_INITDIALOG)
  {
    const auto* cc = reinterpret_cast<const CHOOSECOLORW*>(lParam);
    SetWindowTextW(dialog, reinterpret_cast<const WCHAR*>(cc->lCustData));
    // Registered once per process through the function-local static; the registered message then
    // selects rgbResult in the open dialog.
    static const UINT sSetRGB = RegisterWindowMessageW(L"commdlg_SetRGBColor");
    SendMessageW(dialog, sSetRGB, 0, static_cast<LPARAM>(cc->rgbResult));
  }
  return 0;
}

} // namespace

// Returns the top-level window used as owner for the clipboard and message boxes, cached in
// mOwner. With a parent, it climbs GetParent to the root and remembers that window's class in
// mHostClassName. Without one, it searches this process's top-level windows for a window of the
// remembered class. A null result is not cached, so the next call tries again.
HWND IGraphicsWin::OwnerWindow()
{
  if (mOwner)
    return mOwner;
  HWND parent = mWnd ? GetParent(mWnd) : mParent;
  if (parent)
  {
    HWND top = parent;
    while (HWND up = GetParent(top))
      top = up;
    mOwner = top;
    WCHAR name[128] = {};
    GetClassNameW(top, name, 128);
    mHostClassName = ToUTF8(name);
  }
  else if (!mHostClassName.empty())
  {
    // Kept alive across EnumWindows because the search holds only a pointer to it.
    const std::vector<WCHAR> name = ToWide(mHostClassName);
    OwnerSearch search{GetCurrentProcessId(), &name};
    EnumWindows(FindOwnerWindow, reinterpret_cast<LPARAM>(&search));
    mOwner = search.mFound;
  }
  return mOwner;
}

// --- clipboard ------------------------------------------------------------------------------------

bool IGraphicsWin::ReadClipboardText(std::string& text)
{
  // Cleared first so every failure path leaves the caller with empty text.
  text.clear();
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(nullptr))
  {
    CloseClipboard();
    return false;
  }
  bool read = false;
  if (HGLOBAL block = GetClipboardData(CF_UNICODETEXT))
    if (const auto* units = static_cast<const WCHAR*>(GlobalLock(block)))
    {
      // The text ends at its terminator, or at the end of the block when another program put
      // it there without one.
      const std::size_t capacity = GlobalSize(block) / sizeof(WCHAR);
      std::size_t length = 0;
      // Example: a 10-byte block holds 5 units; with no zero among them the scan stops at length 5
      // instead of reading past the block.
      while (length < capacity && units[length])
        ++length;
      text = ToUTF8(units, length);
      GlobalUnlock(block);
      read = true;
    }
  CloseClipboard();
  return read;
}

// Empty text only empties the clipboard and counts as success. Otherwise the UTF-16 copy,
// terminator included, goes in as CF_UNICODETEXT.
bool IGraphicsWin::WriteClipboardText(const std::string& text)
{
  if (!OpenClipboard(OwnerWindow()))
    return false;
  EmptyClipboard();
  if (text.empty())
  {
    CloseClipboard();
    return true;
  }
  const std::vector<WCHAR> units = ToWide(text); // terminator included
  bool set = false;
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, units.size() * sizeof(WCHAR)))
  {
    if (void* p = GlobalLock(block))
    {
      std::memcpy(p, units.data(), units.size() * sizeof(WCHAR));
      GlobalUnlock(block);
      // Once SetClipboardData succeeds the system owns the block, so it is freed below only when
      // the call failed.
      set = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    }
    if (!set)
      GlobalFree(block);
  }
  CloseClipboard();
  return set;
}

// Puts path on the clipboard as a CF_HDROP file list built by MakeFileListBlock. The block is
// freed here only when the clipboard refused it.
bool IGraphicsWin::WriteClipboardPath(const std::string& path)
{
  if (!OpenClipboard(OwnerWindow()))
    return false;
  EmptyClipboard();
  bool set = false;
  if (HGLOBAL block = MakeFileListBlock(path, true))
  {
    set = SetClipboardData(CF_HDROP, block) != nullptr;
    if (!set)
      GlobalFree(block);
  }
  CloseClipboard();
  return set;
}

// --- drag and drop -------------------------------------------------------------------------------

bool IGraphicsWin::DragFileOut(const std::string& path)
{
  // Each successful OleInitialize, including the S_FALSE of an already initialised thread, is
  // balanced below by one OleUninitialize; a failed call is not balanced.
  const HRESULT ole = OleInitialize(nullptr);
  auto* data = new DragAndDropHelpers::DataObject(FileListFormat(), path);
  auto* source = new DragAndDropHelpers::DropSource;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
  // Releases this function's references once the modal drag loop has returned.
  data->Release();
  source->Release();
  if (SUCCEEDED(ole))
    OleUninitialize();
  ReleaseCapturedControls();
  // DoDragDrop "succeeds" with DRAGDROP_S_CANCEL too (Escape, or a drop that no target took, in
  // which case the effect is none): only a drop that a target accepted counts.
  return result == DRAGDROP_S_DROP && effect != DROPEFFECT_NONE;
}

// A single path goes to OnDropText as plain text, several go to OnDropPaths, and an empty list
// delivers nothing and returns false.
bool IGraphicsWin::DeliverDroppedPaths(const std::vector<std::string>& paths, float x, float y)
{
  if (paths.size() == 1)
    OnDropText(paths.front().c_str(), x, y);
  else if (!paths.empty())
    OnDropPaths(paths, x, y);
  return !paths.empty();
}

// --- message boxes and choosers ------------------------------------------------------------------

int IGraphicsWin::PresentMessageBox(const char* text, const char* caption, UINT type, MessageBoxCompletion completion)
{
  ReleaseCapturedControls();
  HWND owner = OwnerWindow();
  // A null text or caption shows as an empty string. The box is modal, and its result reaches
  // completion, if any, before it is returned.
  const int result = MessageBoxW(owner, ToWide(text ? text : "").data(), ToWide(caption ? caption : "").data(), type);
  if (completion)
    completion(result);
  return result;
}

int IGraphicsWin::ShowMessageBox(const char* str, const char* title, int type)
{
  // The box kinds and results share their numbers with MB_OK ... MB_RETRYCANCEL and IDOK ... IDNO.
  return PresentMessageBox(str, title, static_cast<UINT>(type));
}

// Example: "wav aif" gives the list {wav, aif}, joined as "*.wav;*.aif". The filter holds that
// text twice, as description and as pattern, each followed by a zero, and then one more zero that
// ends the filter list. defaultExtension becomes the first extension. With no extensions, both the
// filter and defaultExtension stay empty.
std::vector<WCHAR> IGraphicsWin::FileFilter(const char* extensions, std::vector<WCHAR>& defaultExtension)
{
  defaultExtension.clear();
  std::vector<std::string> list;
  for (const char* p = extensions ? extensions : ""; *p;)
  {
    while (*p == ' ')
      ++p;
    const char* end = p;
    while (*end && *end != ' ')
      ++end;
    // Only non-empty runs are kept, so leading, repeated or trailing spaces add no empty entries.
    if (end > p)
      list.emplace_back(p, end);
    p = end;
  }
  if (list.empty())
    return {};

  std::string joined;
  for (const std::string& ext : list)
    joined += (joined.empty() ? "*." : ";*.") + ext;
  const std::vector<WCHAR> text = ToWide(joined);
  std::vector<WCHAR> filter;
  AppendWide(filter, text.data());
  filter.push_back(0);
  AppendWide(filter, text.data());
  filter.push_back(0);
  filter.push_back(0);
  defaultExtension = ToWide(list.front());
  return filter;
}

// Shows the save or open dialog modally over mWnd. On success fileName is the chosen path and
// folder is that path up to and including its last separator. On cancel fileName is emptied and
// folder is kept. Without a window it only clears fileName and never calls completion.
void IGraphicsWin::ChooseFile(std::string& fileName, std::string& folder, int action, const char* extensions,
                              FileCompletion completion)
{
  if (!mWnd)
  {
    fileName.clear();
    return;
  }
  WCHAR file[MAX_PATH] = {};
  const std::vector<WCHAR> initial = ToWide(fileName);
  // An initial name too long for the buffer is dropped, so the dialog starts with an empty name.
  if (lstrlenW(initial.data()) < MAX_PATH)
    lstrcpynW(file, initial.data(), MAX_PATH);
  const std::vector<WCHAR> initialDir = ToWide(folder);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = mWnd;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH - 1;
  ofn.lpstrInitialDir = folder.empty() ? nullptr : initialDir.data();
  std::vector<WCHAR> defaultExtension;
  const std::vector<WCHAR> filter = FileFilter(extensions, defaultExtension);
  if (!filter.empty())
  {
    ofn.lpstrFilter = filter.data();
    // Set only together with a filter, because defaultExtension is empty otherwise.
    ofn.lpstrDefExt = defaultExtension.data();
  }

  BOOL chosen;
  if (action == kFileSave)
  {
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    chosen = GetSaveFileNameW(&ofn);
  }
  else
  {
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    chosen = GetOpenFileNameW(&ofn);
  }

  if (chosen)
  {
    fileName = ToUTF8(file);
    const std::size_t cut = fileName.find_last_of("\\/");
    // Example: "C:\a\b.wav" gives "C:\a\", and a bare name with no separator gives an empty
    // folder.
    folder = cut == std::string::npos ? std::string() : fileName.substr(0, cut + 1);
  }
  else
    fileName.clear();
  if (completion)
    completion(fileName, folder);
  ReleaseCapturedControls();
}

bool IGraphicsWin::PromptForFile(std::string& fileName, std::string& path, int action, const char* extensions)
{
  ChooseFile(fileName, path, action, extensions);
  return !fileName.empty();
}

// Example: choosing C:\Music sets folder to "C:\Music\". completion receives an empty file name
// and the folder, which is empty on cancel. OLE is balanced as in DragFileOut.
void IGraphicsWin::ChooseFolder(std::string& folder, FileCompletion completion)
{
  const HRESULT ole = OleInitialize(nullptr);
  BROWSEINFOW bi{};
  bi.hwndOwner = mWnd;
  bi.lpszTitle = L"Choose a Directory";
  bi.ulFlags = BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  folder.clear();
  if (LPITEMIDLIST item = SHBrowseForFolderW(&bi))
  {
    WCHAR path[MAX_PATH] = {};
    // A choice outside the file system (no path) counts as none.
    if (SHGetPathFromIDListW(item, path) && path[0])
      folder = ToUTF8(path) + "\\";
    // The shell allocates the item list and leaves it to the caller to free.
    CoTaskMemFree(item);
  }
  if (completion)
    completion(std::string(), folder);
  ReleaseCapturedControls();
  if (SUCCEEDED(ole))
    OleUninitialize();
}

bool IGraphicsWin::PromptForDirectory(std::string& dir)
{
  ChooseFolder(dir);
  return !dir.empty();
}

// Seeds the dialog with colour's RGB; alpha is never touched. The dialog shares the process-wide
// custom colours. On cancel, colour is unchanged and completion is not called.
bool IGraphicsWin::ChooseColour(IRgba& colour, const char* prompt, ColourCompletion completion)
{
  ReleaseCapturedControls();
  if (!mWnd)
    return false;
  const std::vector<WCHAR> title = ToWide(prompt ? prompt : "");
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = mWnd;
  cc.rgbResult = RGB(colour.R, colour.G, colour.B);
  cc.lpCustColors = sCustomColours;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR | CC_ANYCOLOR;
  // The hook reads the title through this pointer, so title must outlive ChooseColorW, which it
  // does as a local.
  cc.lCustData = reinterpret_cast<LPARAM>(title.data());
  cc.lpfnHook = ColourHook;
  if (!ChooseColorW(&cc))
    return false;
  colour.R = GetRValue(cc.rgbResult);
  colour.G = GetGValue(cc.rgbResult);
  colour.B = GetBValue(cc.rgbResult);
  if (completion)
    completion(colour);
  return true;
}

bool IGraphicsWin::PromptForColor(IRgba& color, const char* prompt)
{
  return ChooseColour(color, prompt);
}

// --- links and the file browser ------------------------------------------------------------------

bool IGraphicsWin::InternetConnected() const
{
  DWORD flags = 0;
  return InternetGetConnectedState(&flags, 0) != FALSE;
}

INT_PTR IGraphicsWin::ShellOpen(HWND owner, const WCHAR* file, const WCHAR* parameters, const WCHAR* directory)
{
  // The returned HINSTANCE value is above 32 on success, which is what the callers compare
  // against.
  return reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", file, parameters, directory, SW_SHOWNORMAL));
}

bool IGraphicsWin::OpenLink(const char* url, const char* caption, const char* confirmText, const char* failureText)
{
  const std::vector<WCHAR> title = ToWide(caption ? caption : "");
  // With confirmText set, any answer but Yes returns false before anything is opened.
  if (confirmText && MessageBoxW(mWnd, ToWide(confirmText).data(), title.data(), MB_YESNO) != IDYES)
    return false;
  // Without a connection the link is not tried and only the failure message, if any, appears.
  if (InternetConnected() && ShellOpen(mWnd, ToWide(url ? url : "").data(), nullptr, nullptr) > 32)
    return true;
  if (failureText)
    MessageBoxW(mWnd, ToWide(failureText).data(), title.data(), MB_OK);
  return false;
}

bool IGraphicsWin::OpenURL(const char* url, const char* msgWindowTitle, const char* confirmMsg,
                           const char* errMsgOnFailure)
{
  return OpenLink(url, msgWindowTitle, confirmMsg, errMsgOnFailure);
}

// Runs Explorer from the system folder on the quoted path, with a backslash appended inside the
// quotes; with select, "/select," comes first. A null or empty path returns false at once.
bool IGraphicsWin::RevealPath(const char* path, bool select)
{
  if (!path || !*path)
    return false;
  WCHAR system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  // A zero length means the call failed. The MAX_PATH - 2 limit leaves room for the backslash and
  // terminator added next.
  if (length == 0 || length > MAX_PATH - 2)
    return false;
  lstrcatW(system, L"\\");

  std::vector<WCHAR> parameters;
  if (select)
    AppendWide(parameters, L"/select,");
  parameters.push_back(L'"');
  AppendWide(parameters, ToWide(path).data());
  parameters.push_back(L'\\');
  parameters.push_back(L'"');
  parameters.push_back(0);
  return ShellOpen(nullptr, L"explorer.exe", parameters.data(), system) > 32;
}

} // namespace igraphics
