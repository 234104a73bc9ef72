/*
 * Builds the editor's X11 context at the editor's size and frame rate, at zoom 1, reading pictures
 * and font from the embedded resource store.
 */
#include "editor/x11/OrvaneX11Graphics.h"

#include "OrvaneEditorResources.h"
#include "editor/OrvaneEditor.h"
#include "effect/Orvane.h"
#include "graphics/x11/IGraphicsX11.h"

namespace orvane
{

igraphics::IGraphics* MakeOrvaneX11Graphics(Orvane& plugin)
{
  auto* graphics = new igraphics::IGraphicsX11(plugin, kEditorWidth, kEditorHeight, kEditorFps, 1.f);
  graphics->SetResourceStore(&OrvaneEditorResources());
  return graphics;
}

} // namespace orvane
