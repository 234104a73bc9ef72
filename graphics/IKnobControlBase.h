#pragma once

#include "graphics/IControl.h"

namespace igraphics
{

// The base of knobs: a vertical (or horizontal) drag turns the value, the wheel nudges it.
// Moving up (or right) increases it; the whole range takes (drag-area height or width) x gearing
// units of pointer travel, ten times as many with Shift or Control held. A stepped parameter's
// value snaps to its steps while dragging, and the wheel moves it one step per notch.
class IKnobControlBase : public IControl
{
public:
  IKnobControlBase(const IBounds& bounds, int paramIdx = -1, EDirection direction = kVertical, double gearing = 4.0);

  // [ui] Starts a drag from the current value; hides and locks the pointer when asked to; a
  // right click asks for the value.
  void OnPointerDown(float x, float y, const IMouseKeys& mod) override;
  // [ui] Shows the pointer again where it was hidden and ends the drag.
  void OnPointerUp(float x, float y, const IMouseKeys& mod) override;
  // [ui] Turns the value by the movement along the knob's direction.
  void OnPointerDrag(float x, float y, float dX, float dY, const IMouseKeys& mod) override;
  // [ui] One step per notch for a stepped parameter, else 0.01 (0.001 with Shift or Control).
  void OnWheel(float x, float y, const IMouseKeys& mod, float delta) override;
  // [ui] The rectangle whose size sets the drag's scale; default the hit rectangle.
  virtual IBounds DragArea() const { return mTargetRECT; }

  void SetHideCursorOnDrag(bool hide) { mHideCursorOnDrag = hide; }
  bool HideCursorOnDrag() const { return mHideCursorOnDrag; }
  EDirection Direction() const { return mDirection; }
  double Gearing() const { return mGearing; }
  void SetGearing(double gearing) { mGearing = gearing; }
  bool MouseIsDown() const { return mMouseDown; }

protected:
  // The value to store for v (0-1): v snapped to the parameter's steps when it is stepped.
  double Snapped(double v) const;

  bool mHideCursorOnDrag = true;
  EDirection mDirection;
  double mGearing;
  bool mMouseDown = false;
  double mDragValue = 0.0; // normalised, unsnapped
};

} // namespace igraphics
