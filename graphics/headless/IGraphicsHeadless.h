#pragma once

#include "graphics/backend/IGraphicsCairo.h"

#include <string>

namespace igraphics
{

// A platform layer without a window, for tools and tests: drawing goes into the backend's
// pixel buffer as usual and can be written to a PNG file. There is no pointer, no cursor,
// no tooltip, menu, text entry, chooser, clipboard or browser: those platform slots keep
// the context's defaults, which do nothing or report that the service is unavailable.
class IGraphicsHeadless : public IGraphicsCairo
{
public:
  IGraphicsHeadless(iplug::IGEditorDelegate& dlg, int w, int h, int fps = 0, float scale = 1.f);

  // UI thread. The screen scale stored with StoreMonitorScale (1.0 until then).
  float MonitorScale() const override { return ScreenScale(); }

  // UI thread. Sizes the buffer (as a window opening would) if that has not happened yet,
  // marks every control dirty and paints the whole editor.
  void PaintAll();

  // UI thread. Writes the pixel buffer as a PNG (straight alpha); false when there is no
  // buffer yet or the file cannot be written.
  bool WritePNG(const std::string& path) const;
};

} // namespace igraphics
