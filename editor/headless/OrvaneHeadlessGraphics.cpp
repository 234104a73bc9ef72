// The native platform of the editor: the window-less context, drawing into a pixel buffer, with
// the pictures and font embedded into the program at build time.
#include "OrvaneEditorResources.h"
#include "editor/OrvaneEditor.h"
#include "effect/Orvane.h"
#include "graphics/headless/IGraphicsHeadless.h"

namespace orvane
{

igraphics::IGraphics* MakeOrvaneGraphics(Orvane& plugin)
{
  auto* graphics = new igraphics::IGraphicsHeadless(plugin, kEditorWidth, kEditorHeight, kEditorFps, 1.f);
  graphics->SetResourceStore(&OrvaneEditorResources());
  return graphics;
}

void InstallOrvaneEditor()
{
  InstallOrvaneEditorWith(&MakeOrvaneGraphics);
}

} // namespace orvane
