#pragma once

#include "graphics/IBlendMode.h"
#include "graphics/IBounds.h"
#include "graphics/IMouse.h"
#include "graphics/IRgba.h"
#include "graphics/ITextStyle.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace iplug
{
class IGEditorDelegate;
class IParam;
struct IMidiEvent;
} // namespace iplug

namespace igraphics
{

class IGraphics;
class IControl;
class IPopupMenu;

using IActionFunction = std::function<void(IControl&)>;
using IAnimationFunction = std::function<void(IControl&)>;

// A touch gesture as a platform recognises it. This editor recognises none; the record only
// carries what a handler needs to react.
struct IGestureInfo
{
  float x = 0.f;
  float y = 0.f;
  float scale = 1.f;    // pinch: current distance / starting distance
  float velocity = 0.f; // swipe and pinch: units (or scale) per second
  float angle = 0.f;    // rotation, degrees
  int kind = 0;         // the platform's gesture kind, the key of the handler map
};

using IGestureFunc = std::function<void(IControl&, const IGestureInfo&)>;

// The axis a pointer drag or position acts along.
enum EDirection : int
{
  kVertical = 0,
  kHorizontal = 1,
};

// The base of every element of the editor: a drawing rectangle, a hit rectangle, value slots
// (normalised 0-1, each optionally linked to a parameter), a text style, a blend and flags. The
// graphics context owns attached controls and calls the hooks below; everything here runs on the
// UI thread. Hooks whose comment gives no default do nothing by default.
class IControl
{
public:
  // One value slot is made, linked to paramIdx (-1 = none), with value 0.
  explicit IControl(const IBounds& bounds, int paramIdx = -1, IActionFunction action = nullptr);
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;
  virtual ~IControl() = default;

  // --- pointer, keys and drops (called by the graphics context's input dispatch) ---------------
  // [ui] Default: a right click asks for the value of the slot under the pointer.
  virtual void OnPointerDown(float x, float y, const IMouseKeys& mod);
  // [ui]
  virtual void OnPointerUp(float /*x*/, float /*y*/, const IMouseKeys& /*mod*/) {}
  // [ui] dX, dY: movement since the previous event, editor units (never both 0).
  virtual void OnPointerDrag(float /*x*/, float /*y*/, float /*dX*/, float /*dY*/, const IMouseKeys& /*mod*/) {}
  // [ui] Default: asks for the value of the slot under the pointer.
  virtual void OnDoubleClick(float x, float y, const IMouseKeys& mod);
  // [ui] delta: wheel notches, positive away from the user.
  virtual void OnWheel(float /*x*/, float /*y*/, const IMouseKeys& /*mod*/, float /*delta*/) {}
  // [ui] True when the key was handled; default false.
  virtual bool OnKeyDown(float /*x*/, float /*y*/, const IKeyPress& /*key*/) { return false; }
  virtual bool OnKeyUp(float /*x*/, float /*y*/, const IKeyPress& /*key*/) { return false; }
  // [ui] Default: sets mouse-is-over, marking dirty when it was clear.
  virtual void OnHover(float x, float y, const IMouseKeys& mod);
  // [ui] Default: clears mouse-is-over, marking dirty when it was set.
  virtual void OnHoverEnd();
  // [ui]
  virtual void OnDropText(const char* /*str*/) {}
  // [ui] Default: OnDropText with the first path.
  virtual void OnDropPaths(const std::vector<std::string>& paths);
  // [ui] Whether drops go to this control before the ordinary hit test; default false.
  virtual bool AcceptsDrops() const { return false; }
  // [ui] Default: calls the handler registered for the gesture's kind, if any, and reports it.
  virtual bool OnTouchGesture(const IGestureInfo& info);

  // --- life cycle and messages -------------------------------------------------------------
  // [ui] Notifications at attachment (OnPrepare, OnBoundsChanged, OnZoomChanged, then OnAdded)
  // and when the editor's size or zoom changes.
  virtual void OnZoomChanged() {}
  virtual void OnBoundsChanged() {}
  virtual void OnPrepare() {}
  virtual void OnAdded() {}
  // [ui] A message from the plug-in for this control's tag.
  virtual void OnFeedback(int /*msgTag*/, int /*dataSize*/, const void* /*data*/) {}
  // [ui] MIDI for controls that want it.
  virtual void OnMidiInput(const iplug::IMidiEvent& /*msg*/) {}

  // --- menus and text entry ------------------------------------------------------------------
  // [ui] Adds the items of this control's context menu; none by default (no menu opens).
  virtual void FillContextMenu(IPopupMenu& /*menu*/) {}
  // [ui] The answer to a value menu (null when nothing was chosen). Default: the chosen item's
  // value becomes the slot's value as a user change.
  virtual void OnMenuChoice(IPopupMenu* menu, int valueSlot);
  // [ui] Text typed into an entry opened for a slot without a parameter.
  virtual void OnTextFieldDone(const char* /*str*/, int /*valueSlot*/) {}
  // [ui] The chosen context-menu item, or -1.
  virtual void OnContextMenuChoice(int /*itemIdx*/) {}

