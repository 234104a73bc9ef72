/*
 * Graphics-backed editor delegate. It holds at most one graphics context, which
 * BuildGraphicsContext creates in OpenEditorView and which is torn down on close or destruction;
 * the delegate reaches the context only through the globally installed bridge. Bridge() returns
 * null whenever no context exists, so each forwarding method does nothing without an open editor.
 * Width, height and draw scale are copied into the remembered fields on close, or when state is
 * read with no editor. They are then applied to the next context right after it is built.
 */
#include "IPlug/IGEditorDelegate.h"

#include <cmath>

namespace iplug
{
IGEditorDelegate::IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

IGEditorDelegate::~IGEditorDelegate()
{
  // The destructor calls DestroyGraphics directly rather than CloseEditorView, so OnEditorClosed
  // and the bridge's CloseWindow do not run here.
  DestroyGraphics();
}

const IGraphicsBridge* IGEditorDelegate::Bridge() const
{
  return mGraphics ? GetGraphicsBridge() : nullptr;
}

void IGEditorDelegate::DestroyGraphics()
{
  if (!mGraphics)
    return;
  // With no installed bridge nothing can destroy the context, so only the pointer is cleared.
  if (const IGraphicsBridge* bridge = GetGraphicsBridge())
    bridge->Destroy(mGraphics);
  mGraphics = nullptr;
}

IPlugAAXView_Interface* IGEditorDelegate::GetUIViewInterface() const
{
  const IGraphicsBridge* bridge = Bridge();
  return bridge ? bridge->ViewInterface(*mGraphics) : nullptr;
}

void* IGEditorDelegate::OpenEditorView(void* parent)
{
  // Reopening while a context exists first runs the full close, so its size and zoom are captured.
  // During a close (mClosing) the existing context is kept and reopened instead.
  if (mGraphics && !mClosing)
    CloseEditorView();

  if (!mGraphics)
  {
    mGraphics = BuildGraphicsContext();
    // A graphics layer installs its bridge by the time it has made a context (at the latest in
    // the context's constructor). Without one the context can be neither used nor destroyed
    // here, so it is dropped: a set-up fault of the program, not of the host.
    if (mGraphics && !GetGraphicsBridge())
      mGraphics = nullptr;
    // A zero width, height or scale means nothing was remembered (the initial state, or a rejected
    // chunk), so the context keeps its built size. A remembered 800x600 at 1.5 is applied with a
    // platform resize.
    if (mGraphics && mLastWidth && mLastHeight && mLastScale != 0.f)
      GetGraphicsBridge()->Resize(*mGraphics, mLastWidth, mLastHeight, mLastScale, true);
  }
  const IGraphicsBridge* bridge = Bridge();
  return bridge ? bridge->OpenWindow(*mGraphics, parent) : nullptr;
}

void IGEditorDelegate::CloseEditorView()
{
  // Re-entry guard: a hook or bridge call that closes again while this close runs returns at once.
  if (mClosing)
    return;
  mClosing = true;
  // The hook runs before the context is destroyed, so it can still use GetUI().
  OnEditorClosed();
  if (const IGraphicsBridge* bridge = Bridge())
  {
    // The size and zoom are read while the context still exists, before its window closes and it
    // is destroyed.
    mLastWidth = bridge->Width(*mGraphics);
    mLastHeight = bridge->Height(*mGraphics);
    mLastScale = bridge->DrawScale(*mGraphics);
    bridge->CloseWindow(*mGraphics);
    DestroyGraphics();
  }
  mClosing = false;
}

void IGEditorDelegate::OnHostViewResized(int width, int height)
{
  if (const IGraphicsBridge* bridge = Bridge())
  {
    // Host pixels are turned into editor units, so a 1600x1200 host view at screen scale 2.0
    // becomes 800x600 at zoom 1. A non-positive scale skips the resize rather than dividing by it.
    const float screenScale = bridge->ScreenScale(*mGraphics);
    if (screenScale > 0.f)
      bridge->Resize(*mGraphics, static_cast<int>(width / screenScale), static_cast<int>(height / screenScale), 1.f,
                     false);
  }
}

bool IGEditorDelegate::ForwardKeyDown(const igraphics::IKeyPress& key)
{
  const IGraphicsBridge* bridge = Bridge();
  return bridge && bridge->KeyDown(*mGraphics, key);
}

bool IGEditorDelegate::ForwardKeyUp(const igraphics::IKeyPress& key)
{
  const IGraphicsBridge* bridge = Bridge();
  return bridge && bridge->KeyUp(*mGraphics, key);
}

void IGEditorDelegate::SendValueToControl(int ctrlTag, double normalizedValue)
{
  if (const IGraphicsBridge* bridge = Bridge())
    bridge->SendValueToControl(*mGraphics, ctrlTag, normalizedValue);
}

void IGEditorDelegate::SendMessageToControl(int ctrlTag, int msgTag, int dataSize, const void* data)
{
  if (const IGraphicsBridge* bridge = Bridge())
    bridge->SendMessageToControl(*mGraphics, ctrlTag, msgTag, dataSize, data);
}

void IGEditorDelegate::SendMidiToEditor(const IMidiEvent& msg)
{
  if (const IGraphicsBridge* bridge = Bridge())
    bridge->SendMidi(*mGraphics, msg);
  OnMidiEventForEditor(msg);
}

void IGEditorDelegate::SendParamValueToEditor(int paramIdx, double value, bool normalized)
{
  if (const IGraphicsBridge* bridge = Bridge())
  {
    if (const IParam* param = GetParam(paramIdx))
    {
      // Values in the parameter's own units go through ToUnit, so controls always receive 0..1.
      if (!normalized)
        value = param->ToUnit(value);
      bridge->SetParamValueInControls(*mGraphics, paramIdx, value);
    }
  }
  // The hook runs even with no open editor or an index out of range.
  OnParamChangeForEditor(paramIdx, kDelegate);
}

bool IGEditorDelegate::WriteEditorState(IByteChunk& chunk)
{
  int width = mLastWidth, height = mLastHeight;
  float scale = mLastScale;
  if (const IGraphicsBridge* bridge = Bridge())
  {
    width = bridge->Width(*mGraphics);
    height = bridge->Height(*mGraphics);
    scale = bridge->DrawScale(*mGraphics);
  }
  // Success means exactly 12 bytes (two int32 and one float) followed start; a chunk of size 100
  // must end at 112.
  const int start = chunk.Size();
  chunk.Put(&width);
  chunk.Put(&height);
  return chunk.Put(&scale) == start + 12;
}

int IGEditorDelegate::ReadEditorState(const IByteChunk& chunk, int startPos)
{
  int width = 0, height = 0;
  float scale = 0.f;
  int pos = chunk.Get(&width, startPos);
  pos = chunk.Get(&height, pos);
  pos = chunk.Get(&scale, pos);
  // A short chunk makes Get return -1, and every later Get fails on that negative position, so one
  // check covers all three reads.
  if (pos < 0)
    return -1;

  // A size from a foreign or damaged chunk (negative, or a scale that is not a positive
  // number) counts as none.
  const bool usable = width > 0 && height > 0 && std::isfinite(scale) && scale > 0.f;
  // With an editor open, unusable values are ignored and the remembered ones stay as they are.
  // Without one, the remembered values are overwritten and zeroed when unusable, so the next
  // editor keeps its built size.
  if (const IGraphicsBridge* bridge = Bridge())
  {
    if (usable)
      bridge->Resize(*mGraphics, width, height, scale, true);
  }
  else
  {
    mLastWidth = usable ? width : 0;
    mLastHeight = usable ? height : 0;
    mLastScale = usable ? scale : 0.f;
  }
  return pos;
}

void IGEditorDelegate::ApplyScreenScale(float scale)
{
  if (const IGraphicsBridge* bridge = Bridge())
    bridge->SetScreenScale(*mGraphics, scale);
}

igraphics::IGraphics* IGEditorDelegate::BuildGraphicsContext()
{
  return mMakeGraphicsFunc ? mMakeGraphicsFunc() : nullptr;
}

void IGEditorDelegate::ArrangeEditor(igraphics::IGraphics* graphics)
{
  if (mLayoutFunc)
    mLayoutFunc(graphics);
}
} // namespace iplug
