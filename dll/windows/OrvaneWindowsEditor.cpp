// The Windows library's editor platform: the window host over the cairo backend, reading the
// editor's pictures and font from this library's own resources.
#include "editor/OrvaneEditor.h"
#include "effect/Orvane.h"
#include "graphics/windows/IGraphicsWin.h"
#include "graphics/windows/Win32ResourceStore.h"

namespace orvane
{

namespace
{
void ModuleAnchor() {}
} // namespace

igraphics::IGraphics* MakeOrvaneGraphics(Orvane& plugin)
{
  auto* graphics = new igraphics::IGraphicsWin(plugin, kEditorWidth, kEditorHeight, kEditorFps, 1.f);
  graphics->SetModuleHandle(
      igraphics::Win32ResourceStore::ModuleOfAddress(reinterpret_cast<const void*>(&ModuleAnchor)));
  return graphics;
}

void InstallOrvaneEditor()
{
  InstallOrvaneEditorWith(&MakeOrvaneGraphics);
}

namespace
{
// Installed when the library loads: the graphics bridge, this platform's context as the editor
// factory and the editor's layout.
struct InstallEditor
{
  InstallEditor() { InstallOrvaneEditor(); }
} sInstallEditor;
} // namespace

} // namespace orvane
