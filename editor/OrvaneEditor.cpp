/*
 * Connects the editor layer to the plug-in. It installs the graphics bridge, then registers the
 * given context factory and a layout hook that lays out only a non-null context.
 */
#include "editor/OrvaneEditor.h"

#include "effect/Orvane.h"
#include "graphics/GraphicsBridge.h"
#include "graphics/IGraphics.h"

namespace orvane
{

void InstallOrvaneEditorWith(igraphics::IGraphics* (*makeGraphics)(Orvane& plugin))
{
  igraphics::InstallGraphicsBridge();
  Orvane::SetEditorHooks(makeGraphics,
                         [](Orvane& plugin, igraphics::IGraphics* graphics)
                         {
                           // The plug-in passes on whatever its factory returned, and that can be
                           // null, so the layout must be skipped then.
                           if (graphics)
                             LayoutOrvaneEditor(plugin, *graphics);
                         });
}

} // namespace orvane
