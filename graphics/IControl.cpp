/*
 * The base control keeps its values in slots, each a pair of parameter index and normalized value,
 * and slot 0 exists from construction. A user change goes through StoreValue then MarkDirty(true),
 * which clamps to 0-1, marks the control dirty, sends each bound parameter to the delegate, syncs
 * sibling controls and runs the action function. Host values go through ApplyHostValue, which
 * redraws without sending anything back. The code also tracks hover, dispatches gestures, opens
 * the value prompt, moves and resizes the control, and times animations.
 */
#include "graphics/IControl.h"

#include "IPlug/IGEditorDelegate.h"
#include "IPlug/IParam.h"
#include "graphics/IGraphics.h"
#include "graphics/IPopupMenu.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace igraphics
{

namespace
{
double SteadySeconds()
{
  // Uses the steady clock, which does not go backwards, so elapsed animation time does not shrink.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

IControl::IControl(const IBounds& bounds, int paramIdx, IActionFunction action)
    : mRECT(bounds), mTargetRECT(bounds), mActionFunc(std::move(action))
{
  mVals.emplace_back(paramIdx, 0.0);
}

// --- pointer, keys and drops ----------------------------------------------------------------------

void IControl::OnPointerDown(float x, float y, const IMouseKeys& mod)
{
  // Only the right button opens the value prompt. Other presses do nothing in the base control.
  if (mod.R)
    AskForValue(SlotAtPoint(x, y));
}

void IControl::OnDoubleClick(float x, float y, const IMouseKeys& /*mod*/)
{
  AskForValue(SlotAtPoint(x, y));
}

void IControl::OnHover(float /*x*/, float /*y*/, const IMouseKeys& /*mod*/)
{
  // Only the first hover after the pointer enters redraws the control. Repeated hover events
  // change nothing.
  const bool was = mMouseIsOver;
  mMouseIsOver = true;
  if (!was)
    MarkDirty(false);
}

void IControl::OnHoverEnd()
{
  if (!mMouseIsOver)
    return;
  mMouseIsOver = false;
  MarkDirty(false);
}

void IControl::OnDropPaths(const std::vector<std::string>& paths)
{
  // Only the first path is passed on, as text.
  if (!paths.empty())
    OnDropText(paths.front().c_str());
}

bool IControl::OnTouchGesture(const IGestureInfo& info)
{
  const auto it = mGestureFuncs.find(info.kind);
  if (it == mGestureFuncs.end())
    return false;
  // The gesture is recorded only when a handler exists. A return of false tells the caller that no
  // handler took it.
  mLastGesture = info.kind;
  it->second(*this, info);
  return true;
}

// --- menus and drawing ------------------------------------------------------------------------------

void IControl::OnMenuChoice(IPopupMenu* menu, int valueSlot)
{
  const iplug::IParam* param = ParamObjectOfSlot(valueSlot);
  if (!menu || valueSlot < 0 || !param || mPromptDisabled)
    return;
  const int chosen = menu->ChosenItemIdx();
  if (chosen < 0)
    return;
  // The item's own value: the value menu lists the display texts in order, and an integer
  // parameter's texts need not start at 0.
  double value = chosen;
  param->DisplayTextAt(chosen, &value);
  ApplyUserValue(param->ToUnit(value), valueSlot);
}

void IControl::PaintHostHighlight(IGraphics& g)
{
  if (mHostHighlight)
    g.PaintCircle(mHighlightColor, mTargetRECT.R - 5.f, mTargetRECT.T + 5.f, 2.f);
}

// --- values ---------------------------------------------------------------------------------------

void IControl::BindParam(int paramIdx, int valueSlot)
{
  if (valueSlot < 0 || valueSlot >= SlotCount())
    return;
  mVals[static_cast<std::size_t>(valueSlot)].first = paramIdx;
  MarkDirty(false, valueSlot);
}

void IControl::ApplyHostValue(double value, int valueSlot)
{
  // Host updates are ignored while this control is captured, so the value does not jump under the
  // pointer.
  if (mGraphics && mGraphics->ControlIsCaptured(this))
    return;
  if (valueSlot < 0 || valueSlot >= SlotCount() || SlotValue(valueSlot) == value)
    return;
  StoreValue(value, valueSlot);
  // MarkDirty(false) clamps and redraws but triggers no action, so the value is not sent back to
  // the host.
  MarkDirty(false);
}

void IControl::ApplyUserValue(double value, int valueSlot)
{
  if (valueSlot < 0 || valueSlot >= SlotCount() || SlotValue(valueSlot) == value)
    return;
  StoreValue(value, valueSlot);
  // Unlike the host path, this triggers the action, so the value reaches the delegate and the
  // sibling controls.
  MarkDirty(true, valueSlot);
}

void IControl::ResetToDefault(int valueSlot)
{
  // With one slot, any slot argument means slot 0. Otherwise -1 resets every slot, and a slot
  // without a parameter keeps its value.
  if (SlotCount() == 1)
    valueSlot = 0;
  for (int i = 0; i < SlotCount(); ++i)
  {
    if (valueSlot >= 0 && i != valueSlot)
      continue;
    if (const iplug::IParam* param = ParamObjectOfSlot(i))
      StoreValue(param->ToUnit(param->Default()), i);
  }
  MarkDirty(true, valueSlot);
}

void IControl::StoreValue(double value, int valueSlot)
{
  if (valueSlot >= 0 && valueSlot < SlotCount())
    mVals[static_cast<std::size_t>(valueSlot)].second = value;
}

void IControl::ValueFromPointer(float x, float y, int direction, const IBounds& bounds, int valueSlot, double maxValue)
{
  if (bounds.W() <= 0.f || bounds.H() <= 0.f)
    return;
  x = std::clamp(x, bounds.L, bounds.R);
  y = std::clamp(y, bounds.T, bounds.B);
  double v = direction == kHorizontal ? (x - bounds.L) / bounds.W() : 1.0 - (y - bounds.T) / bounds.H();
  // The value is rounded to steps of 0.001 and then capped. Example: x at 40% of the width gives
  // 0.4, and y three quarters down gives 0.25, since vertical values rise from bottom to top.
  v = std::min(std::round(v / 0.001) * 0.001, maxValue);
  for (int i = 0; i < SlotCount(); ++i)
    if (valueSlot < 0 || i == valueSlot)
      StoreValue(v, i);
  MarkDirty(true, valueSlot);
}

void IControl::MarkDirty(bool triggerAction, int valueSlot)
{
  // With one slot, any index, including -1, narrows to slot 0. An index past the end makes last
  // fall below first, so both loops run zero times.
  if (SlotCount() == 1)
    valueSlot = 0;
  const int first = valueSlot < 0 ? 0 : valueSlot;
  const int last = valueSlot < 0 ? SlotCount() - 1 : std::min(valueSlot, SlotCount() - 1);
  // Values stored earlier are clamped here, because StoreValue itself does not clamp.
  for (int i = first; i <= last; ++i)
    StoreValue(std::clamp(SlotValue(i), 0.0, 1.0), i);
  mDirty = true;

  if (!triggerAction)
    return;
  for (int i = first; i <= last; ++i)
  {
    // Slots without a parameter are not sent, but the action function still runs.
    if (ParamOfSlot(i) < 0)
      continue;
    SendParamToDelegate(ParamOfSlot(i), SlotValue(i));
    if (mGraphics)
      mGraphics->SyncSiblingControls(*this, i);
  }
  if (mActionFunc)
    mActionFunc(*this);
}

void IControl::AskForValue(int valueSlot)
{
  const iplug::IParam* param = ParamObjectOfSlot(valueSlot);
  if (valueSlot < 0 || !param || mPromptDisabled || !mGraphics)
    return;
  IBounds rect = mRECT;
  // With no display texts, the prompt gets a 40 x 16 box centred on the control instead of the
  // whole control.
  if (param->DisplayTextCount() == 0)
  {
    const float cx = mRECT.MW();
    const float cy = mRECT.MH();
    rect = IBounds(cx - 20.f, cy - 8.f, cx + 20.f, cy + 8.f);
  }
  mGraphics->AskForValue(*this, rect, valueSlot);
  MarkDirty(false);
}

// --- geometry and state ------------------------------------------------------------------------------

void IControl::MoveTo(float x, float y)
{
  // Negative targets clamp to 0. Both rectangles move by the same offset, so the target keeps its
  // place relative to the drawing rectangle.
  const float dx = std::max(x, 0.f) - mRECT.L;
  const float dy = std::max(y, 0.f) - mRECT.T;
  mRECT = mRECT.GetTranslated(dx, dy);
  mTargetRECT = mTargetRECT.GetTranslated(dx, dy);
  mMouseIsOver = false;
  OnBoundsChanged();
}

void IControl::SetExtent(float w, float h)
{
  mRECT = IBounds(mRECT.L, mRECT.T, mRECT.L + std::max(w, 0.f), mRECT.T + std::max(h, 0.f));
  // Unlike MoveTo, this resets the target rectangle to the drawing rectangle, dropping any
  // difference between them.
  mTargetRECT = mRECT;
  mMouseIsOver = false;
  OnBoundsChanged();
}

void IControl::SetHidden(bool hide)
{
  mHidden = hide;
  MarkDirty(false);
}

void IControl::SetInactive(bool inactive)
{
  mDisabled = inactive;
  // An inactive control draws at a quarter weight. Reactivating sets the weight to 1, overwriting
  // any other weight set before.
  mBlend.mWeight = inactive ? 0.25f : 1.f;
  MarkDirty(false);
}

void IControl::OnAnimationDone()
{
  // The function is cleared before the end action runs, so that action can start a new animation
  // without it being wiped.
  mAnimationFunc = nullptr;
  MarkDirty(false);
  if (mAnimationEndActionFunc)
    mAnimationEndActionFunc(*this);
}

void IControl::SetAnimation(IAnimationFunction f, double durationMs)
{
  mAnimationFunc = std::move(f);
  mAnimationStartTime = SteadySeconds();
  mAnimationDuration = durationMs;
}

double IControl::AnimationProgress() const
{
  // No animation, or a duration of zero or less, reads as finished. Example: 150 ms into a 300 ms
  // animation gives 0.5.
  if (!mAnimationFunc || mAnimationDuration <= 0.0)
    return 1.0;
  const double elapsedMs = (SteadySeconds() - mAnimationStartTime) * 1000.0;
  return std::clamp(elapsedMs / mAnimationDuration, 0.0, 1.0);
}

// --- slots -----------------------------------------------------------------------------------------

int IControl::ParamOfSlot(int valueSlot) const
{
  return valueSlot >= 0 && valueSlot < SlotCount() ? mVals[static_cast<std::size_t>(valueSlot)].first : -1;
}

const iplug::IParam* IControl::ParamObjectOfSlot(int valueSlot) const
{
  const int paramIdx = ParamOfSlot(valueSlot);
  // Returns null without a delegate, and for an unbound or out-of-range slot.
  return paramIdx >= 0 && mDelegate ? mDelegate->GetParam(paramIdx) : nullptr;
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

int IControl::AddSlot(int paramIdx, double value)
{
  mVals.emplace_back(paramIdx, value);
  // Slot indices are positions in the list, so the new slot is the last one.
  return SlotCount() - 1;
}

void IControl::SendParamToDelegate(int paramIdx, double normalizedValue)
{
  if (mDelegate)
    mDelegate->SetParamFromEditor(paramIdx, normalizedValue);
}

} // namespace igraphics
