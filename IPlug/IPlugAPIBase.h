#pragma once

#include "IPlug/IPlugMidi.h"
#include "IPlug/IPlugQueue.h"
#include "IPlug/IPluginBase.h"
#include "IPlug/PluginSetupRecord.h"
#include "IPlug/Timer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace iplug
{
class ISenderRecords;

// Which host interface drives the plug-in.
constexpr int kAPIAAX = 4;

// Interval of the editor timer that drains the queues towards the editor.
constexpr int kEditorTimerIntervalMs = 20;

// Capacities (usable entries) of the queues between the audio, host and UI threads.
constexpr int kParamQueueSize = 512;
constexpr int kMidiQueueSize = 32;
constexpr int kSysExQueueSize = 4;

// The plug-in as a host adapter sees it: identity from the configuration record, the queues
// that carry values between the audio thread, the host's threads and the editor, the editor
// timer, host identification, and the hooks the adapter implements to reach the host.
//
// Each queue has one producer and one consumer thread:
//   parameter values for the editor: host update path -> editor timer
//   MIDI / system-exclusive from the editor: UI thread -> audio thread
//   MIDI / system-exclusive for the editor: audio thread -> editor timer
class IPlugAPIBase : public IPluginBase
{
public:
  IPlugAPIBase(const PluginSetupRecord& config, int plugAPI);
  ~IPlugAPIBase() override;

  // Editor -> plug-in, adapter forms --------------------------------------------------------

  // [ui] Forwards to HostBeginGesture.
  void BeginParamGesture(int paramIdx) override;
  // [ui] Sets the parameter, tells the host, calls OnParamChange(paramIdx, kUI), sets the
  // parameter again and calls OnParamChangeForEditor(paramIdx, kUI).
  void SetParamFromEditor(int paramIdx, double normalizedValue) override;
  // [ui] Forwards to HostEndGesture.
  void EndParamGesture(int paramIdx) override;
  // [ui] ResizeEditorWindow when the platform window must change, else true.
  bool ResizeFromEditor(int width, int height, bool needsPlatformResize) override;
  // [ui] Open and close the editor while no editor-timer tick runs: where the timer ticks on a
  // thread of its own (builds without a platform message loop), a tick would otherwise deliver
  // values into an editor being destroyed. Where both run on the UI thread they never meet.
  // With the timer tied to the editor (TieEditorTimerToEditor), opening first runs one tick
  // towards no editor (what waited while it was closed is stale: the editor starts from the
  // current values), then opens and starts the timer on this thread; closing stops it first.
  void* OpenEditorView(void* parent) override;
  void CloseEditorView() override;
  // [ui] OnArbitraryMessage.
  void SendMessageFromEditor(int msgTag, int ctrlTag, int dataSize, const void* data) override;
  // [ui] Onto the MIDI queue towards the audio thread (dropped when full).
  void QueueMidiFromEditor(const IMidiEvent& msg) override;
  // [ui] Onto the system-exclusive queue towards the audio thread (dropped when full).
  void QueueSysExFromEditor(const ISysEx& msg) override;

  // Host side ---------------------------------------------------------------------------

  // [any] On the caller's thread. Tells the host every parameter's normalised value.
  void InformHostOfAllParams();
  // [host] On the chunk call's thread. True when every stored value (from startPos, one 64-bit float per
  // parameter) equals the current value to within 0.00001 after both were cut to 32-bit floats.
  // A chunk too short for all parameters is not equal.
  bool StateEquals(const IByteChunk& chunk, int startPos) const;
  // [host] Converts a normalised value to the parameter's units and queues it for
  // the editor; dropped when 512 updates already wait.
  void QueueParamValueForEditor(int paramIdx, double value, bool normalized);
  // Records, classifies and traces the host, then calls OnHostRecognised.
  void SetHost(const char* name, int version);

  // [audio] MIDI and system-exclusive messages for the editor (dropped when full), and
  // those the editor sent (false when none wait).
  bool QueueMidiForEditor(const IMidiEvent& msg) { return mMidiForEditor.Push(msg); }
  bool QueueSysExForEditor(const ISysEx& msg) { return mSysExForEditor.Push(msg); }
  bool PopMidiFromEditor(IMidiEvent& msg) { return mMidiFromEditor.Pop(msg); }
  bool PopSysExFromEditor(ISysEx& msg) { return mSysExFromEditor.Pop(msg); }

  // [ui] Every 20 ms while the timer runs: when the plug-in has an editor, delivers the
  // queued parameter values (every value after a state restore), then MIDI, then
  // system-exclusive messages to it; always ends with OnIdleTick.
  void OnTimer();
  // Starts the editor timer (the host adapter does so once it exists); a running one is
  // replaced.
  void CreateTimer();
  // Stops the editor timer; also done by the destructor.
  void DestroyTimer();
  // [host] From now on the editor timer runs only while the editor is open, made on the thread
  // that opens it. For adapters on a platform whose timer ticks on the thread that made it (a
  // Windows timer does): made during the effect's initialisation on a host thread, its ticks
  // would never reach the UI thread that runs the editor.
  void TieEditorTimerToEditor() { mTimerTiedToEditor = true; }
  bool EditorTimerRunning() const { return mTimer != nullptr; }

  // [host] During construction: a sender whose records the editor shows. A format whose editor
  // runs apart from the audio (an LV2 UI) carries them across in the order added; the index is
  // the sender's number there. The sender must outlive the plug-in object.
  void AddFeedbackSender(ISenderRecords& sender) { mFeedbackSenders.push_back(&sender); }
  int NFeedbackSenders() const { return static_cast<int>(mFeedbackSenders.size()); }
  // Null for an index out of range.
  ISenderRecords* FeedbackSender(int idx) const
  {
    return idx >= 0 && idx < NFeedbackSenders() ? mFeedbackSenders[static_cast<size_t>(idx)] : nullptr;
  }

  // Hooks ---------------------------------------------------------------------------------

  // [host] On the thread that called SetHost. Default does nothing.
  virtual void OnHostRecognised() {}
  // [ui] The open editor's context.
  virtual igraphics::IGraphics* GetEditorViewInterface() { return GetUI(); }
  // [any] On the thread of the restore. The editor belongs to the UI thread, so the restored
  // values reach it on the next editor-timer tick (which sends every parameter's value), never
  // from here.
  void OnStateRestored() override;
  // [ui] After every timer tick's deliveries. Default does nothing.
  virtual void OnIdleTick() {}
  // [audio] The adapter sees the host's bypass request in its render call. Default does nothing.
  virtual void OnBypassChanged(bool /*bypassed*/) {}
  // [audio] True when the plug-in renders its own bypass; default false.
  virtual bool HandlesBypassItself() const { return false; }
  // [ui] The name of the host's track, when the adapter knows it; default leaves out
  // untouched.
  virtual void CopyTrackName(char* /*out*/, int /*outSize*/) {}
  // [ui] Asks the host to resize the editor window; the adapter implements it. Default:
  // refused (false).
  virtual bool ResizeEditorWindow(int /*width*/, int /*height*/) { return false; }
  // [ui] The host hears that a drag begins / ends; the adapter implements them.
  virtual void HostBeginGesture(int /*paramIdx*/) {}
  virtual void HostEndGesture(int /*paramIdx*/) {}
  // [any] On the caller's thread. The host hears a new normalised value; the adapter implements it.
  virtual void HostSetParamNormalized(int /*paramIdx*/, double /*normalizedValue*/) {}

  // Identity ------------------------------------------------------------------------------

  int GetAPI() const { return mPlugAPI; }
  bool HasUI() const { return mHasUI; }
  bool HostCanResize() const { return mHostResize; }

private:
  struct ParamTuple
  {
    int mIdx = 0;
    double mValue = 0.0; // in the parameter's own units
  };

  bool mHasUI = false;
  bool mHostResize = false;
  int mPlugAPI = 0;
  std::unique_ptr<Timer> mTimer;
  std::atomic<bool> mTimerTiedToEditor{false};
  // Held by each editor-timer tick and by opening and closing the editor (recursive: a tick's
  // delivery may reach code that asks for the editor again on the same thread).
  std::recursive_mutex mEditorTickLock;
  // Raised by a state restore, taken by the next editor-timer tick.
  std::atomic<bool> mEditorRefreshPending{false};
  IPlugQueue<ParamTuple> mParamsForEditor{kParamQueueSize + 1};
  IPlugQueue<IMidiEvent> mMidiFromEditor{kMidiQueueSize + 1};
  IPlugQueue<IMidiEvent> mMidiForEditor{kMidiQueueSize + 1};
  IPlugQueue<ISysEx> mSysExFromEditor{kSysExQueueSize + 1};
  IPlugQueue<ISysEx> mSysExForEditor{kSysExQueueSize + 1};
  std::vector<ISenderRecords*> mFeedbackSenders;
};
} // namespace iplug
