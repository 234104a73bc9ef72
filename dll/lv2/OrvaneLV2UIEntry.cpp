// The LV2 UI binary's one exported entry: the editor's X11 UI for both plug-ins of the bundle.
#include "IPlug/LV2/x11/LV2X11UI.h"
#include "dll/lv2/OrvaneLV2Bundle.h"
#include "editor/OrvaneEditor.h"
#include "editor/x11/OrvaneX11Graphics.h"

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
  try
  {
    // The editors this binary opens are X11 windows.
    static const bool sInstalled = (orvane::InstallOrvaneEditorWith(&orvane::MakeOrvaneX11Graphics), true);
    (void)sInstalled;
    return iplug::LV2UIDescriptorAt(orvane::OrvaneLV2Bundle(), index);
  }
  catch (...)
  {
    return nullptr;
  }
}
