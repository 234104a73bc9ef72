#pragma once

#include "IPlug/IByteChunk.h"
#include "IPlug/IParam.h"
#include "IPlug/IPlugMidi.h"

#include <memory>
#include <vector>

namespace igraphics
{
struct IKeyPress;
} // namespace igraphics

namespace iplug
{
// Where a parameter change came from; the names appear in trace lines.
enum EParamSource
{
  kReset = 0,
  kHost = 1,
  kPresetRecall = 2,
  kUI = 3,
  kDelegate = 4,
  kRecompile = 5,
  kUnknown = 6,
  kNumParamSources
};

// "Reset", "Host", "Preset", "UI", "Editor Delegate", "Recompile", "Unknown"; "Unknown" for a
// code outside the table.
const char* ParamSourceName(int source);

// The editor's view of a plug-in: owns the parameters and carries the hooks through which
// parameter values, MIDI and messages travel between the plug-in and its editor. Every hook
// does nothing unless a derived class says otherwise below.
class IEditorDelegate
{
public:
  // Creates nParams undefined parameters, in index order.
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate();
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  // Editor lifetime ---------------------------------------------------------------------

  // [ui] Default: OnEditorOpened(), returns no view.
  virtual void* OpenEditorView(void* parent);
  // [ui] Default: OnEditorClosed().
  virtual void CloseEditorView();
  // [ui] The host resized its view to width x height pixels.
  virtual void OnHostViewResized(int width, int height);
  // [ui] Default: sends every parameter's value to the editor.
  virtual void OnEditorOpened();
  // [ui] Called before the editor is destroyed.
  virtual void OnEditorClosed() {}

  // Parameter changes -----------------------------------------------------------------------

  // [any] On the thread of the change (host, UI or state restore): the plug-in's per-parameter hook;
  // default does nothing.
  virtual void OnParamChange(int /*paramIdx*/) {}
  // [any] On the thread of the change. Traces the change, then calls OnParamChange(paramIdx).
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1);
  // [any] On the thread of the change, after the editor was told of a change. Default does
  // nothing.
  virtual void OnParamChangeForEditor(int /*paramIdx*/, EParamSource /*source*/) {}
  // [any] On the thread of the change. For each parameter in index order: OnParamChange(i, source, -1),
  // then OnParamChangeForEditor(i, source).
  virtual void OnAllParamsChanged(EParamSource source);
  // [ui]
  virtual void OnMidiEventForEditor(const IMidiEvent& /*msg*/) {}
  // [ui]
  virtual void OnSysExForEditor(const ISysEx& /*msg*/) {}
  // [any] Default: not handled (false).
  virtual bool OnArbitraryMessage(int /*msgTag*/, int /*ctrlTag*/, int /*dataSize*/, const void* /*data*/)
  {
    return false;
  }
  // [any] On the thread of the restore. Default: sends every parameter's value to the editor.
  virtual void OnStateRestored();

  // Plug-in -> editor ---------------------------------------------------------------------

  // [ui] Default: not handled (false).
  virtual bool ForwardKeyDown(const igraphics::IKeyPress& /*key*/) { return false; }
  // [ui] Default: not handled (false).
  virtual bool ForwardKeyUp(const igraphics::IKeyPress& /*key*/) { return false; }
  // [ui] Sets the first value of the control with this tag.
  virtual void SendValueToControl(int /*ctrlTag*/, double /*normalizedValue*/) {}
  // [ui] Hands a message to the control with this tag.
  virtual void SendMessageToControl(int /*ctrlTag*/, int /*msgTag*/, int /*dataSize*/, const void* /*data*/) {}
  // [any] Default: OnArbitraryMessage(msgTag, -1, dataSize, data).
  virtual void SendMessageToPlugin(int msgTag, int dataSize, const void* data);
  // [ui] Default: OnMidiEventForEditor(msg).
  virtual void SendMidiToEditor(const IMidiEvent& msg);
  // [ui] Default: OnSysExForEditor(msg).
  virtual void SendSysExToEditor(const ISysEx& msg);
  // [ui] Value in the parameter's own units unless normalized. Default (no editor to
  // update): OnParamChangeForEditor(paramIdx, kDelegate).
  virtual void SendParamValueToEditor(int paramIdx, double value, bool normalized = false);

  // Editor -> plug-in ---------------------------------------------------------------------

  // [ui] A drag of the parameter begins.
  virtual void BeginParamGesture(int /*paramIdx*/) {}
  // [ui] Default: sets the parameter, then OnParamChangeForEditor(paramIdx, kUI).
  virtual void SetParamFromEditor(int paramIdx, double normalizedValue);
  // [ui] The drag ends.
  virtual void EndParamGesture(int /*paramIdx*/) {}
  // [ui] The editor asks for a new window size. Default: refused (false).
  virtual bool ResizeFromEditor(int /*width*/, int /*height*/, bool /*needsPlatformResize*/) { return false; }
  // [ui] Default: QueueMidiFromEditor(msg).
  virtual void SendMidiFromEditor(const IMidiEvent& msg) { QueueMidiFromEditor(msg); }
  // [ui] Default: QueueSysExFromEditor(msg).
  virtual void SendSysExFromEditor(const ISysEx& msg) { QueueSysExFromEditor(msg); }
  // [ui]
  virtual void SendMessageFromEditor(int /*msgTag*/, int /*ctrlTag*/, int /*dataSize*/, const void* /*data*/) {}
  // [ui] Hands MIDI towards the audio thread.
  virtual void QueueMidiFromEditor(const IMidiEvent& /*msg*/) {}
  // [ui] Hands system-exclusive data towards the audio thread.
  virtual void QueueSysExFromEditor(const ISysEx& /*msg*/) {}

  // Editor size and state -----------------------------------------------------------------

  // [any] True when both lie within the limits; otherwise clamps each into
  // [minimum, maximum] and returns false.
  virtual bool ClampEditorSize(int& width, int& height) const;
  // [ui] Default: nothing to write (true).
  virtual bool WriteEditorState(IByteChunk& /*chunk*/) { return true; }
  // [ui] Default: nothing to read (startPos).
  virtual int ReadEditorState(const IByteChunk& /*chunk*/, int startPos) { return startPos; }
  // [ui] The monitor's scale changed.
  virtual void ApplyScreenScale(float /*scale*/) {}

  // Parameters ----------------------------------------------------------------------------

  int NParams() const { return static_cast<int>(mParams.size()); }
  // Null for an index out of range.
  IParam* GetParam(int paramIdx);
  const IParam* GetParam(int paramIdx) const;

  int EditorWidth() const { return mEditorWidth; }
  int EditorHeight() const { return mEditorHeight; }
  void SetEditorSize(int width, int height);
  // The smaller of each pair becomes the minimum.
  void SetSizeConstraints(int widthA, int widthB, int heightA, int heightB);
  int MinWidth() const { return mMinWidth; }
  int MaxWidth() const { return mMaxWidth; }
  int MinHeight() const { return mMinHeight; }
  int MaxHeight() const { return mMaxHeight; }

protected:
  // Sends every parameter's normalised value to the editor, in index order.
  void SendAllParamValuesToEditor();

private:
  std::vector<std::unique_ptr<IParam>> mParams;
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  int mMinWidth = 10;
  int mMaxWidth = 100000;
  int mMinHeight = 10;
  int mMaxHeight = 100000;
};
} // namespace iplug
