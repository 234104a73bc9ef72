#pragma once

#include "EditorTool.h"

namespace orvane::editor
{
class EditorSession;

// orvane-editor --window: the session's instance with its real editor in a top-level X11 window
// on $DISPLAY, until the window is closed. With --audio the audio plays through the instance at
// its own speed, so the lights and keyboard move as they would in a host; --events and
// --snapshot are not used. Returns an exit code (1 when no window could be opened).
int RunEditorWindow(EditorSession& session, const EditorOptions& options, const EditorStreams& streams);
} // namespace orvane::editor
