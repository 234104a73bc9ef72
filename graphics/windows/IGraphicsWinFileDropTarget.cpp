/*
 * Handles file drops on the editor window through OLE reference counting and the four IDropTarget
 * callbacks. DragEnter checks once per drag whether the data offers the file-list format and
 * stores the answer in mAcceptable. DragOver reuses that answer, and DragLeave and Drop clear it.
 * Drop reads the paths, converts the screen point to editor units and passes both to
 * IGraphicsWin::DeliverDroppedPaths.
 */
#include "graphics/windows/IGraphicsWinFileDropTarget.h"

#include "graphics/windows/DragAndDropHelpers.h"
#include "graphics/windows/IGraphicsWin.h"

#include <shellapi.h>

namespace igraphics
{

HRESULT IGraphicsWinFileDropTarget::QueryInterface(REFIID riid, void** object)
{
  if (!object)
    return E_POINTER;
  // Both interfaces resolve to the one IDropTarget base, and the caller receives its own
  // reference.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget))
  {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG IGraphicsWinFileDropTarget::AddRef()
{
  return ++mRefs;
}

ULONG IGraphicsWinFileDropTarget::Release()
{
  // The decrement and the zero test use one atomic result. The object deletes itself on the last
  // release, so no member may be touched after it.
  const ULONG refs = --mRefs;
  if (refs == 0)
    delete this;
  return refs;
}

HRESULT IGraphicsWinFileDropTarget::DragEnter(IDataObject* data, DWORD /*keyState*/, POINTL /*pt*/, DWORD* effect)
{
  FORMATETC format = FileListFormat();
  mAcceptable = data && data->QueryGetData(&format) == S_OK;
  if (effect)
    *effect = (mAcceptable && (*effect & DROPEFFECT_COPY)) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT IGraphicsWinFileDropTarget::DragOver(DWORD /*keyState*/, POINTL /*pt*/, DWORD* effect)
{
  if (effect)
    *effect = (mAcceptable && (*effect & DROPEFFECT_COPY)) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT IGraphicsWinFileDropTarget::DragLeave()
{
  mAcceptable = false;
  return S_OK;
}

HRESULT IGraphicsWinFileDropTarget::Drop(IDataObject* data, DWORD /*keyState*/, POINTL pt, DWORD* effect)
{
  bool delivered = false;
  if (mAcceptable && data)
  {
    FORMATETC format = FileListFormat();
    STGMEDIUM medium{};
    if (SUCCEEDED(data->GetData(&format, &medium)))
    {
      std::vector<std::string> paths;
      if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal)
        if (auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal)))
        {
          paths = DroppedPaths(drop);
          GlobalUnlock(medium.hGlobal);
        }
      ReleaseStgMedium(&medium);
      POINT p{pt.x, pt.y};
      // OLE gives the point in screen pixels. For example, a client point of (300, 150) at
      // PixelScale 1.5 becomes (200, 100) in editor units.
      ScreenToClient(mWindow, &p);
      const float scale = mGraphics->PixelScale();
      delivered =
          mGraphics->DeliverDroppedPaths(paths, static_cast<float>(p.x) / scale, static_cast<float>(p.y) / scale);
    }
  }
  // The drop reports copy only when the context accepted the paths.
  if (effect)
    *effect = delivered ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  mAcceptable = false;
  return S_OK;
}

} // namespace igraphics
