#pragma once

#include "IPlug/IGraphicsBridge.h"

namespace igraphics
{

// The graphics layer's side of the editor delegate's bridge: each call forwards to the context
// (and, for values and messages, to its controls).
class GraphicsBridge final : public iplug::IGraphicsBridge
{
public:
  // [ui] IGraphicsBridge hooks.
  void Destroy(IGraphics* graphics) const override;
  void* OpenWindow(IGraphics& graphics, void* parent) const override;
  void CloseWindow(IGraphics& graphics) const override;
  int Width(const IGraphics& graphics) const override;
  int Height(const IGraphics& graphics) const override;
  float DrawScale(const IGraphics& graphics) const override;
  float ScreenScale(const IGraphics& graphics) const override;
  void Resize(IGraphics& graphics, int width, int height, float drawScale, bool needsPlatformResize) const override;
  void SetScreenScale(IGraphics& graphics, float scale) const override;
  // [ui] Key events go to the fallback key handler until input dispatch takes them.
  bool KeyDown(IGraphics& graphics, const IKeyPress& key) const override;
  bool KeyUp(IGraphics& graphics, const IKeyPress& key) const override;
  void SendValueToControl(IGraphics& graphics, int ctrlTag, double normalizedValue) const override;
  void SendMessageToControl(IGraphics& graphics, int ctrlTag, int msgTag, int dataSize,
                            const void* data) const override;
  void SendMidi(IGraphics& graphics, const iplug::IMidiEvent& msg) const override;
  void SetParamValueInControls(IGraphics& graphics, int paramIdx, double normalizedValue) const override;
  iplug::IPlugAAXView_Interface* ViewInterface(IGraphics& graphics) const override;
};

// [any] Hands the editor delegate the graphics layer's bridge. Call once per process before the
// first editor opens; the delegate makes no context without it.
void InstallGraphicsBridge();

} // namespace igraphics
