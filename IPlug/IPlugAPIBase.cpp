/*
 * Builds the host-facing plug-in from its configuration record and carries values between threads.
 * Editor actions become host notifications and parameter changes, while host updates, state
 * restores and audio-thread MIDI wait in queues that OnTimer drains into the editor on each tick.
 * OnTimer, OpenEditorView and CloseEditorView all hold the editor-tick lock, so no delivery
 * overlaps opening or closing the editor. The timer's callback captures this object, so the timer
 * must be gone before the object is.
 */
#include "IPlug/IPlugAPIBase.h"

#include "IPlug/HostIdentification.h"
#include "IPlug/Trace.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace iplug
{
namespace
{
// Null becomes an empty string, and longer texts keep only their first 128 bytes.
std::string CutTo128(const char* text)
{
  return std::string(text ? text : "").substr(0, 128);
}

// The time stamp of the last plug-in construction, shared by the process.
void StampTraceTime()
{
  // The lock guards the one shared stamp buffer, since instances may be constructed on several
  // threads at once.
  static std::mutex sLock;
  static char sTimeStamp[64] = "";
  std::lock_guard<std::mutex> lock(sLock);
  FormatTraceTimeStamp(std::time(nullptr), sTimeStamp, sizeof sTimeStamp);
  ORVANE_TRACE_POINT("iplug::IPlugAPIBase::IPlugAPIBase", "%s", sTimeStamp);
}
} // namespace

IPlugAPIBase::IPlugAPIBase(const PluginSetupRecord& config, int plugAPI)
    : IPluginBase(config.mNParams, config.mNPresets)
{
  mPluginName = CutTo128(config.mPluginName);
  mProductName = CutTo128(config.mProductName);
  mMfrName = CutTo128(config.mMfrName);
  mVersion = config.mVendorVersion;
  mUniqueID = config.mUniqueID;
  mMfrID = config.mMfrID;
  mHasUI = config.mPlugHasUI;
  mHostResize = config.mPlugHostResize;
  SetEditorSize(config.mPlugWidth, config.mPlugHeight);
  mPlugAPI = plugAPI;
  SetSizeConstraints(config.mPlugWidthLimitA, config.mPlugWidthLimitB, config.mPlugHeightLimitA,
                     config.mPlugHeightLimitB);
  mStateChunks = config.mPlugDoesChunks;
  mBundleID = config.mBundleID ? config.mBundleID : "";
  mAppGroupID = config.mAppGroupID ? config.mAppGroupID : "";
  StampTraceTime();
}

IPlugAPIBase::~IPlugAPIBase()
{
  // The timer's callback calls OnTimer on this object, so the timer has to stop before the
  // object's members are torn down.
  DestroyTimer();
}

void IPlugAPIBase::BeginParamGesture(int paramIdx)
{
  HostBeginGesture(paramIdx);
}

void IPlugAPIBase::SetParamFromEditor(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  param->AssignNormalised(normalizedValue);
  HostSetParamNormalized(paramIdx, normalizedValue);
  OnParamChange(paramIdx, kUI, -1);
  param->AssignNormalised(normalizedValue);
  OnParamChangeForEditor(paramIdx, kUI);
}

void IPlugAPIBase::EndParamGesture(int paramIdx)
{
  HostEndGesture(paramIdx);
}

bool IPlugAPIBase::ResizeFromEditor(int width, int height, bool needsPlatformResize)
{
  return needsPlatformResize ? ResizeEditorWindow(width, height) : true;
}

void IPlugAPIBase::SendMessageFromEditor(int msgTag, int ctrlTag, int dataSize, const void* data)
{
  OnArbitraryMessage(msgTag, ctrlTag, dataSize, data);
}

void IPlugAPIBase::QueueMidiFromEditor(const IMidiEvent& msg)
{
  mMidiFromEditor.Push(msg);
}

void IPlugAPIBase::QueueSysExFromEditor(const ISysEx& msg)
{
  mSysExFromEditor.Push(msg);
}

void IPlugAPIBase::InformHostOfAllParams()
{
  // GetParam's result is not checked here, so every index below NParams() must have a parameter.
  for (int i = 0; i < NParams(); ++i)
    HostSetParamNormalized(i, GetParam(i)->NormalisedValue());
}

bool IPlugAPIBase::StateEquals(const IByteChunk& chunk, int startPos) const
{
  int pos = startPos;
  for (int i = 0; i < NParams(); ++i)
  {
    double stored = 0.0;
    pos = chunk.Get(&stored, pos);
    // Get returns a negative position when the chunk ends before this parameter's value.
    if (pos < 0)
      return false;
    // Both are cut to 32-bit floats before they are compared, but the bound is the decimal
    // 0.00001 (a float bound would lie just below it and refuse a difference of exactly
    // 0.00001f).
    const float difference = static_cast<float>(stored) - static_cast<float>(GetParam(i)->CurrentValue());
    // The negated less-than also rejects a NaN difference, because NaN compares false with
    // everything.
    if (!(std::fabs(static_cast<double>(difference)) < 0.00001))
      return false;
  }
  return true;
}

void IPlugAPIBase::QueueParamValueForEditor(int paramIdx, double value, bool normalized)
{
  const IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  // The queue always holds own units. A normalised value goes through FromUnit, which also clamps
  // it to the range, and Push drops the update when the queue is full.
  mParamsForEditor.Push({paramIdx, normalized ? param->FromUnit(value) : value});
}

void IPlugAPIBase::SetHost(const char* name, int version)
{
  mHostName = name ? name : "";
  mHost = ClassifyHostName(mHostName.c_str());
  mHostVersion = version;
  char versionText[48];
  // The version packs major, minor and patch into bytes, so 0x00020103 gives v2.1.3.
  std::snprintf(versionText, sizeof versionText, "v%d.%d.%d", version >> 16, (version >> 8) & 0xFF, version & 0xFF);
  ORVANE_TRACE_POINT("iplug::IPlugAPIBase::SetHost", "host_%sknown:%s:%s", mHost ? "" : "un", mHostName.c_str(),
                     versionText);
  OnHostRecognised();
}

void* IPlugAPIBase::OpenEditorView(void* parent)
{
  void* view = nullptr;
  {
    std::lock_guard lock(mEditorTickLock);
    if (mTimerTiedToEditor)
      OnTimer();
    view = IPluginBase::OpenEditorView(parent);
  }
  // Outside the lock: replacing a running timer waits for its tick, which takes the lock.
  if (mTimerTiedToEditor)
    CreateTimer();
  return view;
}

void IPlugAPIBase::CloseEditorView()
{
  // The timer is stopped before the lock is taken, so the wait for a running tick, which needs
  // that lock, is not made under it.
  if (mTimerTiedToEditor)
    DestroyTimer();
  std::lock_guard lock(mEditorTickLock);
  IPluginBase::CloseEditorView();
}

void IPlugAPIBase::OnStateRestored()
{
  // Only a flag is set here. The next tick sends every value, so several restores between two
  // ticks cost one refresh.
  mEditorRefreshPending.store(true, std::memory_order_release);
}

void IPlugAPIBase::OnTimer()
{
  std::lock_guard lock(mEditorTickLock);
  if (mHasUI)
  {
    ParamTuple param;
    while (mParamsForEditor.Pop(param))
      SendParamValueToEditor(param.mIdx, param.mValue, false);
    // exchange clears the flag in the same step that reads it. A restore that arrives during the
    // refresh raises the flag again and is handled on the next tick.
    if (mEditorRefreshPending.exchange(false, std::memory_order_acq_rel))
      SendAllParamValuesToEditor();
    IMidiEvent midi;
    while (mMidiForEditor.Pop(midi))
      SendMidiToEditor(midi);
    ISysEx sysEx;
    while (mSysExForEditor.Pop(sysEx))
      SendSysExToEditor(sysEx);
  }
  OnIdleTick();
}

void IPlugAPIBase::CreateTimer()
{
  // The old timer is destroyed first, so at most one timer calls OnTimer at a time.
  DestroyTimer();
  mTimer = Timer::Create([this](Timer&) { OnTimer(); }, kEditorTimerIntervalMs);
}

void IPlugAPIBase::DestroyTimer()
{
  mTimer.reset();
}
} // namespace iplug
