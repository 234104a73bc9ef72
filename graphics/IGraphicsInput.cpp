// Input dispatch: which control an event reaches, pointer capture, hover tracking, wheel, keys
// and drops, the gestures a mouse-down begins, and the drag-resize of the corner handle.
#include "IPlug/IGEditorDelegate.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"

#include <algorithm>
#include <cstdio>

namespace igraphics
{

// --- finding the control ----------------------------------------------------------------------------

bool IGraphics::SkippedByScan(const IControl& control, bool hoverScan) const
{
  // Hidden controls and controls that ignore the mouse are always skipped. A disabled control is
  // kept only if it opts in for this kind of scan: hover, or clicks and other events.
  if (control.IsHidden() || control.IgnoresMouse())
    return true;
  if (control.IsDisabled() && !(hoverScan ? control.MouseOverWhenDisabled() : control.MouseEventsWhenDisabled()))
    return true;
  return false;
}

IControl* IGraphics::ControlUnderPointer(float x, float y, bool capture, bool hoverScan, std::int64_t pointerId)
{
  // A pointer that is already captured keeps its control wherever it moves, so a drag continues
  // outside the control's area.
  if (const auto it = mCaptures.find(pointerId); it != mCaptures.end())
    return it->second.mControl;

  IControl* found = nullptr;
  int foundIdx = -1;
  // The corner resizer and then the performance display come before every control. They are
  // matched by rectangle only, and neither SkippedByScan nor mEnableMouseOver applies to them.
  if (mCornerResizer && mCornerResizer->GetRECT().Contains(x, y))
    found = mCornerResizer.get();
  else if (mPerfDisplay && mPerfDisplay->GetRECT().Contains(x, y))
    found = mPerfDisplay.get();
  else if (!hoverScan || mEnableMouseOver)
  {
    // The background (index 0) takes clicks but never becomes the mouse-over control.
    const int lowest = hoverScan ? 1 : 0;
    // Scanning from the last control down makes the topmost one, the one added latest, win an
    // overlap.
    for (int i = NControls() - 1; i >= lowest; --i)
    {
      IControl& c = *mControls[static_cast<std::size_t>(i)];
      if (SkippedByScan(c, hoverScan) || !c.HitTest(x, y))
        continue;
      found = &c;
      foundIdx = i;
      break;
    }
  }

  if (capture && found)
  {
    // In multi-touch mode, a control already held by another pointer that does not want
    // multi-touch gives no result. No capture is recorded for it.
    if (mEnableMultiTouch && !found->WantsMultiTouch() && ControlIsCaptured(found))
      return nullptr;
    mCaptures[pointerId].mControl = found;
  }
  if (hoverScan)
    mMouseOverIdx = foundIdx;
  return found;
}

bool IGraphics::ControlIsCaptured(const IControl* control) const
{
  return std::any_of(mCaptures.begin(), mCaptures.end(),
                     [&](const auto& entry) { return entry.second.mControl == control; });
}

// --- captures and gestures --------------------------------------------------------------------------

void IGraphics::EndGestures(const Capture& capture)
{
  for (int paramIdx : capture.mGestures)
    mDelegate->EndParamGesture(paramIdx);
}

void IGraphics::ReleaseCapturedControls()
{
  // Moved out first: a delegate reacting to a gesture's end may come back here.
  const auto captures = std::move(mCaptures);
  // A moved-from map is in a valid but unspecified state, so it is cleared to make it empty for
  // certain.
  mCaptures.clear();
  for (const auto& [id, capture] : captures)
    EndGestures(capture);
  if (mCursorHidden)
    SetPointerHidden(false, true);
}

void IGraphics::ForgetControl(const IControl* control)
{
  bool released = false;
  // Drops every reference to the control so that no capture, hover or open entry points at it
  // afterwards. Each capture is erased before its gestures end, so re-entrant code never sees it.
  for (auto it = mCaptures.begin(); it != mCaptures.end();)
  {
    if (it->second.mControl != control)
    {
      ++it;
      continue;
    }
    const Capture capture = std::move(it->second);
    it = mCaptures.erase(it);
    EndGestures(capture);
    released = true;
  }
  // The pointer is shown again only if releasing these captures left none.
  if (released && mCaptures.empty() && mCursorHidden)
    SetPointerHidden(false, true);
  if (mMouseOver == control)
  {
    mMouseOver = nullptr;
    mMouseOverIdx = -1;
  }
  if (mInTextEntry == control)
    mInTextEntry = nullptr;
  if (mInPopupMenu == control)
    mInPopupMenu = nullptr;
}

bool IGraphics::OfferClickToHost(int paramIdx, const IMouseKeys& mod)
{
  if (!mViewContainer || paramIdx < 0)
    return false;
  // The host receives a bitmask built from the Shift, Alt, Control and right-button keys plus its
  // own modifiers. The parameter ID is one-based: index 0 is sent as "1". A true result means the
  // host took the click.
  std::uint32_t modifiers = (mod.S ? IHostViewContainer::kModShift : 0u) | (mod.A ? IHostViewContainer::kModAlt : 0u) |
                            (mod.C ? IHostViewContainer::kModControl : 0u) |
                            (mod.R ? IHostViewContainer::kModRightButton : 0u);
  modifiers |= mViewContainer->HostModifiers();
  char paramID[16];
  std::snprintf(paramID, sizeof(paramID), "%i", paramIdx + 1);
  return mViewContainer->HandleParameterMouseDown(paramID, modifiers);
}

// --- pointer ------------------------------------------------------------------------------------------

namespace
{
// A press or release of the middle button alone: no control takes it, so none is captured or
// toggled by it and no gesture begins.
bool MiddleButtonOnly(const IMouseKeys& mod)
{
  return mod.M && !mod.L && !mod.R;
}
} // namespace

void IGraphics::OnPointerDown(const IMouseStateList& points)
{
  if (points.size() == 1)
  {
    // The press position is recorded only for a single pointer. A scale-mode resize drag measures
    // against it.
    mPressX = points.front().x;
    mPressY = points.front().y;
  }

  for (const IMouseState& p : points)
  {
    // A second button pressed while this pointer's press runs is part of that press: the
    // control neither hears it again nor begins its gestures twice.
    if (MiddleButtonOnly(p.ms) || mCaptures.count(p.ms.touchID))
      continue;
    IControl* control = ControlUnderPointer(p.x, p.y, true, false, p.ms.touchID);
    if (!control)
      continue;
    // A negative slot, meaning no slot under the point, falls back to slot 0 when looking up the
    // parameter.
    const int valueSlot = control->SlotAtPoint(p.x, p.y);
    const int paramIdx = control->ParamOfSlot(std::max(valueSlot, 0));

    // Once the host or a context menu takes the press, all captures are released, including the
    // one just made, and any remaining points in this event are ignored.
    if (OfferClickToHost(paramIdx, p.ms))
    {
      ReleaseCapturedControls();
      return;
    }
    if (p.ms.R && paramIdx >= 0)
    {
      ReleaseCapturedControls();
      OpenContextMenu(*control, paramIdx, p.x, p.y);
      return;
    }

    // This is the capture entry ControlUnderPointer just created. A gesture begins for each slot's
    // parameter, not only the one under the point. Slots with no parameter are skipped.
    std::vector<int>& gestures = mCaptures[p.ms.touchID].mGestures;
    for (int slot = 0; slot < control->SlotCount(); ++slot)
    {
      const int idx = control->ParamOfSlot(slot);
      if (idx < 0)
        continue;
      mDelegate->BeginParamGesture(idx);
      gestures.push_back(idx);
    }
    control->OnPointerDown(p.x, p.y, p.ms);
  }
}

void IGraphics::OnPointerUp(const IMouseStateList& points)
{
  for (const IMouseState& p : points)
  {
    // A middle-only release is treated as having no capture.
    const auto it = MiddleButtonOnly(p.ms) ? mCaptures.end() : mCaptures.find(p.ms.touchID);
    if (it == mCaptures.end())
      continue;
    IControl* control = it->second.mControl;
    // The control hears the release while it is still captured.
    control->OnPointerUp(p.x, p.y, p.ms);
    // The control may have released every capture itself (by opening a menu, for instance).
    const auto still = mCaptures.find(p.ms.touchID);
    if (still == mCaptures.end())
      continue;
    // The capture is erased before its gestures end, so a re-entrant delegate does not find it.
    const Capture capture = std::move(still->second);
    mCaptures.erase(still);
    EndGestures(capture);
  }
  // A pointer hidden for a drag is shown again once nothing holds it.
  if (mCaptures.empty() && mCursorHidden)
    SetPointerHidden(false, true);

  if (mResizingInProgress)
  {
    FinishDragResize();
    mShiftDuringResize = false;
  }
  // A pending snap scale is cleared before use so it applies only once. It is applied at the
  // current size, bracketed like a drag resize.
  if (mPendingSnapScale > 0.f)
  {
    const float scale = mPendingSnapScale;
    mPendingSnapScale = 0.f;
    mResizingInProgress = true;
    mShiftDuringResize = false;
    ResizeEditor(mWidth, mHeight, scale, true);
    FinishDragResize();
  }

  // After a single mouse release, mouse-over is updated for where the pointer ended up.
  if (points.size() == 1 && points.front().ms.touchID == 0)
    OnHover(points.front().x, points.front().y, points.front().ms);
}

void IGraphics::OnPointerDrag(const IMouseStateList& points)
{
  if (mResizingInProgress && points.size() == 1)
  {
    const IMouseState& p = points.front();
    mShiftDuringResize = p.ms.S;
    // In size mode the pointer position becomes the new width and height, truncated to int. In
    // scale mode the scale follows the smaller ratio to the press point. For example, a scale of 1
    // pressed at (200, 100) and dragged to (300, 120) gives min(1.2, 1.5) = 1.2.
    if (mResizerMode == kResizeSize)
      ResizeEditor(static_cast<int>(p.x), static_cast<int>(p.y), mDrawScale, true);
    else
      ResizeEditor(mWidth, mHeight, std::min(mDrawScale * p.y / mPressY, mDrawScale * p.x / mPressX), true);
    return;
  }
  // While a text entry is open no control is dragged: the entry belongs to the platform.
  if (mCaptures.empty() || mInTextEntry)
    return;

  for (const IMouseState& p : points)
  {
    const auto it = mCaptures.find(p.ms.touchID);
    // Only captured pointers that actually moved are passed on.
    if (it == mCaptures.end() || (p.dX == 0.f && p.dY == 0.f))
      continue;
    it->second.mControl->OnPointerDrag(p.x, p.y, p.dX, p.dY, p.ms);
  }
}

bool IGraphics::OnDoubleClick(float x, float y, const IMouseKeys& mod)
{
  // As for a press: not the middle button, and not while the mouse's press runs.
  if (MiddleButtonOnly(mod) || mCaptures.count(0))
    return false;
  IControl* control = ControlUnderPointer(x, y, false, false, 0);
  if (!control)
    return false;
  // The control either treats the double-click as a fresh single press, with the full gesture
  // path, or handles it itself, after which all captures are released. Either way true is
  // returned.
  if (control->DblAsSingleClick())
  {
    IMouseState p;
    p.x = x;
    p.y = y;
    p.ms = mod;
    OnPointerDown({p});
  }
  else
  {
    control->OnDoubleClick(x, y, mod);
    ReleaseCapturedControls();
  }
  return true;
}

// --- hover --------------------------------------------------------------------------------------------

bool IGraphics::OnHover(float x, float y, const IMouseKeys& mod)
{
  IControl* control = ControlUnderPointer(x, y, false, true, 0);
  // The old control's hover ends before the new one is set. OnHover still reaches the control on
  // every move, not only when it changes.
  if (control != mMouseOver)
  {
    if (mMouseOver)
      mMouseOver->OnHoverEnd();
    mMouseOver = control;
  }
  if (control)
    control->OnHover(x, y, mod);
  return control != nullptr;
}

void IGraphics::OnHoverEnd()
{
  SetPointerShape(kCursorArrow);
  // Every control is told the hover has ended, not only mMouseOver.
  VisitAllControls([](IControl& c) { c.OnHoverEnd(); });
  mMouseOver = nullptr;
  mMouseOverIdx = -1;
}

// --- wheel, keys and drops ----------------------------------------------------------------------------------

bool IGraphics::OnWheel(float x, float y, const IMouseKeys& mod, float delta)
{
  IControl* control = ControlUnderPointer(x, y);
  if (control)
    control->OnWheel(x, y, mod, delta);
  return control != nullptr;
}

bool IGraphics::OnKeyDown(float x, float y, const IKeyPress& key)
{
  IControl* control = ControlUnderPointer(x, y);
  // The background control at index 0 never takes keys. An unhandled key goes to the fallback
  // handler, which is told whether it is a key-up.
  if (control && control != ControlAt(0) && control->OnKeyDown(x, y, key))
    return true;
  return CallFallbackKeyHandler(key, false);
}

bool IGraphics::OnKeyUp(float x, float y, const IKeyPress& key)
{
  IControl* control = ControlUnderPointer(x, y);
  if (control && control != ControlAt(0) && control->OnKeyUp(x, y, key))
    return true;
  return CallFallbackKeyHandler(key, true);
}

template <typename Drop> void IGraphics::DispatchDrop(float x, float y, const Drop& drop)
{
  // The topmost visible control that accepts drops is matched by rectangle, regardless of disabled
  // or mouse settings. The control under the pointer is used only if none is found.
  for (int i = NControls() - 1; i >= 0; --i)
  {
    IControl& c = *mControls[static_cast<std::size_t>(i)];
    if (!c.IsHidden() && c.AcceptsDrops() && c.GetRECT().Contains(x, y))
    {
      drop(c);
      return;
    }
  }
  if (IControl* c = ControlUnderPointer(x, y))
    drop(*c);
}

void IGraphics::OnDropText(const char* str, float x, float y)
{
  // A null string is passed on as an empty one.
  const char* text = str ? str : "";
  DispatchDrop(x, y, [&](IControl& c) { c.OnDropText(text); });
}

void IGraphics::OnDropPaths(const std::vector<std::string>& paths, float x, float y)
{
  DispatchDrop(x, y, [&](IControl& c) { c.OnDropPaths(paths); });
}

// --- cursor ----------------------------------------------------------------------------------------------

void IGraphics::SetPointerHidden(bool hide, bool /*lock*/)
{
  // The position is saved only on the change to hidden, so hiding again keeps the first position.
  if (hide && !mCursorHidden)
    GetPointerPosition(mHiddenCursorX, mHiddenCursorY);
  mCursorHidden = hide;
}

int IGraphics::SetPointerShape(int kind)
{
  // Returns the previous kind so that callers can restore it.
  const int previous = mCursorKind;
  mCursorKind = kind;
  return previous;
}

} // namespace igraphics
