// The Windows platform services under wine64, from an editor open in a real host window:
// clipboard, dragging a file out and dropping files in, message boxes and choosers answered by a
// helper thread, links and the file browser (through the context's shell seam: Wine has no
// browser, and opening one would leave the test's display).
#include "TestEditor.h"
#include "WinTestHost.h"

#include "graphics/windows/DragAndDropHelpers.h"
#include "graphics/windows/IGraphicsWin.h"
#include "graphics/windows/IGraphicsWinFileDropTarget.h"
#include "graphics/windows/WinUTF.h"

#include <commdlg.h>
#include <dlgs.h>
#include <ole2.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>

namespace igraphics::test
{
namespace
{

using DragAndDropHelpers::DataObject;
using DragAndDropHelpers::DropSource;
using DragAndDropHelpers::EnumFORMATETC;

// Non-ASCII on purpose: every string crosses UTF-8 and UTF-16.
const char* const kText = "Gr\xC3\xB6\xC3\x9F"
                          "e \xE2\x99\xAA \xE9\x9F\xB3";

// Returns the system temporary folder in UTF-8, as GetTempPathW reports it.
std::string TempFolder()
{
  WCHAR temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return ToUTF8(temp); // ends with a backslash
}

// Creates, or truncates, an empty file at path and closes it at once, so the open dialog has an
// existing file to pick.
void WriteFile(const std::string& path)
{
  HANDLE f = CreateFileW(ToWide(path).data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(f);
}

// Each test gets a fresh host window with the editor open inside it. TearDown closes the editor
// before destroying the host, the reverse of SetUp.
class ServicesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mHost = std::make_unique<HostWindow>(300, 200);
    ASSERT_NE(mEditor.Open(mHost->Parent()), nullptr);
    mUI = mEditor.UI();
  }
  void TearDown() override
  {
    mEditor.Close();
    mHost.reset();
  }

  std::unique_ptr<HostWindow> mHost;
  TestEditor mEditor;
  // Set only once SetUp's assertion has passed.
  TestGraphicsWin* mUI = nullptr;
};

// --- clipboard ------------------------------------------------------------------------------------

TEST_F(ServicesTest, ClipboardTextRoundTripsAndAnEmptyTextEmptiesIt)
{
  // 100000 characters, far more than any small fixed buffer in the copy would hold.
  const std::string longText(100000, 'x');
  for (const std::string& text : {std::string(kText), longText})
  {
    ASSERT_TRUE(mUI->WriteClipboardText(text));
    std::string read;
    EXPECT_TRUE(mUI->ReadClipboardText(read));
    EXPECT_EQ(read, text);
  }
  // Writing empty text must succeed and empty the clipboard completely rather than store an empty
  // string.
  EXPECT_TRUE(mUI->WriteClipboardText(""));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_EQ(CountClipboardFormats(), 0);
  // Preset so the check shows that a failed read clears the output instead of leaving it
  // unchanged.
  std::string read = "stale";
  EXPECT_FALSE(mUI->ReadClipboardText(read));
  EXPECT_EQ(read, "");
}

TEST_F(ServicesTest, ClipboardPathIsAOneFileListWithTheTwentyByteHeader)
{
  // A 600-character path, well beyond MAX_PATH.
  const std::string longPath = "C:\\" + std::string(600, 'd') + "\\f.wav";
  for (const std::string& path : {std::string("C:\\samples\\") + kText + ".wav", longPath})
  {
    ASSERT_TRUE(mUI->WriteClipboardPath(path));
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL block = GetClipboardData(CF_HDROP);
    ASSERT_NE(block, nullptr);
    const auto* files = static_cast<const DROPFILES*>(GlobalLock(block));
    // pFiles is the byte offset from the header to the path list. 20 is the size of DROPFILES, so
    // the list starts right after it.
    EXPECT_EQ(files->pFiles, 20u);
    EXPECT_EQ(files->pt.x, 0);
    EXPECT_EQ(files->pt.y, 0);
    // fNC is set on the clipboard copy. The drag data object below leaves it clear.
    EXPECT_TRUE(files->fNC);
    EXPECT_TRUE(files->fWide);
    // The list is UTF-16 strings, each ended by a zero, and the whole list is ended by one more
    // zero.
    const auto* units = reinterpret_cast<const WCHAR*>(reinterpret_cast<const char*>(files) + 20);
    const int length = lstrlenW(units);
    EXPECT_EQ(units[length + 1], 0) << "a second zero ends the list";
    EXPECT_EQ(ToUTF8(units), path);
    GlobalUnlock(block);
    CloseClipboard();
  }
}

// --- drag and drop --------------------------------------------------------------------------------

TEST(DragAndDropHelpersTest, DataObjectOffersOneFileListAndEnumeratesItOnce)
{
  // Created with new and destroyed by its last Release, which the end of the test expects to bring
  // the count to zero.
  auto* data = new DataObject(FileListFormat(), "C:\\a\\b.wav");
  FORMATETC list = FileListFormat();
  FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  // A null FORMATETC gives E_INVALIDARG, and any format other than the file list gives
  // DV_E_FORMATETC.
  EXPECT_EQ(data->GetData(nullptr, &medium), E_INVALIDARG);
  EXPECT_EQ(data->GetData(&text, &medium), DV_E_FORMATETC);
  EXPECT_EQ(data->QueryGetData(nullptr), E_INVALIDARG);
  EXPECT_EQ(data->QueryGetData(&text), DV_E_FORMATETC);
  EXPECT_EQ(data->QueryGetData(&list), S_OK);
  ASSERT_EQ(data->GetData(&list, &medium), S_OK);
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  // A null pUnkForRelease hands the block to the receiver, so ReleaseStgMedium frees it.
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  const auto* files = static_cast<const DROPFILES*>(GlobalLock(medium.hGlobal));
  EXPECT_FALSE(files->fNC);
  EXPECT_EQ(DroppedPaths(static_cast<HDROP>(medium.hGlobal)), std::vector<std::string>{"C:\\a\\b.wav"});
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);

