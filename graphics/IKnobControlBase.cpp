/*
 * Knob input turns pointer drags and wheel notches into changes of the control's first value slot.
 * A pointer-down records the starting normalised value, and each drag adds the movement, scaled by
 * the drag area and the gearing, to that running total. The total is then snapped and stored, so
 * steps never swallow small movements. The wheel works from the slot's stored value instead.
 */
#include "graphics/IKnobControlBase.h"

#include "IPlug/IParam.h"
#include "graphics/IGraphics.h"

#include <algorithm>

namespace igraphics
{

namespace
{
bool SteppedParam(const iplug::IParam* param)
{
  return param && param->IsStepped() && param->Step() > 0.0;
}
} // namespace

IKnobControlBase::IKnobControlBase(const IBounds& bounds, int paramIdx, EDirection direction, double gearing)
    : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing)
{
}

void IKnobControlBase::OnPointerDown(float x, float y, const IMouseKeys& mod)
{
  mMouseDown = true;
  // The drag is relative: it continues from the value the slot holds now, not from where the
  // pointer is.
  mDragValue = SlotValue(0);
  if (mHideCursorOnDrag && mGraphics)
    mGraphics->SetPointerHidden(true, true);
  if (mod.R)
    AskForValue(SlotAtPoint(x, y));
}

void IKnobControlBase::OnPointerUp(float /*x*/, float /*y*/, const IMouseKeys& /*mod*/)
{
  if (mHideCursorOnDrag && mGraphics)
    mGraphics->SetPointerHidden(false, true);
  mMouseDown = false;
  MarkDirty(false);
}

void IKnobControlBase::OnPointerDrag(float /*x*/, float /*y*/, float dX, float dY, const IMouseKeys& mod)
{
  const double gearing = (mod.S || mod.C) ? 10.0 * mGearing : mGearing;
  const IBounds b = DragArea();
  // Zero gearing would divide by zero, so the drag is ignored.
  if (gearing == 0.0)
    return;
  if (mDirection == kVertical)
  {
    // T - B is minus the height, so an upward move (negative dY) adds to the value. With height
    // 100 and gearing 4, dY = -400 gives +1.0, the whole range.
    if (b.H() > 0.f)
      mDragValue += static_cast<double>(dY) / static_cast<double>(b.T - b.B) / gearing;
  }
  else if (b.W() > 0.f)
  {
    mDragValue += static_cast<double>(dX) / static_cast<double>(b.R - b.L) / gearing;
  }
  mDragValue = std::clamp(mDragValue, 0.0, 1.0);
  StoreValue(Snapped(mDragValue), 0);
  MarkDirty(true);
}

void IKnobControlBase::OnWheel(float /*x*/, float /*y*/, const IMouseKeys& mod, float delta)
{
  const iplug::IParam* param = ParamObjectOfSlot(0);
  double v = SlotValue(0);
  if (SteppedParam(param) && delta != 0.f)
  {
    // Only the sign of delta counts: any notch moves exactly one step in real units.
    const double step = delta > 0.f ? param->Step() : -param->Step();
    v = param->ToUnit(param->FromUnit(v) + step);
  }
  else
  {
    v += static_cast<double>(delta) * ((mod.S || mod.C) ? 0.001 : 0.01);
  }
  StoreValue(v, 0);
  MarkDirty(true);
}

double IKnobControlBase::Snapped(double v) const
{
  const iplug::IParam* param = ParamObjectOfSlot(0);
  if (!SteppedParam(param))
    return v;
  // This goes through real units so the parameter's own ClampToRange applies, then maps back and
  // keeps the result within 0-1.
  return std::clamp(param->ToUnit(param->ClampToRange(param->FromUnit(v))), 0.0, 1.0);
}

} // namespace igraphics
