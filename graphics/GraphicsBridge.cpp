/*
 * Implements the graphics layer's bridge by forwarding each hook to the IGraphics context it is
 * given, or to that context's controls found by tag or by parameter. InstallGraphicsBridge
 * registers one function-local static instance with iplug::SetGraphicsBridge, so every editor in
 * the process shares it for the process's whole life. The methods are const and the class has no
 * fields, so every effect lands in the context or its controls.
 */
#include "graphics/GraphicsBridge.h"

#include "graphics/IControl.h"
#include "graphics/IGraphics.h"

namespace igraphics
{

void GraphicsBridge::Destroy(IGraphics* graphics) const
{
  // The bridge deletes the context, so the pointer must have come from new and must not be used
  // after this call.
  delete graphics;
}

void* GraphicsBridge::OpenWindow(IGraphics& graphics, void* parent) const
{
  return graphics.OpenWindow(parent);
}

void GraphicsBridge::CloseWindow(IGraphics& graphics) const
{
  graphics.CloseWindow();
}

int GraphicsBridge::Width(const IGraphics& graphics) const
{
  return graphics.Width();
}

int GraphicsBridge::Height(const IGraphics& graphics) const
{
  return graphics.Height();
}

float GraphicsBridge::DrawScale(const IGraphics& graphics) const
{
  return graphics.ZoomFactor();
}

float GraphicsBridge::ScreenScale(const IGraphics& graphics) const
{
  return graphics.ScreenScale();
}

void GraphicsBridge::Resize(IGraphics& graphics, int width, int height, float drawScale, bool needsPlatformResize) const
{
  graphics.ResizeEditor(width, height, drawScale, needsPlatformResize);
}

void GraphicsBridge::SetScreenScale(IGraphics& graphics, float scale) const
{
  graphics.StoreMonitorScale(scale);
}

bool GraphicsBridge::KeyDown(IGraphics& graphics, const IKeyPress& key) const
{
  // The second argument tells the fallback handler whether the event is a release: false here for
  // a press, true in KeyUp.
  return graphics.CallFallbackKeyHandler(key, false);
}

bool GraphicsBridge::KeyUp(IGraphics& graphics, const IKeyPress& key) const
{
  return graphics.CallFallbackKeyHandler(key, true);
}

void GraphicsBridge::SendValueToControl(IGraphics& graphics, int ctrlTag, double normalizedValue) const
{
  // A tag that matches no control drops the value. A match gets it in slot 0 as a host value, with
  // no action run.
  if (IControl* control = graphics.FindControlByTag(ctrlTag))
    control->ApplyHostValue(normalizedValue, 0);
}

void GraphicsBridge::SendMessageToControl(IGraphics& graphics, int ctrlTag, int msgTag, int dataSize,
                                          const void* data) const
{
  if (IControl* control = graphics.FindControlByTag(ctrlTag))
    control->OnFeedback(msgTag, dataSize, data);
}

void GraphicsBridge::SendMidi(IGraphics& graphics, const iplug::IMidiEvent& msg) const
{
  graphics.VisitAllControls(
      [&](IControl& control)
      {
        if (control.WantsMidi())
          control.OnMidiInput(msg);
      });
}

void GraphicsBridge::SetParamValueInControls(IGraphics& graphics, int paramIdx, double normalizedValue) const
{
  // A control listed for the parameter may bind it in several slots, so each matching slot gets
  // the value, not only the first.
  graphics.VisitControlsOfParam(paramIdx,
                                [&](IControl& control)
                                {
                                  for (int slot = 0; slot < control.SlotCount(); ++slot)
                                    if (control.ParamOfSlot(slot) == paramIdx)
                                      control.ApplyHostValue(normalizedValue, slot);
                                });
}

iplug::IPlugAAXView_Interface* GraphicsBridge::ViewInterface(IGraphics& graphics) const
{
  // The context itself is the view interface, so the returned pointer is valid only as long as
  // graphics is.
  return &graphics;
}

void InstallGraphicsBridge()
{
  // Function-local static: it is built once, on first call, so repeated installs hand over the
  // same address.
  static const GraphicsBridge sBridge;
  iplug::SetGraphicsBridge(&sBridge);
}

} // namespace igraphics
