/*
 * Writes and reads the state chunk as one 8-byte double per parameter in index order, and fills
 * the factory preset slots front to back. NextUnusedPreset returns the first slot not yet
 * initialized, so each Add call takes the next free slot and stops quietly once all are used. A
 * slot is filled either from the current values through SerializeParams or from a value list
 * written straight into its chunk.
 */
#include "IPlug/IPluginBase.h"

#include "IPlug/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace iplug
{
namespace
{
void CopyPresetName(char (&out)[IPreset::kMaxNameLength], const char* name)
{
  // strncpy leaves the buffer unterminated when the name is as long as the buffer or longer, so
  // the last byte is forced to 0 below; a 300-byte name keeps its first 255 bytes.
  std::strncpy(out, name, sizeof out - 1);
  out[sizeof out - 1] = 0;
}
} // namespace

IPluginBase::IPluginBase(int nParams, int nPresets) : IGEditorDelegate(nParams), mPresets(std::max(nPresets, 0)) {}

IPluginBase::~IPluginBase() = default;

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
  const int start = chunk.Size();
  for (int i = 0; i < NParams(); ++i)
  {
    const IParam* param = GetParam(i);
    const double value = param->CurrentValue();
    ORVANE_TRACE_POINT("iplug::IPluginBase::SerializeParams", "%d %s %f", i, param->Name(), value);
    // Put is compared with the chunk's expected size after this append, so every value must add
    // exactly 8 bytes; for the third parameter (i = 2) the size must reach start + 24, otherwise
    // the loop stops and returns false.
    if (chunk.Put(&value) != start + 8 * (i + 1))
      return false;
  }
  return true;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  int pos = startPos;
  // A negative pos from a short chunk ends the loop, and that -1 is what gets returned.
  for (int i = 0; i < NParams() && pos >= 0; ++i)
  {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    if (pos < 0)
      break;
    IParam* param = GetParam(i);
    // NaN or infinity from a damaged chunk would otherwise become the default or a range limit.
    if (std::isfinite(value))
      param->AssignValue(value);
    ORVANE_TRACE_POINT("iplug::IPluginBase::UnserializeParams", "%d %s %f", i, param->Name(), value);
  }
  // Runs even after a short read, so listeners also see the parameters that did change.
  OnAllParamsChanged(kPresetRecall);
  return pos;
}

IPreset* IPluginBase::NextUnusedPreset()
{
  for (IPreset& preset : mPresets)
  {
    if (!preset.mInitialized)
      return &preset;
  }
  return nullptr;
}

void IPluginBase::AddPresetsFromCurrentValues(const char* name, int count)
{
  for (int i = 0; i < count; ++i)
  {
    IPreset* preset = NextUnusedPreset();
    if (!preset)
      return;
    preset->mInitialized = true;
    CopyPresetName(preset->mName, name ? name : "Empty");
    SerializeParams(preset->mChunk);
  }
}

void IPluginBase::AddFactoryPresetFromList(const char* name, const double* values, int count)
{
  IPreset* preset = NextUnusedPreset();
  if (!preset)
    return;
  preset->mInitialized = true;
  CopyPresetName(preset->mName, name ? name : "Empty");
  for (int i = 0; i < NParams(); ++i)
  {
    const IParam* param = GetParam(i);
    // Only values[0..count) are read; the list built by AddFactoryPreset has a trailing 0.0, so it
    // is never empty even with no values.
    double value = i < count ? values[i] : param->Default();
    const IParam::EParamType type = param->Type();
    // std::trunc rounds toward zero: 2.7 becomes 2 and -1.5 becomes -1.
    if (type == IParam::kTypeBool || type == IParam::kTypeInt || type == IParam::kTypeEnum)
      value = std::trunc(value);
    preset->mChunk.Put(&value);
  }
}

const IPreset* IPluginBase::GetPreset(int idx) const
{
  // Both bounds are checked, so negative indices give null as well.
  return (idx >= 0 && idx < NPresets()) ? &mPresets[idx] : nullptr;
}

const char* IPluginBase::GetPresetName(int idx) const
{
  const IPreset* preset = GetPreset(idx);
  return preset ? preset->mName : "";
}
} // namespace iplug
