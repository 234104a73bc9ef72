// The real editor of a real instance in an X11 window on $DISPLAY (a top-level window, as
// orvane-editor --window shows it): a full repaint (as after opening or a zoom change) and one
// editor tick while the lamps and the keyboard change, each until the X server has the pixels
// (the repaint is copied to the window, then the connection is synchronised). bench_editor has
// the same two on the window-less platform. Without a display every case is skipped with a
// message. Each case also reports the process's resident memory with the editor open, and how
// much it grew since just before the process's first editor opened (the pictures' cache is the
// process's: run one case alone for one editor's figure).
#include "EditorSession.h"
#include "bench/editor/EditorFeedback.h"
#include "editor/OrvaneEditor.h"
#include "editor/x11/OrvaneX11Graphics.h"
#include "effect/Orvane.h"
#include "graphics/x11/IGraphicsX11.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

#include <X11/Xlib.h>

namespace
{
using orvane::editor::EditorSession;

double ResidentMiB()
{
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f)
  {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The session's plug-in with its editor open in a top-level X11 window at the zoom (as a host
// restores it); closes it when the case ends.
class X11Editor
{
public:
  X11Editor(EditorSession& session, float zoom) : mPlugin(session.Plugin())
  {
    if (sBeforeFirstMiB < 0.0)
      sBeforeFirstMiB = ResidentMiB();
    orvane::InstallOrvaneEditorWith(&orvane::MakeOrvaneX11Graphics);
    iplug::IByteChunk size;
    const int width = orvane::kEditorWidth, height = orvane::kEditorHeight;
    size.Put(&width);
    size.Put(&height);
    size.Put(&zoom);
    mPlugin.ReadEditorState(size, 0);
    mPlugin.OpenEditorView(nullptr);
    mWindow = dynamic_cast<igraphics::IGraphicsX11*>(mPlugin.GetUI());
    if (mWindow && mWindow->WindowIsOpen())
      mWindow->SetEditorTick([this] { mPlugin.OnTimer(); });
    else
      mError = mWindow ? mWindow->LastError() : "the editor could not be made";
  }
  ~X11Editor()
  {
    mPlugin.CloseEditorView();
    orvane::InstallOrvaneEditor();
  }

  // The open window, or null (Error() says why).
  igraphics::IGraphicsX11* Window() const { return mError.empty() ? mWindow : nullptr; }
  const std::string& Error() const { return mError; }
  // The resident memory counters of a case.
  void Report(benchmark::State& state) const
  {
    const double now = ResidentMiB();
    state.counters["resident_MiB"] = now;
    state.counters["opened_MiB"] = now - sBeforeFirstMiB;
  }
  // Copies what is dirty to the window and waits until the server has it.
  void Present()
  {
    mWindow->PaintDirty();
    XSync(mWindow->XDisplay(), False);
  }

private:
  orvane::Orvane& mPlugin;
  static double sBeforeFirstMiB;
  igraphics::IGraphicsX11* mWindow = nullptr;
  std::string mError;
};

double X11Editor::sBeforeFirstMiB = -1.0;

bool Skip(benchmark::State& state, const X11Editor& editor)
{
  if (editor.Window())
    return false;
  state.SkipWithError(("no X11 editor (set DISPLAY, e.g. to a private Xvfb): " + editor.Error()).c_str());
  return true;
}

void BM_EditorX11FullRepaint(benchmark::State& state)
{
  EditorSession session;
  X11Editor editor(session, static_cast<float>(state.range(0)));
  if (Skip(state, editor))
    return;
  igraphics::IGraphicsX11& g = *editor.Window();
  editor.Present();
  for (auto _ : state)
  {
    g.MarkAllDirty();
    editor.Present();
  }
  editor.Report(state);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditorX11FullRepaint)->ArgName("zoom")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One editor tick with new feedback, as bench_editor's BM_EditorTick.
void BM_EditorX11Tick(benchmark::State& state)
{
  EditorSession session;
  X11Editor editor(session, static_cast<float>(state.range(0)));
  if (Skip(state, editor))
    return;
  orvane::Orvane& plugin = session.Plugin();
  orvane::bench::TickFeedback feedback;
  editor.Present();
  int i = 0;
  for (auto _ : state)
  {
    feedback.Push(plugin, i);
    plugin.OnTimer();
    editor.Present();
    ++i;
  }
  editor.Report(state);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditorX11Tick)->ArgName("zoom")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
} // namespace
