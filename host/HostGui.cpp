#include "host/HostGui.h"

#include "aax/AAX_IEffectGUI.h"
#include "host/AAXHostTool.h"
#include "host/AAXPluginLibrary.h"
#include "host/HostGuiView.h"
#include "host/HostInstance.h"

#include <memory>

namespace orvane::aaxhost
{
int RunGui(const AAXPluginLibrary& library, const HostComponent& component, const GuiArgs& args, std::ostream& out,
           std::ostream& err)
{
  HostInstance instance(library, component);
  std::string error;
  if (!instance.Create(48000.0, error))
  {
    err << "orvane-aaxhost: " << error << "\n";
    return kAAXHostFailed;
  }
  std::unique_ptr<AAX_IEffectGUI> gui(library.CreateEffectGUI());
  if (!gui || gui->Initialize(&instance) != AAX_SUCCESS)
  {
    err << "orvane-aaxhost: the library made no GUI object\n";
    return kAAXHostFailed;
  }
  AAX_Point size;
  gui->GetViewSize(&size);
  out << "view size " << size.horz << "x" << size.vert << "\n";
  std::unique_ptr<HostGuiView> view = MakeHostGuiView(static_cast<int>(size.horz), static_cast<int>(size.vert), error);
  if (!view)
  {
    err << "orvane-aaxhost: " << error << "\n";
    return kAAXHostFailed;
  }
  gui->SetViewContainer(view.get());
  for (int i = 0; i < args.mTicks; ++i)
  {
    gui->TimerWakeup();
    view->Wait(20);
  }
  if (!args.mScreenshot.empty())
    view->Capture();
  gui->SetViewContainer(nullptr);
  gui->Uninitialize();
  gui.reset();
  view->ReportClosed(out);
  if (!args.mScreenshot.empty())
  {
    int width = 0, height = 0;
    if (!view->WriteScreenshot(args.mScreenshot, width, height, error))
    {
      err << "orvane-aaxhost: " << error << "\n";
      return kAAXHostFailed;
    }
    out << "screenshot " << args.mScreenshot << " " << width << "x" << height << "\n";
  }
  return kAAXHostOk;
}
} // namespace orvane::aaxhost
