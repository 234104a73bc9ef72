#pragma once

namespace igraphics
{
class IGraphics;
struct IKeyPress;
} // namespace igraphics

namespace iplug
{
struct IMidiEvent;

// The calls the editor delegate makes on its graphics context. The framework core does not link
// against the graphics layer (the graphics layer links against it), so the graphics layer hands
// these over with SetGraphicsBridge, at the latest when it constructs a context. Every entry must
// be set. A context made while no bridge is installed is not used.
struct IGraphicsBridge
{
  void (*mDestroy)(igraphics::IGraphics* graphics);
  // The platform view made inside parent, or null.
  void* (*mOpenWindow)(igraphics::IGraphics& graphics, void* parent);
  void (*mCloseWindow)(igraphics::IGraphics& graphics);
  // Size in editor units, the user's zoom and the monitor's scale.
  int (*mWidth)(const igraphics::IGraphics& graphics);
  int (*mHeight)(const igraphics::IGraphics& graphics);
  float (*mDrawScale)(const igraphics::IGraphics& graphics);
  float (*mScreenScale)(const igraphics::IGraphics& graphics);
  void (*mResize)(igraphics::IGraphics& graphics, int width, int height, float drawScale, bool needsPlatformResize);
  void (*mSetScreenScale)(igraphics::IGraphics& graphics, float scale);
  // Key events at the current mouse position.
  bool (*mKeyDown)(igraphics::IGraphics& graphics, const igraphics::IKeyPress& key);
  bool (*mKeyUp)(igraphics::IGraphics& graphics, const igraphics::IKeyPress& key);
  // The control with ctrlTag, if any, takes the value (its first value slot) or the message.
  void (*mSendValueToControl)(igraphics::IGraphics& graphics, int ctrlTag, double normalizedValue);
  void (*mSendMessageToControl)(igraphics::IGraphics& graphics, int ctrlTag, int msgTag, int dataSize,
                                const void* data);
  // Every control that wants MIDI gets the message.
  void (*mSendMidi)(igraphics::IGraphics& graphics, const IMidiEvent& msg);
  // Every value slot of every control linked to paramIdx takes the value.
  void (*mSetParamValueInControls)(igraphics::IGraphics& graphics, int paramIdx, double normalizedValue);
};

// any thread; the bridge must outlive every editor. Null removes it.
void SetGraphicsBridge(const IGraphicsBridge* bridge);
const IGraphicsBridge* GetGraphicsBridge();
} // namespace iplug
