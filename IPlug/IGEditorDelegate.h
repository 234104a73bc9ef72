#pragma once

#include "IPlug/IEditorDelegate.h"
#include "IPlug/IGraphicsBridge.h"

#include <functional>

namespace iplug
{
// An editor delegate whose editor is a graphics context. It owns the context while the editor
// is open, builds it with the plug-in's make-graphics function, arranges it with the layout
// function, and remembers its size and zoom across a close so the next editor reopens alike.
// All of it runs on the UI thread.
class IGEditorDelegate : public IEditorDelegate
{
public:
  // Returns a new context that the delegate then owns.
  using MakeGraphicsFunc = std::function<igraphics::IGraphics*()>;
  using LayoutFunc = std::function<void(igraphics::IGraphics*)>;

  explicit IGEditorDelegate(int nParams);
  // Closes an open editor.
  ~IGEditorDelegate() override;

  // [ui] Closes any open editor, builds a context (resized to the size and zoom remembered
  // at the last close, if any) and opens its window in parent. Returns the platform view or null.
  void* OpenEditorView(void* parent) override;
  // [ui] OnEditorClosed, then remembers the context's size and zoom and destroys it.
  // Safe to call again while a close is in progress.
  void CloseEditorView() override;
  // [ui] Resizes the context to the host's pixels divided by the monitor scale, zoom 1.0,
  // leaving the platform window alone.
  void OnHostViewResized(int width, int height) override;
  // [ui] To the open editor's controls; without one, nothing (keys: not handled).
  bool ForwardKeyDown(const igraphics::IKeyPress& key) override;
  bool ForwardKeyUp(const igraphics::IKeyPress& key) override;
  void SendValueToControl(int ctrlTag, double normalizedValue) override;
  void SendMessageToControl(int ctrlTag, int msgTag, int dataSize, const void* data) override;
  // [ui] Every control that wants MIDI, then OnMidiEventForEditor.
  void SendMidiToEditor(const IMidiEvent& msg) override;
  // [ui] Updates every control linked to the parameter (when an editor is open), then
  // OnParamChangeForEditor(paramIdx, kDelegate).
  void SendParamValueToEditor(int paramIdx, double value, bool normalized = false) override;
  // [ui] Width (int32), height (int32) and zoom (float) of the open editor, or the remembered ones.
  bool WriteEditorState(IByteChunk& chunk) override;
  // [ui] Reads what WriteEditorState wrote: resizes an open editor (when all three are non-zero) or
  // remembers the values for the next one. Returns the position after them, or -1.
  int ReadEditorState(const IByteChunk& chunk, int startPos) override;
  // [ui] Passes the monitor's new scale to the open editor.
  void ApplyScreenScale(float scale) override;

  // [ui] Default: the make-graphics function's result, null when none is set.
  virtual igraphics::IGraphics* BuildGraphicsContext();
  // [ui] Default: runs the layout function, if set.
  virtual void ArrangeEditor(igraphics::IGraphics* graphics);

  void SetMakeGraphicsFunc(MakeGraphicsFunc func) { mMakeGraphicsFunc = std::move(func); }
  void SetLayoutFunc(LayoutFunc func) { mLayoutFunc = std::move(func); }
  bool HasMakeGraphicsFunc() const { return static_cast<bool>(mMakeGraphicsFunc); }
  bool HasLayoutFunc() const { return static_cast<bool>(mLayoutFunc); }

  // The open editor's context, or null.
  igraphics::IGraphics* GetUI() const { return mGraphics; }
  // [ui] The open editor's context as the host adapter's view interface, or null.
  IPlugAAXView_Interface* GetUIViewInterface() const;

  int RememberedWidth() const { return mLastWidth; }
  int RememberedHeight() const { return mLastHeight; }
  float RememberedScale() const { return mLastScale; }

private:
  // The bridge, but only while a context exists.
  const IGraphicsBridge* Bridge() const;
  void DestroyGraphics();

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;
  igraphics::IGraphics* mGraphics = nullptr; // owned
  int mLastWidth = 0;
  int mLastHeight = 0;
  float mLastScale = 0.f;
  bool mClosing = false;
};
} // namespace iplug
