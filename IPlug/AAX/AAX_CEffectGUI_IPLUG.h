#pragma once

#include "aax/AAX_CEffectGUI.h"

namespace iplug
{
class IPlugAAX;

// The host's editor object for one instance: binds to the instance's IPlugAAX and opens its
// editor inside the host's view container.
class AAX_CEffectGUI_IPLUG : public AAX_CEffectGUI
{
public:
  // [ui] Editor height and width while the plug-in has an editor.
  AAX_Result GetViewSize(AAX_Point* size) const override;
  // [ui] Forwards to the open editor's highlight for parameter n - 1 of identifier n;
  // AAX_ERROR_INVALID_PARAMETER_ID when no editor is open.
  AAX_Result SetControlHighlightInfo(AAX_CParamID id, AAX_CBoolean isHighlighted, int32_t color) override;

  IPlugAAX* Plug() const { return mPlug; }

protected:
  // [ui] AAX_CEffectGUI hooks: binds to the instance's IPlugAAX; opens its editor in the host's
  // container (when it has one); closes it.
  void CreateViewContents() override;
  void CreateViewContainer() override;
  void DeleteViewContainer() override;

private:
  IPlugAAX* mPlug = nullptr;
};
} // namespace iplug
