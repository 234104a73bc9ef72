#include "graphics/IControl.h"

#include "IPlug/IGEditorDelegate.h"
#include "graphics/IGraphics.h"

#include <algorithm>

namespace igraphics
{

IControl::IControl(const IBounds& bounds, int paramIdx, IActionFunction action)
    : mRECT(bounds), mTargetRECT(bounds), mActionFunc(std::move(action))
{
  mVals.emplace_back(paramIdx, 0.0);
}

void IControl::PaintHostHighlight(IGraphics& g)
{
  if (mHostHighlight)
    g.PaintCircle(mHighlightColor, mTargetRECT.R - 5.f, mTargetRECT.T + 5.f, 2.f);
}

void IControl::ApplyHostValue(double value, int valueSlot)
{
  if (mGraphics && mGraphics->ControlIsCaptured(this))
    return;
  if (valueSlot < 0 || valueSlot >= SlotCount() || SlotValue(valueSlot) == value)
    return;
  StoreValue(value, valueSlot);
  MarkDirty(false);
}

void IControl::StoreValue(double value, int valueSlot)
{
  if (valueSlot >= 0 && valueSlot < SlotCount())
    mVals[static_cast<std::size_t>(valueSlot)].second = value;
}

void IControl::SetHidden(bool hide)
{
  mHidden = hide;
  MarkDirty(false);
}

void IControl::SetInactive(bool inactive)
{
  mDisabled = inactive;
  mBlend.mWeight = inactive ? 0.25f : 1.f;
  MarkDirty(false);
}

void IControl::MarkDirty(bool triggerAction, int valueSlot)
{
  if (SlotCount() == 1)
    valueSlot = 0;
  const int first = valueSlot < 0 ? 0 : valueSlot;
  const int last = valueSlot < 0 ? SlotCount() - 1 : std::min(valueSlot, SlotCount() - 1);
  for (int i = first; i <= last; ++i)
    StoreValue(std::clamp(SlotValue(i), 0.0, 1.0), i);
  mDirty = true;

  if (!triggerAction)
    return;
  for (int i = first; i <= last; ++i)
  {
    if (ParamOfSlot(i) < 0)
      continue;
    SendParamToDelegate(ParamOfSlot(i), SlotValue(i));
    if (mGraphics)
      mGraphics->SyncSiblingControls(*this, i);
  }
  if (mActionFunc)
    mActionFunc(*this);
}

int IControl::ParamOfSlot(int valueSlot) const
{
  return valueSlot >= 0 && valueSlot < SlotCount() ? mVals[static_cast<std::size_t>(valueSlot)].first : -1;
}

int IControl::SlotOfParam(int paramIdx) const
{
  if (paramIdx < 0)
    return -1;
  for (int i = 0; i < SlotCount(); ++i)
    if (mVals[static_cast<std::size_t>(i)].first == paramIdx)
      return i;
  return -1;
}

double IControl::SlotValue(int valueSlot) const
{
  return valueSlot >= 0 && valueSlot < SlotCount() ? mVals[static_cast<std::size_t>(valueSlot)].second : 0.0;
}

void IControl::SendParamToDelegate(int paramIdx, double normalizedValue)
{
  if (mDelegate)
    mDelegate->SetParamFromEditor(paramIdx, normalizedValue);
}

int IControl::AddSlot(int paramIdx, double value)
{
  mVals.emplace_back(paramIdx, value);
  return SlotCount() - 1;
}

} // namespace igraphics
