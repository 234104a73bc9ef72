#pragma once

#include "IPlug/IPlugAPIBase.h"
#include "IPlug/IPlugProcessor.h"
#include "IPlug/ISender.h"
#include "IPlug/PluginSetupRecord.h"
#include "PluginAdapter.h" // the plug-in format's outermost base
#include "effect/NoteCont.h"
#include "effect/OrvaneEngine.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace orvane
{
class OrvaneFreqBarControl;

// Parameter indices: also the order of values in state chunks and presets.
enum EParams
{
  kFxLevel = 0,
  kResonators,
  kFilterType,
  kResonance,
  kThreshold,
  kAttack,
  kRelease,
  kLowFreq,
  kHighFreq,
  kCpuKiller,
  kLimit,
  kNumParams
};

constexpr int kNumPresets = 17;

// The frequency range of the whole program, Hz (never rounded to whole numbers).
constexpr double kMinFreq = 95.2;
constexpr double kMaxFreq = 3227.9;
// Exponent of the frequency parameters' power curve (e).
constexpr double kFreqShapeExponent = 2.718281828459045;

// The editor: size in units at zoom 1.0, frame rate.
constexpr int kEditorWidth = 650;
constexpr int kEditorHeight = 250;
constexpr int kEditorFps = 18;

// Feedback queues towards the editor: activity lights (tag 1) and keyboard (tag 2).
constexpr int kCtrlTagActivity = 1;
constexpr int kCtrlTagKeyboard = 2;
using ActivitySender = iplug::ISender<1, 64, float>;
using VoiceSender = iplug::ISender<8, 64, NoteCont>;

// The configuration record the plug-in hands to the framework.
iplug::PluginSetupRecord MakeOrvaneConfig();

// Every parameter value as the audio thread uses it, copied whole on each parameter change:
// exactly the settings the engine takes.
using OrvaneParamSnapshot = OrvaneEngineParams;

// [ui] Hears what the editor asks of the host, for a program that stands in for one (a tool);
// the calls still go on to the host adapter.
class OrvaneHostListener
{
public:
  virtual ~OrvaneHostListener() = default;
  virtual void BeginGesture(int paramIdx) = 0;
  virtual void SetParamNormalized(int paramIdx, double normalizedValue) = 0;
  virtual void EndGesture(int paramIdx) = 0;
  // A new window size in pixels; true when the stand-in host accepted it.
  virtual bool ResizeWindow(int width, int height) = 0;
};

using OrvaneBase = iplug::PluginAdapter;

// The pitch-following resonator: its identity, eleven parameters, seventeen factory presets,
// the parameter snapshot handed to the audio thread, and the editor's feedback queues.
class Orvane final : public OrvaneBase
{
public:
  // Makes the graphics context for a plug-in's editor (null when none can be made) and lays out
  // its controls. Installed once per process by the editor layer.
  using EditorFactory = std::function<igraphics::IGraphics*(Orvane&)>;
  using EditorLayout = std::function<void(Orvane&, igraphics::IGraphics*)>;
  // Moves the frequency bar's markers to the current "low freq" and "high freq".
  using FreqBarUpdate = void (*)(OrvaneFreqBarControl& bar, double lowFreq, double highFreq);

  Orvane();
  ~Orvane() override;

  // [ui] Before the editor is destroyed: forgets the frequency bar.
  void OnEditorClosed() override;
  using IPlugAPIBase::OnParamChange;
  // [any] Thread of the change (a host's automation thread too): copies every parameter into the
  // snapshot, raises the snapshot-changed flag and, for "low freq" and "high freq", marks the
  // frequency bar stale. It never touches the editor, which the UI thread may be destroying.
  void OnParamChange(int paramIdx) override;
  // [ui] Each editor tick: delivers the feedback queues to the editor and moves a stale
  // frequency bar's markers.
  void OnIdleTick() override;

  // [ui] The listener (not owned; null for none) hears the editor's host calls from here on.
  void SetHostListener(OrvaneHostListener* listener) { mHostListener = listener; }
  // [ui] Each tells the listener, then the host adapter; a resize the listener refuses does not
  // reach the adapter.
  void HostBeginGesture(int paramIdx) override;
  void HostEndGesture(int paramIdx) override;
  void HostSetParamNormalized(int paramIdx, double normalizedValue) override;
  bool ResizeEditorWindow(int width, int height) override;

  // [audio] True (once) when the snapshot changed since the last call; lowers the flag.
  bool TakeSnapshotChange() { return mSnapshotChanged.exchange(0, std::memory_order_acq_rel) != 0; }
  // [any] The snapshot; a copy taken while a change lands may mix old and new values for
  // one block, and the change's flag makes the next block read it again.
  OrvaneParamSnapshot ReadSnapshot() const;

  // [ui] Editor layer: the frequency bar while the editor is open and how to update it; a bar
  // given here gets its markers placed at once.
  void SetFreqBar(OrvaneFreqBarControl* bar, FreqBarUpdate update);
  // [ui]
  OrvaneFreqBarControl* GetFreqBar() const { return mFreqBar; }

  ActivitySender& GetActivitySender() { return mActivitySender; }
  VoiceSender& GetVoiceSender() { return mVoiceSender; }

  // Process-wide editor hooks; either may be empty (no editor is then made or laid out).
  static void SetEditorHooks(EditorFactory factory, EditorLayout layout);

  // Resonator engine (OrvaneProcessing.cpp) ----------------------------------------------------
  // [audio] Applies a pending snapshot, renders the voices, mixes, pushes the feedback.
  void RenderBlock(double** inputs, double** outputs, int nFrames) override;
  // [audio] Between blocks only (allocates). Sizes the work buffers to the block size, drops
  // every voice, resets the analyser and applies the snapshot.
  void OnProcessReset() override;
  // [audio] Drops every voice and the analysis under way, as a new instance starts.
  void OnTransportStart() override;
  const OrvaneEngine& Engine() const { return mEngine; }

private:
  void WriteSnapshot();
  void UpdateFreqBar();

  // Written by the parameter-change hook, read by the audio thread: relaxed atomics, published
  // by the flag (release on raise, acquire on the audio thread's exchange).
  std::atomic<double> mSnapFxLevel{0.75};
  std::atomic<int> mSnapResonators{4};
  std::atomic<int> mSnapFilterType{1};
  std::atomic<double> mSnapResonance{0.75};
  std::atomic<double> mSnapThresholdDb{-30.0};
  std::atomic<double> mSnapAttack{0.125};
  std::atomic<double> mSnapRelease{0.375};
  std::atomic<double> mSnapLowFreq{kMinFreq};
  std::atomic<double> mSnapHighFreq{kMaxFreq};
  std::atomic<bool> mSnapCpuKiller{false};
  std::atomic<bool> mSnapLimit{true};
  std::atomic<uint8_t> mSnapshotChanged{1};

  // UI thread only: the editor's bar (not owned) and its update.
  OrvaneFreqBarControl* mFreqBar = nullptr;
  FreqBarUpdate mFreqBarUpdate = nullptr;
  // Raised by a change of "low freq" or "high freq" on any thread, taken by the editor tick.
  std::atomic<bool> mFreqBarStale{false};
  OrvaneHostListener* mHostListener = nullptr;

  // [audio]
  void ApplyParamChanges();
  OrvaneEngine mEngine;

  ActivitySender mActivitySender;
  VoiceSender mVoiceSender;
};
} // namespace orvane
