/*
 * Builds the Windows plumbing for dragging a single file out and reading files dropped in.
 * MakeFileListBlock lays out a DROPFILES block, and DroppedPaths reads the paths back from a drop.
 * Three reference-counted COM objects serve OLE's drag loop: DataObject hands out a fresh
 * file-list block each time GetData asks for its one format, EnumFORMATETC lists that format once,
 * and DropSource decides when the drag ends. Each object starts with one reference and deletes
 * itself when Release brings the count to zero.
 */
#include "graphics/windows/DragAndDropHelpers.h"

#include "graphics/windows/WinUTF.h"

#include <shlobj.h>

#include <cstring>

namespace igraphics
{

HGLOBAL MakeFileListBlock(const std::string& pathUTF8, bool nonClient)
{
  const std::vector<WCHAR> path = ToWide(pathUTF8); // zero-terminated
  // The block holds the path's characters plus two zeros, its own terminator and the list's end;
  // for "C:\a" that is 4 + 2 = 6 WCHARs after the header.
  const std::size_t units = static_cast<std::size_t>(lstrlenW(path.data())) + 2;
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(WCHAR));
  if (!block)
    return nullptr;
  auto* files = static_cast<DROPFILES*>(GlobalLock(block));
  if (!files)
  {
    // The unlocked block is freed here because the caller receives nothing it could free.
    GlobalFree(block);
    return nullptr;
  }
  files->pFiles = sizeof(DROPFILES);
  files->fNC = nonClient ? TRUE : FALSE;
  files->fWide = TRUE;
  // Only the characters are copied; the two trailing zeros come from the zero fill that GHND
  // gives.
  std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), path.data(), (units - 2) * sizeof(WCHAR));
  GlobalUnlock(block);
  return block;
}

std::vector<std::string> DroppedPaths(HDROP drop)
{
  std::vector<std::string> paths;
  // The index 0xFFFFFFFF asks DragQueryFileW for the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i)
  {
    // With a null buffer the call returns the name's length without its terminator, hence the
    // extra unit below.
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::vector<WCHAR> path(static_cast<std::size_t>(length) + 1, 0);
    DragQueryFileW(drop, i, path.data(), length + 1);
    paths.push_back(ToUTF8(path.data()));
  }
  return paths;
}

FORMATETC FileListFormat()
{
  return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

namespace DragAndDropHelpers
{

namespace
{
template <class Self, class Interface> HRESULT QueryFor(Self* self, REFIID riid, void** object, REFIID iid)
{
  if (!object)
    return E_POINTER;
  // Answers for IUnknown as well as for the one interface the object implements; the pointer
  // handed out carries its own reference, which the caller must release.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid))
  {
    *object = static_cast<Interface*>(self);
    self->AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}
} // namespace

// --- DataObject ---------------------------------------------------------------------------------

DataObject::DataObject(const FORMATETC& format, std::string pathUTF8) : mPath(std::move(pathUTF8)), mFormat(format) {}

HRESULT DataObject::QueryInterface(REFIID riid, void** object)
{
  return QueryFor<DataObject, IDataObject>(this, riid, object, IID_IDataObject);
}

ULONG DataObject::AddRef()
{
  return ++mRefs;
}

ULONG DataObject::Release()
{
  // The new count is kept in a local because no member may be read after delete this.
  const ULONG refs = --mRefs;
  if (refs == 0)
    delete this;
  return refs;
}

bool DataObject::Offers(const FORMATETC& format) const
{
  // tymed is a bit set, so a request naming several media matches if any one of them is offered;
  // format and aspect must match exactly.
  return format.cfFormat == mFormat.cfFormat && (format.tymed & mFormat.tymed) != 0 &&
         format.dwAspect == mFormat.dwAspect;
}

HRESULT DataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
  if (!format || !medium)
    return E_INVALIDARG;
  if (!Offers(*format))
    return DV_E_FORMATETC;
  // A new block for each call: with pUnkForRelease null, the receiver owns the medium and frees
  // it.
  HGLOBAL block = MakeFileListBlock(mPath, false);
  if (!block)
    return E_OUTOFMEMORY;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = block;
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT DataObject::QueryGetData(FORMATETC* format)
{
  if (!format)
    return E_INVALIDARG;
  return Offers(*format) ? S_OK : DV_E_FORMATETC;
}

HRESULT DataObject::GetCanonicalFormatEtc(FORMATETC* /*in*/, FORMATETC* out)
{
  if (out)
    out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT DataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator)
{
  if (!enumerator)
    return E_POINTER;
  *enumerator = nullptr;
  if (direction != DATADIR_GET)
    return E_NOTIMPL;
  *enumerator = new EnumFORMATETC(mFormat);
  return S_OK;
}

// --- DropSource ---------------------------------------------------------------------------------

HRESULT DropSource::QueryInterface(REFIID riid, void** object)
{
  return QueryFor<DropSource, IDropSource>(this, riid, object, IID_IDropSource);
}

ULONG DropSource::AddRef()
{
  return ++mRefs;
}

ULONG DropSource::Release()
{
  const ULONG refs = --mRefs;
  if (refs == 0)
    delete this;
  return refs;
}

HRESULT DropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
  if (escapePressed)
    return DRAGDROP_S_CANCEL;
  // Tested after Escape, so Escape cancels even when the button comes up in the same call.
  if (!(keyState & MK_LBUTTON))
    return DRAGDROP_S_DROP;
  return S_OK;
}

// --- EnumFORMATETC ------------------------------------------------------------------------------

HRESULT EnumFORMATETC::QueryInterface(REFIID riid, void** object)
{
  return QueryFor<EnumFORMATETC, IEnumFORMATETC>(this, riid, object, IID_IEnumFORMATETC);
}

ULONG EnumFORMATETC::AddRef()
{
  return ++mRefs;
}

ULONG EnumFORMATETC::Release()
{
  const ULONG refs = --mRefs;
  if (refs == 0)
    delete this;
  return refs;
}

HRESULT EnumFORMATETC::Next(ULONG count, FORMATETC* out, ULONG* fetched)
{
  if (fetched)
    *fetched = 0;
  if (count == 0 || !out)
    return E_INVALIDARG;
  // Position 0 means the one format is still to come; any higher position means the list is
  // exhausted.
  if (mPosition >= 1)
    return S_FALSE;
  out[0] = mFormat;
  if (mFormat.ptd)
  {
    // A target device record is tdSize bytes long, its strings included.
    out[0].ptd = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(mFormat.ptd->tdSize));
    if (!out[0].ptd)
      return E_OUTOFMEMORY;
    std::memcpy(out[0].ptd, mFormat.ptd, mFormat.ptd->tdSize);
  }
  ++mPosition;
  if (fetched)
    *fetched = 1;
  // A request for more than one item still fetches only this one, reported as S_FALSE with fetched
  // set to 1.
  return count == 1 ? S_OK : S_FALSE;
}

HRESULT EnumFORMATETC::Skip(ULONG n)
{
  // Example: at position 0, Skip(1) reaches 1 and succeeds, while Skip(2) would pass 1, so it
  // returns S_FALSE and leaves the position unchanged.
  if (mPosition + n > 1)
    return S_FALSE;
  mPosition += n;
  return S_OK;
}

HRESULT EnumFORMATETC::Reset()
{
  mPosition = 0;
  return S_OK;
}

HRESULT EnumFORMATETC::Clone(IEnumFORMATETC** out)
{
  if (!out)
    return E_POINTER;
  *out = new EnumFORMATETC(mFormat, mPosition);
  return S_OK;
}

} // namespace DragAndDropHelpers
} // namespace igraphics
