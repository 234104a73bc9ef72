#include "EditorWindow.h"

#include "EditorSession.h"
#include "IPlug/IByteChunk.h"
#include "editor/OrvaneEditor.h"
#include "editor/x11/OrvaneX11Graphics.h"
#include "graphics/x11/IGraphicsX11.h"

#include <poll.h>

#include <chrono>

namespace orvane::editor
{
namespace
{
using Clock = std::chrono::steady_clock;

// Waits for the X connection (at most until the deadline), then lets the editor handle what came.
void IdleUntil(igraphics::IGraphicsX11& window, Clock::time_point deadline)
{
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  pollfd fd{window.ConnectionFd(), POLLIN, 0};
  if (left > 0 && fd.fd >= 0)
    poll(&fd, 1, static_cast<int>(std::min<long long>(left, igraphics::IGraphicsX11::kTickMs)));
  window.Idle();
}

bool Running(const igraphics::IGraphicsX11& window)
{
  return window.EditorWindow() != 0 && !window.CloseRequested();
}
} // namespace

int RunEditorWindow(EditorSession& session, const EditorOptions& options, const EditorStreams& streams)
{
  InstallOrvaneEditorWith(&MakeOrvaneX11Graphics);
  Orvane& plugin = session.Plugin();
  {
    // The zoom the editor opens with, as a host restores it from its session: the layout then
    // loads its pictures for the final pixel scale.
    iplug::IByteChunk size;
    const int width = kEditorWidth, height = kEditorHeight;
    size.Put(&width);
    size.Put(&height);
    size.Put(&options.zoom);
    plugin.ReadEditorState(size, 0);
  }
  plugin.OpenEditorView(nullptr);
  auto* window = dynamic_cast<igraphics::IGraphicsX11*>(plugin.GetUI());
  if (!window || !window->WindowIsOpen())
  {
    streams.err << "orvane-editor: " << (window ? window->LastError() : "the editor could not be made") << '\n';
    plugin.CloseEditorView();
    InstallOrvaneEditor();
    return kExitFileError;
  }
  window->SetEditorTick([&plugin] { plugin.OnTimer(); });
  if (options.screenScale != 1.f)
    window->StoreMonitorScale(options.screenScale);

  int code = kExitOk;
  if (options.audio)
  {
    // The session ticks the editor every 20 ms of audio; each tick waits for the clock to catch up.
    const Clock::time_point start = Clock::now();
    int ticks = 0;
    session.SetTickHook(
        [&]
        {
          const auto due = start + std::chrono::milliseconds(++ticks * igraphics::IGraphicsX11::kTickMs);
          do
            IdleUntil(*window, due);
          while (Running(*window) && Clock::now() < due);
        });
    code = session.PlayAudio(*options.audio, options.atSeconds, streams.err);
    session.SetTickHook(nullptr);
  }
  while (code == kExitOk && Running(*window))
    IdleUntil(*window, Clock::now() + std::chrono::milliseconds(igraphics::IGraphicsX11::kTickMs));
  plugin.CloseEditorView();
  InstallOrvaneEditor();
  return code;
}
} // namespace orvane::editor
