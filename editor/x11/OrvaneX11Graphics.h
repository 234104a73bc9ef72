#pragma once

namespace igraphics
{
class IGraphics;
}

namespace orvane
{
class Orvane;

// [ui] The editor's context on X11: 650 x 250 units, 18 frames per second, zoom 1, with the
// pictures and font embedded at build time. Install it with InstallOrvaneEditorWith; its window
// opens in the parent given to OpenEditorView (an X window id; none makes a top-level window).
igraphics::IGraphics* MakeOrvaneX11Graphics(Orvane& plugin);
} // namespace orvane
