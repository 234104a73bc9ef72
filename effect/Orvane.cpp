/*
 * Defines the plug-in: its configuration, parameters, factory presets, process-wide editor hooks
 * and the parameter snapshot for the audio thread. Each parameter change, on any thread, rewrites
 * the whole snapshot into relaxed atomics and raises a release flag that the audio thread takes.
 * Changes to the frequency range only raise a stale flag, which the editor tick takes, so the
 * frequency bar is touched on the UI thread alone. Editor creation and layout go through hooks
 * held under a mutex and copied out before they run. Host calls from the editor reach an optional
 * listener first, then the base adapter.
 */
#include "effect/Orvane.h"

#include <mutex>

namespace orvane
{
namespace
{
// The process-wide editor hooks. Read when an editor opens (UI thread), set by the editor layer.
struct EditorHooks
{
  std::mutex mLock;
  Orvane::EditorFactory mFactory;
  Orvane::EditorLayout mLayout;
};

EditorHooks& Hooks()
{
  // As a function-local static, it is built on first use, so the hooks exist whatever order static
  // objects are initialised in.
  static EditorHooks sHooks;
  return sHooks;
}
} // namespace

iplug::PluginSetupRecord MakeOrvaneConfig()
{
  iplug::PluginSetupRecord config;
  config.mNParams = kNumParams;
  config.mNPresets = kNumPresets;
  // Offers mono-to-mono and stereo-to-stereo layouts.
  config.mChannelIOStr = "1-1 2-2";
  config.mPluginName = "Orvane";
  config.mProductName = "Orvane";
  config.mMfrName = "Quenmark Audio";
  config.mVendorVersion = 0x00040100;
  config.mUniqueID = iplug::MakeFourCharCode("Orvn");
  config.mMfrID = iplug::MakeFourCharCode("Qmrk");
  config.mLatency = 0;
  config.mPlugDoesMidiIn = false;
  config.mPlugDoesMidiOut = false;
  config.mPlugDoesMPE = false;
  config.mPlugDoesChunks = false;
  config.mPlugType = iplug::kPlugTypeEffect;
  config.mPlugHasUI = true;
  config.mPlugWidth = kEditorWidth;
  config.mPlugHeight = kEditorHeight;
  // The upper limits, 1950 and 750, are three times 650 and 250. The lower limits are a third of
  // them, rounded down.
  config.mPlugWidthLimitA = 216;
  config.mPlugWidthLimitB = 1950;
  config.mPlugHeightLimitA = 83;
  config.mPlugHeightLimitB = 750;
  config.mPlugHostResize = false;
  config.mBundleID = "";
  config.mAppGroupID = "";
  return config;
}

Orvane::Orvane() : OrvaneBase(MakeOrvaneConfig())
{
  using iplug::IParam;
  GetParam(kFxLevel)->SetupDouble("fx level", 0.75, 0.0, 1.0, 0.001);
  GetParam(kResonators)->SetupInt("resonators", 4, 1, 4);
  // Two values with default 1, low pass. The value texts below name both.
  GetParam(kFilterType)->SetupEnum("filter type", 1, 2);
  GetParam(kFilterType)->SetValueText(0, "all pass");
  GetParam(kFilterType)->SetValueText(1, "low pass");
  GetParam(kResonance)->SetupDouble("resonance", 0.75, 0.0, 1.0, 0.001);
  GetParam(kThreshold)->SetupDouble("threshold", -30.0, -60.0, 0.0, 0.1, "dB");
  GetParam(kAttack)->SetupDouble("attack", 0.125, 0.0, 1.0, 0.001);
  GetParam(kRelease)->SetupDouble("release", 0.375, 0.0, 1.0, 0.001);
  // The power curve with exponent e gives more knob travel to low frequencies. Normalised 0.5 maps
  // to 0.5^e ≈ 0.152, which is about 95.2 + 0.152 × 3132.7 ≈ 571 Hz.
  GetParam(kLowFreq)->SetupDouble("low freq", kMinFreq, kMinFreq, kMaxFreq, 1.0, "Hz", 0, "",
                                  IParam::ShapePowCurve(kFreqShapeExponent));
  GetParam(kHighFreq)->SetupDouble("high freq", kMaxFreq, kMinFreq, kMaxFreq, 1.0, "Hz", 0, "",
                                   IParam::ShapePowCurve(kFreqShapeExponent));
  GetParam(kCpuKiller)->SetupBool("CPU killer", false);
  GetParam(kLimit)->SetupBool("limit", true);

  // Values in parameter order: fx level, resonators, filter type, resonance, threshold, attack,
  // release, low freq, high freq, CPU killer, limit. Frequencies of 95 and 3227 lie just outside
  // the range and are kept as they are.
  AddPresetsFromCurrentValues("Default", 1);
  AddFactoryPreset("Drum Break", 0.997, 2, 0, 0.558, -56.5, 0.012, 0.982, 96.0, 1246.0, 0, 1);
  AddFactoryPreset("Drum Stutter", 1.0, 4, 0, 0.057, -60.0, 0.178, 0.046, 96.0, 1246.0, 0, 1);
  AddFactoryPreset("Gritty Chords Velocity", 0.444, 4, 1, 0.88, -18.0, 0.328, 0.702, 95.0, 3227.0, 0, 1);
  AddFactoryPreset("Hairy Popsicle", 0.112, 4, 0, 0.924, -60.0, 0.001, 0.653, 95.0, 3227.0, 0, 1);
  AddFactoryPreset("Low Glow", 0.994, 1, 1, 0.781, -60.0, 0.304, 0.786, 99.0, 234.0, 0, 1);
  AddFactoryPreset("Noise Ghosts", 0.441, 4, 1, 0.915, -50.3, 0.245, 0.818, 428.0, 3227.0, 0, 1);
  AddFactoryPreset("One Note Samba", 0.097, 1, 1, 0.953, -50.0, 0.986, 0.89, 95.0, 3227.0, 0, 1);
  AddFactoryPreset("Piano in the Cave", 0.295, 4, 0, 0.899, -60.0, 0.024, 1.0, 95.0, 3227.0, 0, 1);
  AddFactoryPreset("Porta Lead Delicacy", 0.338, 1, 1, 0.614, -48.3, 0.2, 0.375, 95.0, 1602.0, 0, 1);
  AddFactoryPreset("Put Me on Delay", 0.293, 4, 1, 0.914, -30.0, 0.546, 0.0, 95.0, 3227.0, 0, 0);
  AddFactoryPreset("Piano in the Cave", 0.295, 4, 0, 0.899, -60.0, 0.024, 1.0, 95.0, 3227.0, 0, 1);
  AddFactoryPreset("Rock Organ Throbber", 0.294, 4, 0, 0.0, -46.0, 0.651, 0.006, 95.0, 3227.0, 0, 1);
  AddFactoryPreset("Snare Variator", 0.439, 1, 1, 0.548, -34.0, 0.0, 0.769, 225.0, 652.0, 0, 0);
  AddFactoryPreset("Strings Decor", 0.319, 4, 0, 0.339, -60.0, 0.062, 0.892, 253.0, 3227.0, 0, 1);
  AddFactoryPreset("Talking Bass", 0.134, 1, 0, 0.534, -60.0, 0.0, 0.33, 95.0, 215.0, 0, 1);
  AddFactoryPreset("Under Water", 0.725, 4, 1, 0.494, -46.0, 0.02, 0.0, 95.0, 3227.0, 0, 0);

  // Copies the defaults just set into the snapshot, so the audio thread's first block reads the
  // real values.
  WriteSnapshot();
  AddFeedbackSender(mActivitySender);
  AddFeedbackSender(mVoiceSender);

  SetMakeGraphicsFunc(
      [this]() -> igraphics::IGraphics*
      {
        // The hook is copied under the lock and called outside it. That way a slow factory never
        // holds the lock, and a concurrent SetEditorHooks cannot replace it mid-call.
        EditorFactory factory;
        {
          std::lock_guard<std::mutex> lock(Hooks().mLock);
          factory = Hooks().mFactory;
        }
        // With no factory installed, no editor is made.
        return factory ? factory(*this) : nullptr;
      });
  SetLayoutFunc(
      [this](igraphics::IGraphics* graphics)
      {
        EditorLayout layout;
        {
          std::lock_guard<std::mutex> lock(Hooks().mLock);
          layout = Hooks().mLayout;
        }
        if (layout)
          layout(*this, graphics);
      });
}

Orvane::~Orvane()
{
  // The timer calls into this object: stop it before any member goes.
  DestroyTimer();
}

void Orvane::SetEditorHooks(EditorFactory factory, EditorLayout layout)
{
  std::lock_guard<std::mutex> lock(Hooks().mLock);
  Hooks().mFactory = std::move(factory);
  Hooks().mLayout = std::move(layout);
}

void Orvane::OnEditorClosed()
{
  // Forgets the bar before the control is destroyed. The null update makes the UpdateFreqBar call
  // inside SetFreqBar do nothing.
  SetFreqBar(nullptr, nullptr);
}

void Orvane::OnParamChange(int paramIdx)
{
  // Every parameter is recopied, not only paramIdx, so the audio thread never needs to know which
  // one changed.
  WriteSnapshot();
  // Only a flag is set here, because this may run off the UI thread while the editor is being
  // destroyed.
  if (paramIdx == kLowFreq || paramIdx == kHighFreq)
    mFreqBarStale.store(true, std::memory_order_release);
}

void Orvane::OnIdleTick()
{
  mActivitySender.TransmitData(*this);
  mVoiceSender.TransmitData(*this);
  // The exchange takes the flag once. Two range changes between ticks give a single update that
  // reads both current values.
  if (mFreqBarStale.exchange(false, std::memory_order_acq_rel))
    UpdateFreqBar();
}

void Orvane::HostBeginGesture(int paramIdx)
{
  // The listener hears each call before the adapter does.
  if (mHostListener)
    mHostListener->BeginGesture(paramIdx);
  OrvaneBase::HostBeginGesture(paramIdx);
}

void Orvane::HostEndGesture(int paramIdx)
{
  if (mHostListener)
    mHostListener->EndGesture(paramIdx);
  OrvaneBase::HostEndGesture(paramIdx);
}

void Orvane::HostSetParamNormalized(int paramIdx, double normalizedValue)
{
  if (mHostListener)
    mHostListener->SetParamNormalized(paramIdx, normalizedValue);
  OrvaneBase::HostSetParamNormalized(paramIdx, normalizedValue);
}

bool Orvane::ResizeEditorWindow(int width, int height)
{
  // A refusal short-circuits, so the adapter never sees the resize. Without a listener, the call
  // goes straight to the adapter.
  if (mHostListener && !mHostListener->ResizeWindow(width, height))
    return false;
  return OrvaneBase::ResizeEditorWindow(width, height);
}

void Orvane::WriteSnapshot()
{
  constexpr auto relaxed = std::memory_order_relaxed;
  auto value = [this](int idx) { return GetParam(idx)->CurrentValue(); };
  mSnapFxLevel.store(value(kFxLevel), relaxed);
  // Integer and enum parameters are held as doubles, so the cast truncates: 4.0 becomes 4.
  mSnapResonators.store(static_cast<int>(value(kResonators)), relaxed);
  mSnapFilterType.store(static_cast<int>(value(kFilterType)), relaxed);
  mSnapResonance.store(value(kResonance), relaxed);
  mSnapThresholdDb.store(value(kThreshold), relaxed);
  mSnapAttack.store(value(kAttack), relaxed);
  mSnapRelease.store(value(kRelease), relaxed);
  mSnapLowFreq.store(value(kLowFreq), relaxed);
  mSnapHighFreq.store(value(kHighFreq), relaxed);
  mSnapCpuKiller.store(value(kCpuKiller) >= 0.5, relaxed);
  mSnapLimit.store(value(kLimit) >= 0.5, relaxed);
  // The release store follows all eleven relaxed stores. An acquiring exchange in
  // TakeSnapshotChange therefore sees every value stored before it.
  mSnapshotChanged.store(1, std::memory_order_release);
}

OrvaneParamSnapshot Orvane::ReadSnapshot() const
{
  constexpr auto relaxed = std::memory_order_relaxed;
  OrvaneParamSnapshot snapshot;
  // Relaxed loads are enough after TakeSnapshotChange's acquire. Without it, a copy can mix old
  // and new values.
  snapshot.mFxLevel = mSnapFxLevel.load(relaxed);
  snapshot.mResonators = mSnapResonators.load(relaxed);
  snapshot.mFilterType = mSnapFilterType.load(relaxed);
  snapshot.mResonance = mSnapResonance.load(relaxed);
  snapshot.mThreshold = mSnapThresholdDb.load(relaxed);
  snapshot.mAttack = mSnapAttack.load(relaxed);
  snapshot.mRelease = mSnapRelease.load(relaxed);
  snapshot.mLowFreq = mSnapLowFreq.load(relaxed);
  snapshot.mHighFreq = mSnapHighFreq.load(relaxed);
  snapshot.mCpuKiller = mSnapCpuKiller.load(relaxed);
  snapshot.mLimit = mSnapLimit.load(relaxed);
  return snapshot;
}

void Orvane::SetFreqBar(OrvaneFreqBarControl* bar, FreqBarUpdate update)
{
  mFreqBar = bar;
  mFreqBarUpdate = update;
  // A bar just built shows the current range straight away, not only after the next change.
  UpdateFreqBar();
}

void Orvane::UpdateFreqBar()
{
  // Both the bar and the update must be set. The markers follow the parameters' current values,
  // read on the UI thread.
  if (mFreqBar && mFreqBarUpdate)
    mFreqBarUpdate(*mFreqBar, GetParam(kLowFreq)->CurrentValue(), GetParam(kHighFreq)->CurrentValue());
}
} // namespace orvane
