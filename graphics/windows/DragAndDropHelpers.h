#pragma once

#include <windows.h>

#include <ole2.h>

#include <atomic>
#include <shellapi.h>

#include <string>
#include <vector>

namespace igraphics
{

// The one-file list both the clipboard and a drag carry: a 20-byte DROPFILES header (pFiles 20,
// pt (0, 0), fNC as given, fWide 1), the path in UTF-16 with its terminator and one more zero
// ending the list, in a zero-filled movable block (GHND). Null when the block cannot be made.
HGLOBAL MakeFileListBlock(const std::string& pathUTF8, bool nonClient);

// Every path of a file drop in UTF-8, each read at its own length (no fixed buffer).
std::vector<std::string> DroppedPaths(HDROP drop);

// CF_HDROP on TYMED_HGLOBAL, DVASPECT_CONTENT, every index.
FORMATETC FileListFormat();

namespace DragAndDropHelpers
{

// The data of a file dragged out of the editor: one path, offered in the file-list format only.
// Created with a reference count of 1.
class DataObject : public IDataObject
{
public:
  DataObject(const FORMATETC& format, std::string pathUTF8);

  // [any] IUnknown; the reference count is atomic.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // [ui] IDataObject hooks, from OLE's drag loop.
  // A new file-list block (fNC 0) for the offered format; E_INVALIDARG for none, DV_E_FORMATETC
  // for any other.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
  // [ui] Clears the output's target device; E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  // [ui] An enumerator of the one format, for DATADIR_GET only.
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  virtual ~DataObject() = default;

private:
  bool Offers(const FORMATETC& format) const;

  std::atomic<ULONG> mRefs{1};
  std::string mPath;
  FORMATETC mFormat;
};

// Ends the drag on Escape (cancel) or when the left button is up (drop).
class DropSource : public IDropSource
{
public:
  // [any] IUnknown; the reference count is atomic.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // [ui] IDropSource hooks, from OLE's drag loop.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
  virtual ~DropSource() = default;

private:
  std::atomic<ULONG> mRefs{1};
};

// Hands out one format once.
class EnumFORMATETC : public IEnumFORMATETC
{
public:
  explicit EnumFORMATETC(const FORMATETC& format, ULONG position = 0) : mFormat(format), mPosition(position) {}

  // [any] IUnknown; the reference count is atomic.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // [ui] IEnumFORMATETC hooks.
  // The format (its target device copied with CoTaskMemAlloc) once; S_FALSE afterwards.
  HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* out, ULONG* fetched) override;
  // [ui] Succeeds while position + n stays within the one format.
  HRESULT STDMETHODCALLTYPE Skip(ULONG n) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override;
  virtual ~EnumFORMATETC() = default;

private:
  std::atomic<ULONG> mRefs{1};
  FORMATETC mFormat;
  ULONG mPosition;
};

} // namespace DragAndDropHelpers
} // namespace igraphics
