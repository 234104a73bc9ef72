#pragma once

namespace igraphics
{
class IGraphics;
struct IKeyPress;
} // namespace igraphics

namespace iplug
{
struct IMidiEvent;
class IPlugAAXView_Interface;

// What the editor delegate asks of its graphics context. The framework core does not link
// against the graphics layer (the graphics layer links against the core), so the delegate sees
// the context only as an opaque pointer and reaches it through this interface, which the
// graphics layer implements (igraphics::GraphicsBridge) and installs with SetGraphicsBridge, at
// the latest while it constructs a context. A context made while no bridge is installed is not
// used.
class IGraphicsBridge
{
public:
  virtual ~IGraphicsBridge() = default;

  // [ui] All of them.
  // Destroys a context the delegate owns.
  virtual void Destroy(igraphics::IGraphics* graphics) const = 0;
  // The platform view made inside parent, or null.
  virtual void* OpenWindow(igraphics::IGraphics& graphics, void* parent) const = 0;
  virtual void CloseWindow(igraphics::IGraphics& graphics) const = 0;

  // Size in editor units, the user's zoom (draw scale) and the monitor's scale.
  virtual int Width(const igraphics::IGraphics& graphics) const = 0;
  virtual int Height(const igraphics::IGraphics& graphics) const = 0;
  virtual float DrawScale(const igraphics::IGraphics& graphics) const = 0;
  virtual float ScreenScale(const igraphics::IGraphics& graphics) const = 0;
  virtual void Resize(igraphics::IGraphics& graphics, int width, int height, float drawScale,
                      bool needsPlatformResize) const = 0;
  virtual void SetScreenScale(igraphics::IGraphics& graphics, float scale) const = 0;

  // Key events at the current pointer position; true when handled.
  virtual bool KeyDown(igraphics::IGraphics& graphics, const igraphics::IKeyPress& key) const = 0;
  virtual bool KeyUp(igraphics::IGraphics& graphics, const igraphics::IKeyPress& key) const = 0;

  // The control with ctrlTag, if any, takes the value (its first value slot) or the message.
  virtual void SendValueToControl(igraphics::IGraphics& graphics, int ctrlTag, double normalizedValue) const = 0;
  virtual void SendMessageToControl(igraphics::IGraphics& graphics, int ctrlTag, int msgTag, int dataSize,
                                    const void* data) const = 0;
  // Every control that wants MIDI gets the message.
  virtual void SendMidi(igraphics::IGraphics& graphics, const IMidiEvent& msg) const = 0;
  // Every value slot of every control linked to paramIdx takes the value.
  virtual void SetParamValueInControls(igraphics::IGraphics& graphics, int paramIdx, double normalizedValue) const = 0;
  // The context as the host adapter's view interface. Default: null (the context takes no
  // host highlights).
  virtual IPlugAAXView_Interface* ViewInterface(igraphics::IGraphics& /*graphics*/) const { return nullptr; }
};

// [any] Installs the bridge every delegate uses; it must outlive every editor. Null removes it.
void SetGraphicsBridge(const IGraphicsBridge* bridge);
// [any] The installed bridge, or null.
const IGraphicsBridge* GetGraphicsBridge();
} // namespace iplug
