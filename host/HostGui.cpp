/*
 * Runs one editor session for a plug-in instance. It creates the instance at 48 kHz, makes the GUI
 * object with the instance as its controller, and sizes a host view from the GUI's view size.
 * Queued host calls are interleaved with 20 ms timer wakeups. When the ticks are done it captures
 * the frame if a screenshot is wanted, and detaches and uninitialises the editor before the view
 * reports and writes its PNG. The instance is declared first, so it outlives the GUI object that
 * holds it as controller.
 */
#include "host/HostGui.h"

#include "aax/AAX_IEffectGUI.h"
#include "host/AAXHostTool.h"
#include "host/AAXPluginLibrary.h"
#include "host/HostGuiView.h"
#include "host/HostInstance.h"

#include <algorithm>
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
  // Calls in time order; each runs before the tick that holds its time (20 ms a tick).
  std::vector<const HostCall*> calls;
  for (const HostCall& call : args.mCalls)
    calls.push_back(&call);
  // Stable, so calls with equal times, including all untimed ones (taken as 0), keep their given
  // order.
  std::stable_sort(calls.begin(), calls.end(),
                   [](const HostCall* a, const HostCall* b)
                   { return a->mSeconds.value_or(0.0) < b->mSeconds.value_or(0.0); });
  size_t nextCall = 0;
  bool callFailed = false;
  // Runs mTicks + 1 passes: the last one runs every call still queued, including those timed past
  // the last tick, and does no wakeup; with mTicks 0 only that pass runs.
  for (int i = 0; i <= args.mTicks; ++i)
  {
    // A call at 0.05 s runs at i = 2, the first tick whose end (0.06 s) lies past it, after two
    // wakeups.
    while (nextCall < calls.size() && (i == args.mTicks || calls[nextCall]->mSeconds.value_or(0.0) < 0.02 * (i + 1)))
    {
      const std::string line = RunHostCall(*instance.Parameters(), *calls[nextCall++], gui.get());
      out << line << "\n";
      callFailed = callFailed || HostCallFailed(line);
    }
    if (i == args.mTicks)
      break;
    gui->TimerWakeup();
    view->Wait(20);
  }
  // Taken while the editor is still attached, since the container is detached two lines later.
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
  return callFailed ? kAAXHostFailed : kAAXHostOk;
}
} // namespace orvane::aaxhost
