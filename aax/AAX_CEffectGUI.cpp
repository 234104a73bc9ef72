/*
 * Turns the host's GUI calls into the derived class's hooks. Initialize stores the controller and
 * its parameters object before CreateViewContents, so that hook can already reach both.
 * SetViewContainer stores the container before it picks CreateViewContainer or
 * DeleteViewContainer.
 */
#include "aax/AAX_CEffectGUI.h"

#include "aax/AAX_Guard.h"
#include "aax/AAX_IController.h"

AAX_Result AAX_CEffectGUI::Initialize(AAX_IController* controller)
{
  return AAX_Guard(
      [&]
      {
        if (!controller)
          return static_cast<AAX_Result>(AAX_ERROR_NULL_OBJECT);
        mController = controller;
        mEffectParameters = controller->GetEffectParameters();
        CreateViewContents();
        return static_cast<AAX_Result>(AAX_SUCCESS);
      });
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
  return AAX_Guard(
      [&]
      {
        // The container is dropped while the controller and parameters are still set, so
        // DeleteViewContainer can still use them.
        if (mViewContainer)
          SetViewContainer(nullptr);
        mEffectParameters = nullptr;
        mController = nullptr;
        return static_cast<AAX_Result>(AAX_SUCCESS);
      });
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* container)
{
  return AAX_Guard(
      [&]
      {
        mViewContainer = container;
        if (container)
          CreateViewContainer();
        else
          DeleteViewContainer();
        return static_cast<AAX_Result>(AAX_SUCCESS);
      });
}

AAX_Result AAX_CEffectGUI::GetViewSize(AAX_Point* size) const
{
  if (!size)
    return AAX_ERROR_NULL_OBJECT;
  *size = AAX_Point{};
  return AAX_SUCCESS;
}
