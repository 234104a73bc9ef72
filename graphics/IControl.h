#pragma once

#include "graphics/IBlendMode.h"
#include "graphics/IBounds.h"
#include "graphics/IRgba.h"
#include "graphics/ITextStyle.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace iplug
{
class IGEditorDelegate;
struct IMidiEvent;
} // namespace iplug

namespace igraphics
{

class IGraphics;
class IControl;

using IActionFunction = std::function<void(IControl&)>;
using IAnimationFunction = std::function<void(IControl&)>;

// The base of every element of the editor: a drawing rectangle, a hit rectangle, value slots
// (normalised 0-1, each optionally linked to a parameter), a text style, a blend and flags. The
// graphics context owns attached controls and calls the hooks below, all on the UI thread.
class IControl
{
public:
  // One value slot is made, linked to paramIdx (-1 = none), with value 0.
  explicit IControl(const IBounds& bounds, int paramIdx = -1, IActionFunction action = nullptr);
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // UI thread.
  virtual ~IControl() = default;
  // UI thread. Notifications at attachment and on zoom/size changes; defaults do nothing.
  virtual void OnZoomChanged() {}
  virtual void OnBoundsChanged() {}
  virtual void OnPrepare() {}
  virtual void OnAdded() {}
  // UI thread. A message from the plug-in for this control's tag; default nothing.
  virtual void OnFeedback(int /*msgTag*/, int /*dataSize*/, const void* /*data*/) {}
  // UI thread. MIDI for controls that want it; default nothing.
  virtual void OnMidiInput(const iplug::IMidiEvent& /*msg*/) {}
  // UI thread. Draws the control.
  virtual void Paint(IGraphics& g) = 0;
  // UI thread. A small dot in the highlight colour at the top-right while the host highlights
  // the control's parameter.
  virtual void PaintHostHighlight(IGraphics& g);
  // UI thread. A value from the delegate: ignored while a pointer captures the control; stored
  // and marked dirty when it differs.
  virtual void ApplyHostValue(double value, int valueSlot = 0);
  // UI thread. Stores without clamping or notification.
  virtual void StoreValue(double value, int valueSlot = 0);
  // UI thread. Copies the style.
  virtual void SetTextStyle(const ITextStyle& text) { mText = text; }
  // UI thread. Stores the flag and marks dirty.
  virtual void SetHidden(bool hide);
  // UI thread. Disabled controls draw at blend weight 0.25.
  virtual void SetInactive(bool inactive);
  // UI thread. Point test on the hit rectangle (an empty one hits nothing).
  virtual bool HitTest(float x, float y) const { return mTargetRECT.Contains(x, y); }
  // UI thread. Clamps the slot (or every slot for -1) to [0, 1] and sets the dirty flag; with
  // triggerAction, sends linked values to the delegate as user changes, syncs sibling controls
  // and calls the action function.
  virtual void MarkDirty(bool triggerAction = true, int valueSlot = -1);
  virtual void MarkClean() { mDirty = false; }
  // UI thread. True while an animation runs, else the dirty flag.
  virtual bool NeedsRepaint() const { return mAnimationFunc ? true : mDirty; }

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
  bool IsHidden() const { return mHidden; }
  bool IsDisabled() const { return mDisabled; }
  bool IsDirty() const { return mDirty; }
  bool WantsMidi() const { return mWantsMidi; }
  void SetWantsMidi(bool wants) { mWantsMidi = wants; }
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
  void SetAnimation(IAnimationFunction f) { mAnimationFunc = std::move(f); }
  const IAnimationFunction& GetAnimationFunction() const { return mAnimationFunc; }

  int SlotCount() const { return static_cast<int>(mVals.size()); }
  // -1 for a slot that does not exist.
  int ParamOfSlot(int valueSlot = 0) const;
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
  double mAnimationStartTime = 0.0;
  double mAnimationDuration = 0.0;
  std::vector<std::pair<int, double>> mVals;
};

} // namespace igraphics
