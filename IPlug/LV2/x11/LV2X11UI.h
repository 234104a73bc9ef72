#pragma once

#include "IPlug/LV2/IPlugLV2.h"
#include "IPlug/LV2/LV2Bundle.h"
#include "IPlug/LV2/LV2FeedbackAtoms.h"

#include <lv2/ui/ui.h>

#include <memory>
#include <string>
#include <vector>

namespace igraphics
{
class IGraphicsX11;
}

namespace iplug
{
// One open LV2 UI of a bundle's plug-in: a plug-in object of its own (no audio runs in it) whose
// editor sits in an X11 window inside the host's parent window. The host's port events set its
// parameters as run() applies control ports (IParam::ToUnit, then the host-change path) and the
// feedback events fill its feedback senders, which the editor tick delivers as in every other
// editor; what the editor asks of the host goes out through the write function, ui:touch and
// ui:resize. Everything runs on the host's UI thread: the editor handles X events, ticks every
// 20 ms and repaints only in the host's idle calls.
class LV2X11UI final : public LV2UIHost
{
public:
  // [ui] Made by Create only.
  ~LV2X11UI() override;

  // [ui] The UI for the plug-in pluginURI of the bundle, its editor open in the host's ui:parent
  // (a top-level window without one); null, with a message on stderr or the host's log, when
  // the plug-in is not the bundle's, the host offers no urid:map or the window cannot be made.
  static LV2X11UI* Create(const LV2Bundle& bundle, const char* pluginURI, LV2UI_Write_Function write,
                          LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features);

  // [ui] A host's port event: a control port's value (format 0) or a feedback event (format
  // atom:eventTransfer on the feedback port). Anything else is ignored. A control value equal to
  // the last one this UI wrote to the port is its echo and changes nothing.
  void PortEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);
  // [ui] The host's idle call: 0 while the window lives, 1 once it is gone.
  int Idle();
  // [ui] The host made the UI's window w x h pixels.
  int HostResized(int w, int h);

  IPlugLV2& Plug() { return *mPlug; }
  igraphics::IGraphicsX11* Window() const { return mWindow; }

  // LV2UIHost ([ui])
  void WritePort(uint32_t port, float value) override;
  void Touch(uint32_t port, bool grabbed) override;
  bool Resize(int w, int h) override;

private:
  LV2X11UI() = default;

  std::unique_ptr<IPlugLV2> mPlug;
  igraphics::IGraphicsX11* mWindow = nullptr; // the plug-in's editor context, while open
  LV2PortLayout mPorts;
  LV2FeedbackURIDs mURIDs;
  LV2UI_Write_Function mWrite = nullptr;
  LV2UI_Controller mController = nullptr;
  const LV2UI_Resize* mResize = nullptr;
  const LV2UI_Touch* mTouch = nullptr;
  // The value last written to each control port (NaN: none waiting to be echoed).
  std::vector<float> mWritten;
};

// [host] The UI descriptor at index (null past the last; the bundle has one UI at most), for the
// UI binary's lv2ui_descriptor. Its entries drive LV2X11UI; no exception leaves them.
const LV2UI_Descriptor* LV2UIDescriptorAt(const LV2Bundle& bundle, uint32_t index);
} // namespace iplug