  // --- drawing -----------------------------------------------------------------------------
  // [ui] Draws the control.
  virtual void Paint(IGraphics& g) = 0;
  // [ui] A small dot in the highlight colour at the top-right while the host highlights the
  // control's parameter.
  virtual void PaintHostHighlight(IGraphics& g);

  // --- values --------------------------------------------------------------------------------
  // [ui] Links an existing slot to paramIdx and marks that slot dirty.
  virtual void BindParam(int paramIdx, int valueSlot = 0);
  // [ui] The slot a prompt at (x, y) is about: -1 with several slots, else 0.
  virtual int SlotAtPoint(float /*x*/, float /*y*/) const { return SlotCount() > 1 ? -1 : 0; }
  // [ui] A value from the delegate: ignored while a pointer captures the control; stored and
  // marked dirty (without an action) when it differs.
  virtual void ApplyHostValue(double value, int valueSlot = 0);
  // [ui] A value the user chose: when it differs it is stored and sent on as a user change.
  virtual void ApplyUserValue(double value, int valueSlot = 0);
  // [ui] The slot (slot 0 when there is only one; every linked slot for -1) takes its
  // parameter's default, sent on as a user change.
  virtual void ResetToDefault(int valueSlot = -1);
  // [ui] Stores without clamping or notification.
  virtual void StoreValue(double value, int valueSlot = 0);
  // [ui] Sets every slot (for valueSlot < 0) or one slot from the pointer's position inside
  // bounds: 0 at the left (horizontal) or bottom (vertical), 1 at the opposite side, in steps
  // of 0.001 and at most maxValue; sent on as a user change.
  virtual void ValueFromPointer(float x, float y, int direction, const IBounds& bounds, int valueSlot = -1,
                                double maxValue = 1.0);

  // --- geometry and state ---------------------------------------------------------------------
  // [ui] Copies the style.
  virtual void SetTextStyle(const ITextStyle& text) { mText = text; }
  // [ui] Moves both rectangles so the drawing rectangle's top-left is (max(x, 0), max(y, 0)).
  virtual void MoveTo(float x, float y);
  // [ui] Both rectangles become (L, T, L + max(w, 0), T + max(h, 0)).
  virtual void SetExtent(float w, float h);
  // [ui] Stores the flag and marks dirty. Hidden controls are neither drawn nor hit.
  virtual void SetHidden(bool hide);
  // [ui] Disabled controls draw at blend weight 0.25 and are hit only when they accept mouse
  // events while disabled.
  virtual void SetInactive(bool inactive);
  // [ui] A transparent control is never hit; the pointer goes to what lies below it.
  virtual void SetMouseTransparent(bool transparent) { mIgnoreMouse = transparent; }
  // [ui] Point test on the hit rectangle (an empty one hits nothing).
  virtual bool HitTest(float x, float y) const { return mTargetRECT.Contains(x, y); }
  // [ui] Clamps the slot (or every slot for -1; slot 0 when there is only one) to [0, 1] and sets
  // the dirty flag; with triggerAction, sends linked values to the delegate as user changes,
  // brings sibling controls along and calls the action function.
  virtual void MarkDirty(bool triggerAction = true, int valueSlot = -1);
  virtual void MarkClean() { mDirty = false; }
  // [ui] True while an animation runs, else the dirty flag.
  virtual bool NeedsRepaint() const { return mAnimationFunc ? true : mDirty; }
  // [ui] Whether gesture handlers are registered and no animation runs.
  virtual bool WantsGestures() const { return !mGestureFuncs.empty() && !mAnimationFunc; }
  // [ui] Drops the animation function, marks dirty, then calls the animation-end action.
  virtual void OnAnimationDone();

  // [ui] Opens the value prompt of a slot (a menu for enumerations, a text entry otherwise):
  // nothing for a slot < 0, a slot without a parameter or while prompts are disabled. The prompt
  // covers the drawing rectangle when the parameter has display texts, else a 40 x 16 rectangle
  // centred on it.
  void AskForValue(int valueSlot);

  const IBounds& GetRECT() const { return mRECT; }
  const IBounds& GetTargetRECT() const { return mTargetRECT; }
  void SetRECT(const IBounds& r) { mRECT = r; }
  void SetTargetRECT(const IBounds& r) { mTargetRECT = r; }
  void SetTargetAndDrawRECTs(const IBounds& r) { mRECT = mTargetRECT = r; }
  const std::string& GetGroup() const { return mGroup; }
  void SetGroup(const char* group) { mGroup = group ? group : ""; }
  const ITextStyle& GetText() const { return mText; }
  const IBlendMode& GetBlend() const { return mBlend; }
  void SetBlend(const IBlendMode& blend) { mBlend = blend; }
  int TextEntryLength() const { return mTextEntryLength; }
  void SetTextEntryLength(int length) { mTextEntryLength = length; }
  const std::string& Tooltip() const { return mTooltip; }
  void SetTooltip(const char* text) { mTooltip = text ? text : ""; }

