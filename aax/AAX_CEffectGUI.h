#pragma once

#include "aax/AAX_IEffectGUI.h"
#include "aax/AAX_LiveObjects.h"

class AAX_IEffectParameters;

// The class layer a plug-in's GUI object derives from: keeps the controller, the instance's
// parameters object and the host's view container, and turns the host's calls into the hooks
// below.
class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
  ~AAX_CEffectGUI() override = default;

  // [ui] Keeps the controller and the parameters object, then CreateViewContents.
  AAX_Result Initialize(AAX_IController* controller) override;
  // [ui] Drops the view container (DeleteViewContainer when one was set).
  AAX_Result Uninitialize() override;
  // [ui] Stores the container; CreateViewContainer when it is not null, else DeleteViewContainer.
  AAX_Result SetViewContainer(AAX_IViewContainer* container) override;
  // [ui] Default: a zero size.
  AAX_Result GetViewSize(AAX_Point* size) const override;
  // [ui] Default: nothing highlighted (AAX_SUCCESS).
  AAX_Result SetControlHighlightInfo(AAX_CParamID, AAX_CBoolean, int32_t) override { return AAX_SUCCESS; }
  // [ui] Default: nothing to do.
  AAX_Result TimerWakeup() override { return AAX_SUCCESS; }

protected:
  // [ui] Hooks; defaults do nothing.
  virtual void CreateViewContents() {}
  virtual void CreateViewContainer() {}
  virtual void DeleteViewContainer() {}

  AAX_IController* GetController() const { return mController; }
  AAX_IEffectParameters* GetEffectParameters() const { return mEffectParameters; }
  AAX_IViewContainer* GetViewContainer() const { return mViewContainer; }

private:
  AAX_IController* mController = nullptr;
  AAX_IEffectParameters* mEffectParameters = nullptr;
  AAX_IViewContainer* mViewContainer = nullptr;
  AAX_LiveObject mLive;
};
