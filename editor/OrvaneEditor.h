#pragma once

namespace igraphics
{
class IGraphics;
}

namespace orvane
{
class Orvane;

// The zooms the corner handle snaps to.
constexpr float kEditorZoomSteps[] = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f};

// [ui] Fills a new graphics context with the editor's controls and binds them to the plug-in's
// parameters and feedback (the plug-in keeps the frequency bar while the editor is open).
void LayoutOrvaneEditor(Orvane& plugin, igraphics::IGraphics& graphics);

// [any] Installs the graphics bridge and the plug-in's editor hooks: makeGraphics and the layout
// above.
void InstallOrvaneEditorWith(igraphics::IGraphics* (*makeGraphics)(Orvane& plugin));

// Defined by each platform's editor library (natively orvane_editor_headless):
//
// [ui] The platform's graphics context for the plug-in's editor: 650 x 250 units, 18 frames per
// second, zoom 1, reading the editor's pictures and font from the plug-in's resources.
igraphics::IGraphics* MakeOrvaneGraphics(Orvane& plugin);
// [any] InstallOrvaneEditorWith(MakeOrvaneGraphics). Once per process before the first editor
// opens; again does no harm.
void InstallOrvaneEditor();

} // namespace orvane
