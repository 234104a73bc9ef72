#pragma once

#include <windows.h>

#include <ole2.h>

#include <atomic>

namespace igraphics
{

class IGraphicsWin;

// The editor window's OLE drop target: accepts data that offers the file-list format (CF_HDROP)
// and hands the dropped paths to the context at the drop point. Created with a reference count
// of 1; the context releases it when it revokes the target.
class IGraphicsWinFileDropTarget : public IDropTarget
{
public:
  IGraphicsWinFileDropTarget(IGraphicsWin& graphics, HWND window) : mGraphics(&graphics), mWindow(window) {}

  // [any] IUnknown; the reference count is atomic.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // [ui] IDropTarget hooks, from OLE's drag loop on the window's thread.
  // Remembers whether the data offers a file list; copy when it does and the source allows it.
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL pt, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  // [ui] Reads every path (any length), converts the point to editor units and delivers them.
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;
  virtual ~IGraphicsWinFileDropTarget() = default;

private:
  std::atomic<ULONG> mRefs{1};
  IGraphicsWin* mGraphics;
  HWND mWindow;
  bool mAcceptable = false;
};

} // namespace igraphics
