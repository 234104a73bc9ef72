/*
 * Default behaviour of the editor delegate. It owns one heap-allocated parameter per index and
 * routes editor traffic through virtual hooks, so most defaults here just forward to another hook.
 * Opening the editor and restoring state both push every parameter's normalised value through
 * SendParamValueToEditor, which by default only calls OnParamChangeForEditor with kDelegate.
 * SetSizeConstraints orders each pair so that ClampEditorSize always gets a valid range.
 */
#include "IPlug/IEditorDelegate.h"

#include "IPlug/Trace.h"

#include <algorithm>

namespace iplug
{
const char* ParamSourceName(int source)
{
  // The order follows the EParamSource codes 0..6, so the enum value indexes the table directly. A
  // new source needs a name here because the array is sized by kNumParamSources.
  static const char* const kNames[kNumParamSources] = {"Reset",           "Host",      "Preset", "UI",
                                                       "Editor Delegate", "Recompile", "Unknown"};
  // Any code outside 0..kNumParamSources-1, such as -1 or 7, falls back to "Unknown" instead of
  // reading past the table.
  return (source >= 0 && source < kNumParamSources) ? kNames[source] : kNames[kUnknown];
}

IEditorDelegate::IEditorDelegate(int nParams)
{
  // A negative count reserves nothing, and the loop below then adds no parameters.
  mParams.reserve(std::max(nParams, 0));
  for (int i = 0; i < nParams; ++i)
    mParams.push_back(std::make_unique<IParam>());
}

IEditorDelegate::~IEditorDelegate() = default;

void* IEditorDelegate::OpenEditorView(void*)
{
  OnEditorOpened();
  return nullptr;
}

void IEditorDelegate::CloseEditorView()
{
  OnEditorClosed();
}

void IEditorDelegate::OnHostViewResized(int, int) {}

void IEditorDelegate::OnEditorOpened()
{
  SendAllParamValuesToEditor();
}

void IEditorDelegate::OnParamChange(int paramIdx, EParamSource source, int)
{
  ORVANE_TRACE_POINT("iplug::IEditorDelegate::OnParamChange", "idx:%i src:%s\n", paramIdx, ParamSourceName(source));
  OnParamChange(paramIdx);
}

void IEditorDelegate::OnAllParamsChanged(EParamSource source)
{
  for (int i = 0; i < NParams(); ++i)
  {
    // -1 is the same sample offset that OnParamChange takes by default.
    OnParamChange(i, source, -1);
    OnParamChangeForEditor(i, source);
  }
}

void IEditorDelegate::OnStateRestored()
{
  SendAllParamValuesToEditor();
}

void IEditorDelegate::SendMessageToPlugin(int msgTag, int dataSize, const void* data)
{
  // The control tag is always -1 here, and the result of OnArbitraryMessage is dropped.
  OnArbitraryMessage(msgTag, -1, dataSize, data);
}

void IEditorDelegate::SendMidiToEditor(const IMidiEvent& msg)
{
  OnMidiEventForEditor(msg);
}

void IEditorDelegate::SendSysExToEditor(const ISysEx& msg)
{
  OnSysExForEditor(msg);
}

void IEditorDelegate::SendParamValueToEditor(int paramIdx, double, bool)
{
  // The value and normalized arguments are ignored; only the hook is notified.
  OnParamChangeForEditor(paramIdx, kDelegate);
}

void IEditorDelegate::SetParamFromEditor(int paramIdx, double normalizedValue)
{
  if (IParam* param = GetParam(paramIdx))
  {
    // An index out of range gives a null parameter, so the request is dropped and no hook runs.
    param->AssignNormalised(normalizedValue);
    OnParamChangeForEditor(paramIdx, kUI);
  }
}

bool IEditorDelegate::ClampEditorSize(int& width, int& height) const
{
  const int clampedWidth = std::clamp(width, mMinWidth, mMaxWidth);
  const int clampedHeight = std::clamp(height, mMinHeight, mMaxHeight);
  // With limits 10..100000, a request of 5 x 200 becomes 10 x 200 and returns false.
  const bool within = clampedWidth == width && clampedHeight == height;
  width = clampedWidth;
  height = clampedHeight;
  return within;
}

IParam* IEditorDelegate::GetParam(int paramIdx)
{
  return (paramIdx >= 0 && paramIdx < NParams()) ? mParams[paramIdx].get() : nullptr;
}

const IParam* IEditorDelegate::GetParam(int paramIdx) const
{
  return (paramIdx >= 0 && paramIdx < NParams()) ? mParams[paramIdx].get() : nullptr;
}

void IEditorDelegate::SetEditorSize(int width, int height)
{
  mEditorWidth = width;
  mEditorHeight = height;
}

void IEditorDelegate::SetSizeConstraints(int widthA, int widthB, int heightA, int heightB)
{
  // Swapped arguments still give a valid range: widths (800, 400) make the minimum 400 and the
  // maximum 800, which std::clamp in ClampEditorSize needs.
  mMinWidth = std::min(widthA, widthB);
  mMaxWidth = std::max(widthA, widthB);
  mMinHeight = std::min(heightA, heightB);
  mMaxHeight = std::max(heightA, heightB);
}

void IEditorDelegate::SendAllParamValuesToEditor()
{
  // normalized is true, so overrides must not convert this value again.
  for (int i = 0; i < NParams(); ++i)
    SendParamValueToEditor(i, mParams[i]->NormalisedValue(), true);
}
} // namespace iplug
