/*
 * Connects the host's editor object to its plug-in instance and drives the editor through the
 * host's view lifecycle. CreateViewContents must run first: it finds the IPlugAAX behind the
 * effect parameters, and every other method does nothing, or reports an error, while that pointer
 * is null. CreateViewContainer opens the editor in the host's native parent view,
 * DeleteViewContainer detaches and closes it, and highlight requests reach the editor's view
 * interface.
 */
#include "IPlug/AAX/AAX_CEffectGUI_IPLUG.h"

#include "IPlug/AAX/IPlugAAX.h"
#include "aax/AAX_Guard.h"
#include "aax/AAX_IViewContainer.h"

#include <cstdlib>

namespace iplug
{
void AAX_CEffectGUI_IPLUG::CreateViewContents()
{
  // Null when the parameters object is not an IPlugAAX.
  mPlug = dynamic_cast<IPlugAAX*>(GetEffectParameters());
}

void AAX_CEffectGUI_IPLUG::CreateViewContainer()
{
  AAX_IViewContainer* container = GetViewContainer();
  void* parent = container ? container->GetPtr() : nullptr;
  // With no native parent, plug-in or UI there is nowhere to open the editor, so nothing opens.
  if (!parent || !mPlug || !mPlug->HasUI())
    return;
  mPlug->OpenEditorView(parent);
  // The container is handed over only once the editor really opened a view.
  if (mPlug->GetEditorViewInterface())
    mPlug->OnAAXEditorOpened(container);
}

void AAX_CEffectGUI_IPLUG::DeleteViewContainer()
{
  if (!mPlug)
    return;
  // Detaches the container before the editor view is torn down.
  mPlug->OnAAXEditorClosing();
  mPlug->CloseEditorView();
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(AAX_Point* size) const
{
  if (!size)
    return AAX_ERROR_NULL_OBJECT;
  // Without a UI, *size keeps whatever the host put in it.
  if (mPlug && mPlug->HasUI())
  {
    size->vert = static_cast<float>(mPlug->EditorHeight());
    size->horz = static_cast<float>(mPlug->EditorWidth());
  }
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::SetControlHighlightInfo(AAX_CParamID id, AAX_CBoolean isHighlighted, int32_t color)
{
  return AAX_Guard(
      [&]
      {
        IPlugAAXView_Interface* view = mPlug ? mPlug->GetAAXViewInterface() : nullptr;
        if (!view)
          return static_cast<AAX_Result>(AAX_ERROR_INVALID_PARAMETER_ID);
        // Identifier "3" becomes index 2. Text that atoi cannot read gives 0, which is skipped, so
        // the call still succeeds.
        const int n = id ? std::atoi(id) : 0;
        if (n != 0)
          view->SetParameterHighlight(n - 1, isHighlighted != 0, static_cast<int>(color));
        return static_cast<AAX_Result>(AAX_SUCCESS);
      });
}
} // namespace iplug