  FORMATETC out{};
  // A non-zero ptd shows that GetCanonicalFormatEtc clears it even though it returns E_NOTIMPL.
  out.ptd = reinterpret_cast<DVTARGETDEVICE*>(1);
  EXPECT_EQ(data->GetCanonicalFormatEtc(&list, &out), E_NOTIMPL);
  EXPECT_EQ(out.ptd, nullptr);
  EXPECT_EQ(data->GetDataHere(&list, &medium), E_NOTIMPL);
  EXPECT_EQ(data->SetData(&list, &medium, FALSE), E_NOTIMPL);

  IEnumFORMATETC* e = nullptr;
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &e), E_NOTIMPL);
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, nullptr), E_POINTER);
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &e), S_OK);
  ULONG fetched = 0;
  // The enumerator holds exactly one format. The first Next returns it and the second returns
  // S_FALSE.
  EXPECT_EQ(e->Next(1, &out, &fetched), S_OK);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(out.cfFormat, CF_HDROP);
  EXPECT_EQ(out.lindex, -1);
  EXPECT_EQ(e->Next(1, &out, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(e->Reset(), S_OK);
  // Skipping past the one format succeeds; skipping beyond the end does not.
  EXPECT_EQ(e->Skip(1), S_OK);
  EXPECT_EQ(e->Skip(1), S_FALSE);
  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(e->Clone(&clone), S_OK);
  EXPECT_EQ(clone->Next(1, &out, nullptr), S_FALSE) << "the clone keeps the position";
  clone->Release();
  // A clone taken after Reset starts again at the one format.
  e->Reset();
  IEnumFORMATETC* fresh = nullptr;
  e->Clone(&fresh);
  EXPECT_EQ(fresh->Next(1, &out, nullptr), S_OK);
  fresh->Release();
  e->Release();

  IUnknown* unknown = nullptr;
  EXPECT_EQ(data->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  // QueryInterface adds a reference, so its Release goes back to 1 and the object's own Release
  // reaches 0.
  EXPECT_EQ(unknown->Release(), 1u);
  EXPECT_EQ(data->Release(), 0u);
}

TEST(DragAndDropHelpersTest, DropSourceDropsOnReleaseAndCancelsOnEscape)
{
  DropSource* source = new DropSource;
  // Escape cancels even with a button held. With no button held the drag drops. A held left button
  // keeps dragging. The right button alone counts as the left being released, so it drops.
  const struct
  {
    BOOL escape;
    DWORD keys;
    HRESULT result;
  } cases[] = {{TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
               {FALSE, 0, DRAGDROP_S_DROP},
               {FALSE, MK_LBUTTON, S_OK},
               {FALSE, MK_RBUTTON, DRAGDROP_S_DROP}};
  for (const auto& c : cases)
    EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.result) << c.escape << " " << c.keys;
  // The cursor during the drag is left to OLE.
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
  source->Release();
}

// A data object offering a given file list (or nothing) the way another program's would.
class ForeignData : public IDataObject
{
public:
  explicit ForeignData(std::vector<std::string> paths, bool offersFiles = true)
      : mPaths(std::move(paths)), mOffers(offersFiles)
  {
  }
  // Hands out itself for any interface. AddRef and Release return fixed counts and never delete,
  // because each object lives on the test's stack.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** o) override
  {
    *o = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* m) override
  {
    // Builds a fresh file list block on every call, which the caller owns because pUnkForRelease
    // is null.
    if (QueryGetData(f) != S_OK)
      return DV_E_FORMATETC;
    m->tymed = TYMED_HGLOBAL;
    m->hGlobal = FileListBlock(mPaths);
    m->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override
  {
    // Offers only CF_HDROP, and only when constructed with offersFiles true, which models a source
    // that has no files.
    return mOffers && f->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
  std::vector<std::string> mPaths;
  bool mOffers;
};

TEST_F(ServicesTest, DropTargetDeliversEveryDroppedPathAtTheDropPoint)
{
  HWND w = mUI->EditorWindowHandle();
  const std::string longPath = "C:\\" + std::string(1500, 'p') + ".wav"; // longer than any fixed buffer
  const struct
  {
    std::vector<std::string> paths;
    bool offers;
    DWORD allowed;
    bool delivered;
  } cases[] = {
      {{std::string("C:\\") + kText + ".wav"}, true, DROPEFFECT_COPY, true},
      {{"C:\\a.wav", "C:\\b.aif", longPath}, true, DROPEFFECT_COPY | DROPEFFECT_MOVE, true},
      {{"C:\\a.wav"}, false, DROPEFFECT_COPY, false},
      {{"C:\\a.wav"}, true, DROPEFFECT_MOVE, false},
  };
  for (const auto& c : cases)
  {
    // Cleared so each case sees only its own drops.
    mUI->mDrops.clear();
    // Created with new and ended by the Release at the bottom of the loop.
    auto* target = new IGraphicsWinFileDropTarget(*mUI, w);
    ForeignData data(c.paths, c.offers);
    // The drop point is given in screen coordinates, as OLE passes them. The target must convert
    // back to client pixels for the drop to land at (30, 40).
    POINT client{30, 40};
    ClientToScreen(w, &client);
    const POINTL pt{client.x, client.y};
    DWORD effect = c.allowed;
    EXPECT_EQ(target->DragEnter(&data, MK_LBUTTON, pt, &effect), S_OK);
    // Copy is the only effect the target takes. COPY | MOVE gives COPY; MOVE alone, or a source
    // without files, gives NONE.
    const DWORD expected = c.offers && (c.allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    EXPECT_EQ(effect, expected);
    // Each call writes effect, so it is reset to what the source allows before the next call.
    effect = c.allowed;
    target->DragOver(MK_LBUTTON, pt, &effect);
    EXPECT_EQ(effect, expected);
    effect = c.allowed;
    // Drop returns S_OK even when it delivers nothing.
    EXPECT_EQ(target->Drop(&data, 0, pt, &effect), S_OK);
    if (c.offers)
    {
      ASSERT_EQ(mUI->mDrops.size(), 1u) << "all paths in one call";
      EXPECT_EQ(mUI->mDrops[0].paths, c.paths);
      EXPECT_FLOAT_EQ(mUI->mDrops[0].x, 30.f);
      EXPECT_FLOAT_EQ(mUI->mDrops[0].y, 40.f);
      EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    }
    else
    {
      EXPECT_TRUE(mUI->mDrops.empty());
      EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    }
    target->Release();
  }
}

// A real OLE drag: the editor drags a file out (no button is held, so it drops at once where the
// pointer is). Only a drop that a target took counts: one on the editor's own registered target
// does; one cancelled with Escape, or on a window that takes no drops, does not.
TEST_F(ServicesTest, DraggingAFileOutSucceedsOnlyWhenATargetTookTheDrop)
{
  HWND w = mUI->EditorWindowHandle();
  const struct
  {
    const char* how;
    POINT client; // in the editor's client pixels; (250, 150) lies on the host's bare window
    bool escape;
    bool dropped;
  } cases[] = {{"dropped on the editor", {50, 20}, false, true},
               {"cancelled with Escape", {50, 20}, true, false},
               {"dropped where nothing takes it", {250, 150}, false, false}};
  // The path only travels inside the data object; the test never creates the file.
  const std::string path = TempFolder() + "orvane-drag.wav";
  for (const auto& c : cases)
  {
    mUI->mDrops.clear();
    POINT p = c.client;
    ClientToScreen(w, &p);
    // With no button held, the drag drops at once wherever the real pointer is, so the pointer is
    // placed first and the pump lets the move take effect.
    SetCursorPos(p.x, p.y);
    PumpFor(50);
    if (c.escape)
      PostMessageW(w, WM_KEYDOWN, VK_ESCAPE, 0); // the drag's own message loop reads it first
    EXPECT_EQ(mUI->DragFileOut(path), c.dropped) << c.how;
    PumpFor(20); // nothing left over for the next case
    if (c.dropped)
    {
      ASSERT_EQ(mUI->mDrops.size(), 1u) << c.how;
      EXPECT_EQ(mUI->mDrops[0].paths, std::vector<std::string>{path});
      // At zoom 1, editor coordinates equal the client pixels the pointer was placed at.
      EXPECT_FLOAT_EQ(mUI->mDrops[0].x, 50.f);
      EXPECT_FLOAT_EQ(mUI->mDrops[0].y, 20.f);
    }
    else
      EXPECT_TRUE(mUI->mDrops.empty()) << c.how;
  }
}

// --- message boxes and choosers ------------------------------------------------------------------

TEST_F(ServicesTest, MessageBoxIsOwnedByTheHostAndReportsTheButton)
{
  // Each message box type with the button the answerer presses.
  const struct
  {
    int type;
    int answer;
  } cases[] = {{MB_YESNO, IDNO}, {MB_OKCANCEL, IDCANCEL}, {MB_OK, IDOK}};
  for (const auto& c : cases)
  {
    // Scoped to one case, so its answers and records do not carry into the next.
    DialogAnswerer answerer(c.answer);
    int completed = -1;
    // The pressed button must come back both as the return value and through the completion
    // callback.
    EXPECT_EQ(mUI->PresentMessageBox(kText, "Orvane", c.type, [&](int r) { completed = r; }), c.answer);
    EXPECT_EQ(completed, c.answer);
    const auto seen = answerer.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Orvane");
    EXPECT_EQ(seen[0].text, kText);
    // The owner is the host's top-level window, not the editor's own window.
    EXPECT_EQ(seen[0].owner, mHost->Top());
  }
  DialogAnswerer answerer(IDRETRY);
  // The platform-neutral type and result values must map to and from the native ones.
  EXPECT_EQ(mUI->ShowMessageBox("again?", "Orvane", kMsgBoxRetryCancel), kMsgBoxResultRetry);
}

TEST(FileFilterTest, ExtensionsBecomeOnePatternUsedAsNameAndFilter)
{
  // Extensions are split on whitespace. Each becomes *.ext, joined with ';', and the first becomes
  // the default extension. For example, "wav aif" gives *.wav;*.aif with default wav. A blank or
  // null list gives an empty filter.
  const struct
  {
    const char* extensions;
    const char* pattern;
    const char* defaultExtension;
  } cases[] = {{"wav aif", "*.wav;*.aif", "wav"},
               {"  png  ", "*.png", "png"},
               {"", nullptr, nullptr},
               {nullptr, nullptr, nullptr}};
  for (const auto& c : cases)
  {
    std::vector<WCHAR> defaultExtension;
    const std::vector<WCHAR> filter = IGraphicsWin::FileFilter(c.extensions, defaultExtension);
    if (!c.pattern)
    {
      EXPECT_TRUE(filter.empty());
      EXPECT_TRUE(defaultExtension.empty());
      continue;
    }
    const WCHAR* name = filter.data();
    // The filter is a name/pattern pair in a list ended by a double zero, and the name shown is
    // the pattern itself.
    const WCHAR* pattern = name + lstrlenW(name) + 1;
    EXPECT_EQ(ToUTF8(name), c.pattern);
    EXPECT_EQ(ToUTF8(pattern), c.pattern);
    EXPECT_EQ(pattern[lstrlenW(pattern) + 1], 0) << "the list ends with a second zero";
    EXPECT_EQ(ToUTF8(defaultExtension.data()), c.defaultExtension);
  }
}

// Types a file name into the file dialog and presses OK.
DialogAnswerer::Answer TypeFileName(const std::string& name, std::string* filterShown = nullptr)
{
  // Returns the callback the answerer runs on the open dialog. The name goes into both controls
  // where the common file dialog may read it.
  return [name, filterShown](HWND dialog)
  {
    const std::vector<WCHAR> w = ToWide(name);
    SetDlgItemTextW(dialog, edt1, w.data());
    SetDlgItemTextW(dialog, cmb13, w.data());
    if (filterShown)
    {
      WCHAR text[128] = {};
      // cmb1 is the file type box; reading it shows which filter name the dialog displays.
      GetDlgItemTextW(dialog, cmb1, text, 128);
      *filterShown = ToUTF8(text);
    }
    return IDOK;
  };
}

TEST_F(ServicesTest, FileChooserReturnsThePathAndItsFolderOrNothingOnCancel)
{
  const std::string folder = TempFolder();
  const std::string existing = folder + "orvane-open.wav";
  WriteFile(existing);

  {
    std::string filterShown;
    DialogAnswerer answerer(TypeFileName(existing, &filterShown));
    // dir starts elsewhere to show that the chooser replaces it with the chosen file's folder,
    // ending in a backslash as TempFolder returns it.
    std::string fileName, dir = "C:\\";
    int completions = 0;
    mUI->ChooseFile(fileName, dir, kFileOpen, "wav aif",
                    [&](const std::string& f, const std::string& d)
                    {
                      ++completions;
                      EXPECT_EQ(f, existing);
                      EXPECT_EQ(d, folder);
                    });
    EXPECT_EQ(fileName, existing);
    EXPECT_EQ(dir, folder);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(filterShown, "*.wav;*.aif");
  }
  {
    // Saving a name without extension gets the default one.
    DialogAnswerer answerer(TypeFileName(folder + "orvane-saved"));
    std::string fileName, dir;
    mUI->ChooseFile(fileName, dir, kFileSave, "wav aif");
    EXPECT_EQ(fileName, folder + "orvane-saved.wav");
  }
  {
    DialogAnswerer answerer(IDCANCEL);
    // On cancel the name is cleared and the folder kept, and the callback still runs once with an
    // empty name.
    std::string fileName = "before.wav", dir = "C:\\kept\\";
    int completions = 0;
    mUI->ChooseFile(fileName, dir, kFileOpen, "wav",
                    [&](const std::string& f, const std::string&)
                    {
                      ++completions;
                      EXPECT_EQ(f, "");
                    });
    EXPECT_EQ(fileName, "");
    EXPECT_EQ(dir, "C:\\kept\\");
    EXPECT_EQ(completions, 1);
  }
  DeleteFileW(ToWide(existing).data());
}

TEST_F(ServicesTest, FolderChooserGivesTheFolderWithABackslashOrEmptyOnCancel)
{
  {
    DialogAnswerer answerer(IDCANCEL);
    std::string folder = "C:\\before\\";
    int completions = 0;
    // On cancel both the passed folder and the callback's arguments come back empty.
    mUI->ChooseFolder(folder,
                      [&](const std::string& f, const std::string& d)
                      {
                        ++completions;
                        EXPECT_EQ(f, "");
                        EXPECT_EQ(d, "");
                      });
    EXPECT_EQ(folder, "");
    EXPECT_EQ(completions, 1);
    const auto seen = answerer.Seen();
    ASSERT_EQ(seen.size(), 1u);
  }
  {
    // OK with the initial selection.
    DialogAnswerer answerer(IDOK);
    std::string folder;
    mUI->ChooseFolder(folder);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
  }
}

TEST_F(ServicesTest, ColourChooserShowsThePromptAndKeepsAlpha)
{
  {
    std::string title;
    DialogAnswerer answerer(
        [&](HWND dialog)
        {
          WCHAR text[128] = {};
          GetWindowTextW(dialog, text, 128);
          title = ToUTF8(text);
          // The user types another colour into the red, green and blue fields.
          SetDlgItemTextW(dialog, 706, L"10");
          SetDlgItemTextW(dialog, 707, L"20");
          SetDlgItemTextW(dialog, 708, L"30");
          return IDOK;
        });
    // The dialog edits only the last three components; the first, 128, must pass through
    // unchanged.
    IRgba colour(128, 200, 100, 50);
    IRgba completed;
    EXPECT_TRUE(mUI->ChooseColour(colour, kText, [&](const IRgba& c) { completed = c; }));
    EXPECT_EQ(title, kText);
    EXPECT_EQ(colour, IRgba(128, 10, 20, 30));
    EXPECT_EQ(completed, colour);
  }
  {
    DialogAnswerer answerer(IDCANCEL);
    IRgba colour(255, 1, 2, 3);
    // Cancelling returns false and leaves the colour untouched.
    EXPECT_FALSE(mUI->ChooseColour(colour, "pick"));
    EXPECT_EQ(colour, IRgba(255, 1, 2, 3));
  }
}

TEST(ServicesWithoutWindowTest, ChoosersNeedAnEditorWindow)
{
  TestEditor editor;
  // Constructed but never opened, so there is no editor window. ChooseFile clears the name without
  // calling back, and ChooseColour returns false.
  TestGraphicsWin g(editor, 100, 100, 18);
  std::string fileName = "x.wav", folder = "C:\\";
  bool completed = false;
  g.ChooseFile(fileName, folder, kFileOpen, "wav", [&](const std::string&, const std::string&) { completed = true; });
  EXPECT_EQ(fileName, "");
  EXPECT_FALSE(completed);
  IRgba colour;
  EXPECT_FALSE(g.ChooseColour(colour, "pick"));
}

// --- links and the file browser ------------------------------------------------------------------

TEST_F(ServicesTest, OpenLinkAsksFirstAndReportsFailure)
{
  const char* url = "https://example.com/orvane";
  // The shell result follows the ShellExecute rule that values above 32 mean success, so 42 opens
  // the link and 2 fails. A disconnected context never reaches the shell and shows the failure
  // text instead.
  const struct
  {
    const char* confirm;
    int answer;
    bool connected;
    INT_PTR shell;
    bool result;
    bool opened;
    bool failureShown;
  } cases[] = {
      {"Open the manual?", IDNO, true, 42, false, false, false},
      {"Open the manual?", IDYES, true, 42, true, true, false},
      {nullptr, IDOK, true, 42, true, true, false},
      {nullptr, IDOK, false, 42, false, false, true},
      {nullptr, IDOK, true, 2, false, true, true},
  };
  for (const auto& c : cases)
  {
    // Reset so each case counts only its own shell calls.
    mUI->mShellCalls.clear();
    mUI->mConnected = c.connected;
    mUI->mShellResult = c.shell;
    DialogAnswerer answerer(c.answer);
    EXPECT_EQ(mUI->OpenLink(url, "Orvane", c.confirm, "No connection"), c.result);
    ASSERT_EQ(mUI->mShellCalls.size(), c.opened ? 1u : 0u);
    if (c.opened)
    {
      EXPECT_EQ(mUI->mShellCalls[0].file, url);
      // The shell call is owned by the editor window.
      EXPECT_EQ(mUI->mShellCalls[0].owner, mUI->EditorWindowHandle());
    }
    const auto seen = answerer.Seen();
    std::vector<std::string> texts;
    for (const auto& d : seen)
      texts.push_back(d.text);
    std::vector<std::string> expected;
    // The expected texts in order: the confirmation first, then the failure message.
    if (c.confirm)
      expected.push_back(c.confirm);
    if (c.failureShown)
      expected.push_back("No connection");
    EXPECT_EQ(texts, expected);
  }
}

TEST_F(ServicesTest, RevealPathOpensExplorerOnThePath)
{
  WCHAR system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  // Explorer is started from the system folder, given with a trailing backslash.
  const std::string dir = ToUTF8(system) + "\\";
  const std::string path = std::string("C:\\presets\\") + kText + ".wav";
  // The path is quoted with a backslash inside the closing quote. Selecting prefixes /select, to
  // it.
  const struct
  {
    bool select;
    std::string parameters;
  } cases[] = {{true, "/select,\"" + path + "\\\""}, {false, "\"" + path + "\\\""}};
  for (const auto& c : cases)
  {
    mUI->mShellCalls.clear();
    EXPECT_TRUE(mUI->RevealPath(path.c_str(), c.select));
    ASSERT_EQ(mUI->mShellCalls.size(), 1u);
    EXPECT_EQ(mUI->mShellCalls[0].owner, nullptr);
    EXPECT_EQ(mUI->mShellCalls[0].file, "explorer.exe");
    EXPECT_EQ(mUI->mShellCalls[0].parameters, c.parameters);
    EXPECT_EQ(mUI->mShellCalls[0].directory, dir);
  }
  mUI->mShellCalls.clear();
  // An empty or null path makes RevealPath return false.
  EXPECT_FALSE(mUI->RevealPath("", true));
  EXPECT_FALSE(mUI->RevealPath(nullptr, true));
  // A shell result of 2 counts as failure, so RevealPath returns false.
  mUI->mShellResult = 2;
  EXPECT_FALSE(mUI->RevealPath(path.c_str(), false));
}

} // namespace
} // namespace igraphics::test
