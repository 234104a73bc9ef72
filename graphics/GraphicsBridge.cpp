#include "graphics/GraphicsBridge.h"

#include "IPlug/IGraphicsBridge.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"

namespace igraphics
{

namespace
{

// Key events go to the fallback key handler until input dispatch takes them.
bool KeyDown(IGraphics& g, const IKeyPress& key)
{
  return g.CallFallbackKeyHandler(key, false);
}

bool KeyUp(IGraphics& g, const IKeyPress& key)
{
  return g.CallFallbackKeyHandler(key, true);
}

const iplug::IGraphicsBridge kBridge = {
    [](IGraphics* g) { delete g; },
    [](IGraphics& g, void* parent) { return g.OpenWindow(parent); },
    [](IGraphics& g) { g.CloseWindow(); },
    [](const IGraphics& g) { return g.Width(); },
    [](const IGraphics& g) { return g.Height(); },
    [](const IGraphics& g) { return g.ZoomFactor(); },
    [](const IGraphics& g) { return g.ScreenScale(); },
    [](IGraphics& g, int w, int h, float scale, bool needsPlatformResize)
    { g.ResizeEditor(w, h, scale, needsPlatformResize); },
    [](IGraphics& g, float scale) { g.StoreMonitorScale(scale); },
    KeyDown,
    KeyUp,
    [](IGraphics& g, int ctrlTag, double value)
    {
      if (IControl* c = g.FindControlByTag(ctrlTag))
        c->ApplyHostValue(value, 0);
    },
    [](IGraphics& g, int ctrlTag, int msgTag, int dataSize, const void* data)
    {
      if (IControl* c = g.FindControlByTag(ctrlTag))
        c->OnFeedback(msgTag, dataSize, data);
    },
    [](IGraphics& g, const iplug::IMidiEvent& msg)
    {
      g.VisitAllControls(
          [&](IControl& c)
          {
            if (c.WantsMidi())
              c.OnMidiInput(msg);
          });
    },
    [](IGraphics& g, int paramIdx, double value)
    {
      g.VisitControlsOfParam(paramIdx,
                             [&](IControl& c)
                             {
                               for (int slot = 0; slot < c.SlotCount(); ++slot)
                                 if (c.ParamOfSlot(slot) == paramIdx)
                                   c.ApplyHostValue(value, slot);
                             });
    },
};

} // namespace

void InstallGraphicsBridge()
{
  iplug::SetGraphicsBridge(&kBridge);
}

} // namespace igraphics
