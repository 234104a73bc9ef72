/*
 * Clicks cycle the control's slot-0 value through evenly spaced states in 0 to 1, wrapping to 0
 * after the last. OnPrepare can re-derive the state count from a linked parameter. A per-state
 * disabled flag list is kept sized to that count.
 */
#include "graphics/ISwitchControlBase.h"

#include "IPlug/IParam.h"

#include <algorithm>

namespace igraphics
{

// The count is forced to at least 1. mDisabledStates can be sized from mNumStates because
// mNumStates is declared before it.
ISwitchControlBase::ISwitchControlBase(const IBounds& bounds, int paramIdx, IActionFunction action, int numStates)
    : IControl(bounds, paramIdx, std::move(action)), mNumStates(std::max(numStates, 1)),
      mDisabledStates(static_cast<std::size_t>(mNumStates), false)
{
  mDblAsSingleClick = true;
  mDirty = true;
}

void ISwitchControlBase::OnPrepare()
{
  if (const iplug::IParam* param = ParamObjectOfSlot(0))
  {
    // The difference is truncated to an int: Min 0 and Max 3 give 4 states.
    mNumStates = std::max(static_cast<int>(param->Max() - param->Min()) + 1, 1);
    // Every flag is reset to enabled, so states disabled before OnPrepare are forgotten.
    mDisabledStates.assign(static_cast<std::size_t>(mNumStates), false);
  }
}

void ISwitchControlBase::OnPointerDown(float /*x*/, float /*y*/, const IMouseKeys& /*mod*/)
{
  double v = SlotValue(0);
  if (mNumStates == 2)
  {
    // Any non-zero value counts as on and goes to 0.
    v = v == 0.0 ? 1.0 : 0.0;
  }
  else if (mNumStates > 2)
  {
    // With 4 states the step is 1/3: 0 → 0.333 → 0.667 → 1.0 → 0. With one state neither branch
    // runs and the value is stored unchanged.
    v += 1.0 / (mNumStates - 1);
    // A little above 1 still counts as the last state: n - 1 sums of 1/(n - 1) may overshoot.
    if (v > 1.0000000000000002)
      v = 0.0;
  }
  StoreValue(v, 0);
  mMouseDown = true;
  MarkDirty(true);
}

void ISwitchControlBase::OnPointerUp(float /*x*/, float /*y*/, const IMouseKeys& /*mod*/)
{
  mMouseDown = false;
  MarkDirty(false);
}

bool ISwitchControlBase::StateDisabled(int state) const
{
  return state >= 0 && state < static_cast<int>(mDisabledStates.size()) &&
         mDisabledStates[static_cast<std::size_t>(state)];
}

void ISwitchControlBase::SetStateDisabled(int state, bool disabled)
{
  // An out-of-range state is ignored, but the control is still marked dirty.
  if (state >= 0 && state < static_cast<int>(mDisabledStates.size()))
    mDisabledStates[static_cast<std::size_t>(state)] = disabled;
  MarkDirty(false);
}

} // namespace igraphics