  bool IsHidden() const { return mHidden; }
  bool IsDisabled() const { return mDisabled; }
  bool IsDirty() const { return mDirty; }
  bool PromptEnabled() const { return !mPromptDisabled; }
  void SetPromptEnabled(bool enable) { mPromptDisabled = !enable; }
  bool DblAsSingleClick() const { return mDblAsSingleClick; }
  void SetDblAsSingleClick(bool single) { mDblAsSingleClick = single; }
  bool MouseOverWhenDisabled() const { return mMouseOverWhenDisabled; }
  void SetMouseOverWhenDisabled(bool allow) { mMouseOverWhenDisabled = allow; }
  bool MouseEventsWhenDisabled() const { return mMouseEventsWhenDisabled; }
  void SetMouseEventsWhenDisabled(bool allow) { mMouseEventsWhenDisabled = allow; }
  bool IgnoresMouse() const { return mIgnoreMouse; }
  bool WantsMidi() const { return mWantsMidi; }
  void SetWantsMidi(bool wants) { mWantsMidi = wants; }
  bool WantsMultiTouch() const { return mWantsMultiTouch; }
  void SetWantsMultiTouch(bool wants) { mWantsMultiTouch = wants; }
  bool PromptShowsParamLabel() const { return mPromptShowsParamLabel; }
  void SetPromptShowsParamLabel(bool show) { mPromptShowsParamLabel = show; }
  bool MouseIsOver() const { return mMouseIsOver; }

  void SetHighlightColor(const IRgba& color) { mHighlightColor = color; }
  const IRgba& HighlightColor() const { return mHighlightColor; }
  void SetHostHighlight(bool on) { mHostHighlight = on; }
  bool HostHighlight() const { return mHostHighlight; }

  IControl* GetParent() const { return mParent; }
  void SetParent(IControl* parent) { mParent = parent; }
  iplug::IGEditorDelegate* GetDelegate() const { return mDelegate; }
  void SetDelegate(iplug::IGEditorDelegate& dlg) { mDelegate = &dlg; }
  IGraphics* GetUI() const { return mGraphics; }
  void SetGraphics(IGraphics* g) { mGraphics = g; }

  void SetActionFunction(IActionFunction f) { mActionFunc = std::move(f); }
  void SetAnimationEndActionFunction(IActionFunction f) { mAnimationEndActionFunc = std::move(f); }
  // f is called once per frame until it (or anyone) calls OnAnimationDone; duration in
  // milliseconds, for AnimationProgress.
  void SetAnimation(IAnimationFunction f, double durationMs = 0.0);
  const IAnimationFunction& GetAnimationFunction() const { return mAnimationFunc; }
  // Elapsed share of the animation's duration, 0-1 (1 without a duration).
  double AnimationProgress() const;
  // Registers the handler for one gesture kind (replacing an earlier one).
  void AttachGestureHandler(int kind, IGestureFunc f) { mGestureFuncs[kind] = std::move(f); }
  int LastGesture() const { return mLastGesture; }

  int SlotCount() const { return static_cast<int>(mVals.size()); }
  // -1 for a slot that does not exist.
  int ParamOfSlot(int valueSlot = 0) const;
  // The delegate's parameter for the slot, or null.
  const iplug::IParam* ParamObjectOfSlot(int valueSlot = 0) const;
  // The first slot linked to paramIdx, or -1.
  int SlotOfParam(int paramIdx) const;
  bool LinkedToParam(int paramIdx) const { return SlotOfParam(paramIdx) >= 0; }
  // 0 for a slot that does not exist.
  double SlotValue(int valueSlot = 0) const;
  // Adds a slot and returns its index.
  int AddSlot(int paramIdx = -1, double value = 0.0);

protected:
  // Reports a user change of a linked parameter to the delegate.
  void SendParamToDelegate(int paramIdx, double normalizedValue);

  IBounds mRECT;
  IBounds mTargetRECT;
  std::string mGroup;
  ITextStyle mText = kDefaultTextStyle;
  IBlendMode mBlend;
  int mTextEntryLength = 7;
  bool mDirty = true;
  bool mHidden = false;
  bool mDisabled = false;
  bool mPromptDisabled = true;
  bool mDblAsSingleClick = false;
  bool mMouseOverWhenDisabled = false;
  bool mMouseEventsWhenDisabled = false;
  bool mIgnoreMouse = false;
  bool mWantsMidi = false;
  bool mWantsMultiTouch = false;
  bool mPromptShowsParamLabel = false;
  bool mMouseIsOver = false;
  std::string mTooltip;
  IRgba mHighlightColor = kColorRed;
  bool mHostHighlight = false;
  IControl* mParent = nullptr;
  iplug::IGEditorDelegate* mDelegate = nullptr;
  IGraphics* mGraphics = nullptr;
  IActionFunction mActionFunc;
  IActionFunction mAnimationEndActionFunc;
  IAnimationFunction mAnimationFunc;
  double mAnimationStartTime = 0.0; // seconds, steady clock
  double mAnimationDuration = 0.0;  // milliseconds
  std::vector<std::pair<int, double>> mVals;
  std::unordered_map<int, IGestureFunc> mGestureFuncs;
  int mLastGesture = -1;
};

} // namespace igraphics
