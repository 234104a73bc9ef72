#pragma once

#include "aax/AAX.h"

class AAX_IController;
class AAX_IViewContainer;

// The host's handle on one instance's editor.
class AAX_IEffectGUI
{
public:
  virtual ~AAX_IEffectGUI() = default;
  // [ui] Once, before anything else; the controller outlives the object.
  virtual AAX_Result Initialize(AAX_IController* controller) = 0;
  virtual AAX_Result Uninitialize() = 0;
  // [ui] The host's window for the editor, or null when the host takes it away.
  virtual AAX_Result SetViewContainer(AAX_IViewContainer* container) = 0;
  // [ui] The size the editor wants.
  virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
  // [ui] The host marks a parameter's control (colour: an index the editor understands).
  virtual AAX_Result SetControlHighlightInfo(AAX_CParamID id, AAX_CBoolean isHighlighted, int32_t color) = 0;
  // [ui] Periodic.
  virtual AAX_Result TimerWakeup() = 0;
};
