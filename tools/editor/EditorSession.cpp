/*
 * Drives one plug-in instance and its headless editor on the calling thread, the way a host and
 * window would. The constructor registers the session as the plug-in's host listener, and Open
 * sizes, scales, lays out and paints the editor. Apply turns script events into pointer, key and
 * reply calls, each followed by a repaint of dirty regions. PlayAudio renders audio through the
 * processor and ticks the editor every 20 ms of audio time. Apply, Repaint and Snapshot need an
 * open editor, and the listener hooks copy host calls to an optional log.
 */
#include "EditorSession.h"

#include "AudioFile.h"
#include "BlockRenderer.h"
#include "DemoInput.h"
#include "EditorTool.h"
#include "OrvaneRenderProcessor.h"
#include "RenderOptions.h"
#include "editor/OrvaneEditor.h"
#include "graphics/headless/IGraphicsHeadless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvane::editor
{
namespace
{
constexpr const char* kTool = "orvane-editor: ";
constexpr double kTickSeconds = 0.020;
constexpr int kAudioBlock = render::kDefaultBlockSize;
} // namespace

EditorSession::EditorSession()
{
  InstallOrvaneEditor();
  mProcessor = std::make_unique<render::OrvaneRenderProcessor>();
  // From here on the editor's calls towards the host reach this session's hooks.
  Plugin().SetHostListener(this);
}

EditorSession::~EditorSession()
{
  // The editor is closed while the session is still the listener.
  Close();
  Plugin().SetHostListener(nullptr);
}

Orvane& EditorSession::Plugin()
{
  return mProcessor->Plugin();
}

bool EditorSession::Open(float zoom, float screenScale)
{
  Close();
  Orvane& plugin = Plugin();
  plugin.OpenEditorView(nullptr);
  // Only a headless context is usable. Any other result closes the view again and Open fails.
  mGraphics = dynamic_cast<igraphics::IGraphicsHeadless*>(plugin.GetUI());
  if (!mGraphics)
  {
    plugin.CloseEditorView();
    return false;
  }
  // What a window host does when its window opens: the size and zoom first (so the layout loads
  // its pictures for the final pixel scale), the monitor's scale, the layout, then the values.
  mGraphics->ResizeEditor(kEditorWidth, kEditorHeight, zoom);
  mGraphics->StoreMonitorScale(screenScale);
  plugin.ArrangeEditor(mGraphics);
  plugin.OnEditorOpened();
  PaintAll();
  return true;
}

void EditorSession::Close()
{
  if (!mGraphics)
    return;
  // The context belongs to the plug-in's delegate, so the pointer is dropped before the view is
  // closed.
  mGraphics = nullptr;
  Plugin().CloseEditorView();
}

void EditorSession::Tick()
{
  // The timer runs first so that queued values reach the controls, then the repaint draws them,
  // then the hook runs.
  Plugin().OnTimer();
  Repaint();
  if (mTickHook)
    mTickHook();
}

bool EditorSession::Repaint()
{
  if (!mGraphics)
    return false;
  igraphics::IBoundsList dirty;
  // When nothing is dirty, nothing is painted and the result is false.
  if (!mGraphics->CollectDirtyRegions(dirty))
    return false;
  mGraphics->PaintRegions(dirty);
  return true;
}

void EditorSession::PaintAll()
{
  if (mGraphics)
    mGraphics->PaintAll();
}

bool EditorSession::Snapshot(const std::string& path)
{
  return mGraphics && mGraphics->WritePNG(path);
}

int EditorSession::PlayAudio(const std::string& input, std::optional<double> atSeconds, std::ostream& err)
{
  render::AudioData demo;
  render::AudioFileReader reader;
  double sampleRate = 0.0;
  int channels = 0;
  std::size_t frames = 0;
  render::RenderStreams io;
  // The demo is built in memory. Its read copies n frames of each channel from offset at and then
  // advances at.
  if (input == kDemoAudio)
  {
    demo = render::MakeDemoInput();
    sampleRate = demo.sampleRate;
    channels = demo.ChannelCount();
    frames = demo.FrameCount();
    io.read = [&demo, at = std::size_t{0}](float* const* dst, int n) mutable
    {
      for (int c = 0; c < demo.ChannelCount(); ++c)
        std::copy_n(demo.channels[static_cast<std::size_t>(c)].data() + at, n, dst[c]);
      at += static_cast<std::size_t>(n);
      return static_cast<long long>(n);
    };
  }
  else
  {
    const render::AudioResult opened = reader.Open(input);
    if (opened.status != render::AudioStatus::kOk)
    {
      err << kTool << opened.message << '\n';
      return opened.status == render::AudioStatus::kUnsupported ? kExitUsage : kExitFileError;
    }
    sampleRate = reader.SampleRate();
    channels = reader.ChannelCount();
    // A negative frame count is clamped to zero.
    frames = static_cast<std::size_t>(std::max(reader.FrameCount(), 0ll));
    // The frames read (fewer at an early end, where the renderer stops), or -1.
    io.read = [&reader](float* const* dst, int n) { return reader.Read(dst, n); };
  }
  // atSeconds can only shorten the render. For example 1.5 s at 48 kHz gives 72000 frames.
  if (atSeconds)
    frames = std::min(frames, static_cast<std::size_t>(std::llround(*atSeconds * sampleRate)));

  // The renderer hands each rendered block to `write` before it takes the block's voice message
  // for itself, so a tick here delivers the feedback of the audio so far to the editor.
  const auto tickFrames = static_cast<std::size_t>(std::max(1.0, std::round(kTickSeconds * sampleRate)));
  // tickFrames is 20 ms of audio, at least one frame: 960 frames at 48 kHz, 882 at 44.1 kHz.
  std::size_t rendered = 0, nextTick = tickFrames;
  io.write = [&](const float* const*, int n)
  {
    rendered += static_cast<std::size_t>(n);
    // The loop catches up when one block spans a tick boundary. For example 512-frame blocks at 48
    // kHz first tick after the second block (1024 ≥ 960), and the next tick falls due at 1920.
    while (rendered >= nextTick)
    {
      Tick();
      nextTick += tickFrames;
    }
    return true;
  };
  render::BlockSizer sizer(kAudioBlock, false, 1);
  const render::RenderResult result = render::RenderAudio(Processor(), sampleRate, channels, frames, 0, sizer, {}, io);
  if (result.outcome == render::RenderOutcome::kReadFailed)
  {
    err << kTool << reader.Error() << '\n';
    return kExitFileError;
  }
  // A final tick delivers the feedback of the audio rendered since the last tick boundary.
  Tick();
  return kExitOk;
}

int EditorSession::Apply(const EditorEvent& e, std::string& error)
{
  // Every event needs an open editor.
  if (!mGraphics)
  {
    error = "the editor is not open";
    return kExitFileError;
  }
  igraphics::IGraphicsHeadless& g = *mGraphics;
  igraphics::IMouseState p;
  p.x = e.mX;
  p.y = e.mY;
  p.ms = e.mMod;
  switch (e.mKind)
  {
  case EditorEvent::kDown:
    // The pointer is moved before each pointer event so the context sees the position first.
    g.MovePointer(e.mX, e.mY);
    g.OnPointerDown({p});
    break;
  case EditorEvent::kDrag:
    // The drag movement is measured from the last recorded pointer position, which starts at 0, 0
    // before any pointer event.
    p.dX = e.mX - mPointerX;
    p.dY = e.mY - mPointerY;
    g.MovePointer(e.mX, e.mY);
    g.OnPointerDrag({p});
    break;
  case EditorEvent::kUp:
    g.MovePointer(e.mX, e.mY);
    g.OnPointerUp({p});
    break;
  case EditorEvent::kDoubleClick:
    g.MovePointer(e.mX, e.mY);
    g.OnDoubleClick(e.mX, e.mY, e.mMod);
    break;
  case EditorEvent::kHover:
    g.MovePointer(e.mX, e.mY);
    g.OnHover(e.mX, e.mY, e.mMod);
    break;
  case EditorEvent::kLeave:
    g.OnHoverEnd();
    break;
  case EditorEvent::kWheel:
    g.OnWheel(e.mX, e.mY, e.mMod, e.mDelta);
    break;
  case EditorEvent::kKeyDown:
    g.OnKeyDown(e.mX, e.mY, e.mKey);
    break;
  case EditorEvent::kKeyUp:
    g.OnKeyUp(e.mX, e.mY, e.mKey);
    break;
  case EditorEvent::kAnswerText:
    g.ReplyToTextField(e.mText.c_str());
    // Replies, ticks and snapshots return here, skipping the pointer update and repaint below.
    return kExitOk;
  case EditorEvent::kAnswerMenu:
    if (e.mMenuIndex < 0)
      g.ReplyCancelled();
    else
      g.ReplyToMenu(e.mMenuIndex);
    return kExitOk;
  case EditorEvent::kTick:
    Tick();
    return kExitOk;
  case EditorEvent::kSnapshot:
    // Dirty regions are painted first so the picture includes the latest changes.
    Repaint();
    if (!Snapshot(e.mText))
    {
      error = "cannot write \"" + e.mText + "\"";
      return kExitFileError;
    }
    return kExitOk;
  }
  // Leave, key and wheel events do not change the recorded pointer position, even though key and
  // wheel events carry X and Y.
  if (e.mKind != EditorEvent::kLeave && e.mKind != EditorEvent::kKeyDown && e.mKind != EditorEvent::kKeyUp &&
      e.mKind != EditorEvent::kWheel)
  {
    mPointerX = e.mX;
    mPointerY = e.mY;
  }
  // The window repaints what the event changed before the next event comes.
  Repaint();
  return kExitOk;
}

void EditorSession::BeginGesture(int paramIdx)
{
  if (mHostLog)
    *mHostLog << "begin " << paramIdx << '\n';
}

void EditorSession::SetParamNormalized(int paramIdx, double normalizedValue)
{
  if (!mHostLog)
    return;
  char value[40];
  // %.17g prints enough digits for the double to read back exactly, so 0.1 is written as
  // 0.10000000000000001.
  std::snprintf(value, sizeof value, "%.17g", normalizedValue);
  *mHostLog << "set " << paramIdx << ' ' << value << '\n';
}

void EditorSession::EndGesture(int paramIdx)
{
  if (mHostLog)
    *mHostLog << "end " << paramIdx << '\n';
}

bool EditorSession::ResizeWindow(int width, int height)
{
  if (mHostLog)
  {
    char zoom[40];
    // The zoom logged is the open context's zoom, or 1 when no editor is open.
    std::snprintf(zoom, sizeof zoom, "%g", mGraphics ? mGraphics->ZoomFactor() : 1.f);
    *mHostLog << "resize " << width << ' ' << height << ' ' << zoom << '\n';
  }
  // Every requested size is accepted.
  return true;
}

} // namespace orvane::editor
