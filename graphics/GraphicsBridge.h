#pragma once

namespace igraphics
{

// Hands the editor delegate the calls it makes on graphics contexts (open, close, size, values
// and messages for controls). Call once per process before the first editor opens; the
// delegate makes no context without it. any thread
void InstallGraphicsBridge();

} // namespace igraphics
