#pragma once

#include "IPlug/AAX/IPlugAAX.h"
#include "IPlug/IPlugAPIBase.h"
#include "IPlug/IPlugProcessor.h"
#include "IPlug/ISender.h"
#include "IPlug/PluginSetupRecord.h"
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

// The framework classes the plug-in stands on. The host adapter, built from the same record,
// takes this place once it exists (change OrvaneBase only).
class OrvaneFrameworkBase : public iplug::IPlugAPIBase, public iplug::IPlugProcessor
{
public:
  explicit OrvaneFrameworkBase(const iplug::PluginSetupRecord& config)
      : IPlugAPIBase(config, iplug::kAPIAAX), IPlugProcessor(config)
  {
  }
  // audio thread. Without a host there is nowhere to send MIDI.
  bool EmitMidiEvent(const iplug::IMidiEvent&) override { return false; }
};
using OrvaneBase = iplug::IPlugAAX;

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

  // UI thread, before the editor is destroyed: forgets the frequency bar.
  void OnEditorClosed() override;
  using IPlugAPIBase::OnParamChange;
  // Thread of the change: copies every parameter into the snapshot, raises the snapshot-changed
  // flag and, for "low freq" and "high freq", moves the frequency bar's markers.
  void OnParamChange(int paramIdx) override;
  // UI thread: delivers the feedback queues to the editor.
  void OnIdleTick() override;

  // Audio thread. True (once) when the snapshot changed since the last call; lowers the flag.
  bool TakeSnapshotChange() { return mSnapshotChanged.exchange(0, std::memory_order_acq_rel) != 0; }
  // Any thread. The snapshot; a copy taken while a change lands may mix old and new values for
  // one block, and the change's flag makes the next block read it again.
  OrvaneParamSnapshot ReadSnapshot() const;

  // Editor layer, UI thread: the frequency bar while the editor is open and how to update it;
  // a bar given here gets its markers placed at once.
  void SetFreqBar(OrvaneFreqBarControl* bar, FreqBarUpdate update);
  OrvaneFreqBarControl* GetFreqBar() const { return mFreqBar.load(std::memory_order_acquire); }

  ActivitySender& GetActivitySender() { return mActivitySender; }
  VoiceSender& GetVoiceSender() { return mVoiceSender; }

  // Process-wide editor hooks; either may be empty (no editor is then made or laid out).
  static void SetEditorHooks(EditorFactory factory, EditorLayout layout);

  // Resonator engine (OrvaneProcessing.cpp) ----------------------------------------------------
  // audio thread: applies a pending snapshot, renders the voices, mixes, pushes the feedback.
  void RenderBlock(double** inputs, double** outputs, int nFrames) override;
  // audio thread (between blocks; allocates): sizes the work buffers to the block size, drops
  // every voice, resets the analyser and applies the snapshot.
  void OnProcessReset() override;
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

  // Set and cleared on the UI thread, read by whichever thread delivers a parameter change.
  std::atomic<OrvaneFreqBarControl*> mFreqBar{nullptr}; // not owned; the editor's
  std::atomic<FreqBarUpdate> mFreqBarUpdate{nullptr};

  // audio thread
  void ApplyParamChanges();
  OrvaneEngine mEngine;

  ActivitySender mActivitySender;
  VoiceSender mVoiceSender;
};
} // namespace orvane
