#include "graphics/headless/IGraphicsHeadless.h"

#include <cairo.h>

namespace igraphics
{

IGraphicsHeadless::IGraphicsHeadless(iplug::IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphicsCairo(dlg, w, h, fps, scale)
{
}

void IGraphicsHeadless::PaintAll()
{
  if (!PixelBuffer().Surface())
    OnSurfaceCreated();
  MarkAllDirty();
  IBoundsList regions;
  regions.Add(GetBounds());
  PaintRegions(regions);
  MarkAllClean();
}

bool IGraphicsHeadless::WritePNG(const std::string& path) const
{
  cairo_surface_t* surface = PixelBuffer().Surface();
  if (!surface || path.empty())
    return false;
  cairo_surface_flush(surface);
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace igraphics
