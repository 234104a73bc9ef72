#pragma once

#include "graphics/IControl.h"

#include <vector>

namespace igraphics
{

// The base of switches: each click moves the value to the next of its states (0, 1/(n-1), ...,
// 1, then 0 again); two states toggle. A double click counts as a click.
class ISwitchControlBase : public IControl
{
public:
  ISwitchControlBase(const IBounds& bounds, int paramIdx = -1, IActionFunction action = nullptr, int numStates = 2);

  // [ui] Steps to the next state and sends it on as a user change.
  void OnPointerDown(float x, float y, const IMouseKeys& mod) override;
  // [ui] Ends the click.
  void OnPointerUp(float x, float y, const IMouseKeys& mod) override;
  // [ui] A linked parameter sets the number of states: int(max - min) + 1.
  void OnPrepare() override;

  int NumStates() const { return mNumStates; }
  bool StateDisabled(int state) const;
  void SetStateDisabled(int state, bool disabled);
  bool MouseIsDown() const { return mMouseDown; }

protected:
  int mNumStates;
  std::vector<bool> mDisabledStates;
  bool mMouseDown = false;
};

} // namespace igraphics
