#pragma once

#include "EditorEvents.h"
#include "effect/Orvane.h"
#include "graphics/IBounds.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace igraphics
{
class IGraphicsHeadless;
}

namespace orvane::render
{
class OrvaneRenderProcessor;
}

namespace orvane::editor
{

// The built-in demo progression, for PlayAudio and --audio.
constexpr const char* kDemoAudio = "@demo";

// One real plug-in instance with its real editor open on the window-less platform, driven the
// way a host and a window would drive them: the editor tick, repaints of what is dirty, and a
// log of every call the editor makes towards the host. Used by orvane-editor, its tests and the
// editor benchmarks. Everything runs on the calling thread, which plays the UI thread.
class EditorSession : private OrvaneHostListener
{
public:
  EditorSession();
  ~EditorSession() override;
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // The instance, as orvane-render drives it (parameters, presets, state, audio blocks).
  render::OrvaneRenderProcessor& Processor() { return *mProcessor; }
  Orvane& Plugin();

  // Opens the editor at a draw scale (zoom) and monitor scale, as a window host would: the
  // context is made, sized, given the screen scale, laid out and handed every parameter value.
  // False when no context could be made. An open editor is closed first.
  bool Open(float zoom = 1.f, float screenScale = 1.f);
  void Close();
  // The open editor, or null.
  igraphics::IGraphicsHeadless* Graphics() const { return mGraphics; }

  // One 20 ms editor tick (queued values and feedback reach the controls), then a repaint, then
  // the tick hook.
  void Tick();
  // [ui] Called at the end of every Tick (null: none); a window paces audio with it.
  void SetTickHook(std::function<void()> hook) { mTickHook = std::move(hook); }
  // Repaints what is dirty, as the window's paint would; false when nothing was.
  bool Repaint();
  // Repaints everything.
  void PaintAll();
  // Writes the editor as drawn to a PNG; false on failure.
  bool Snapshot(const std::string& path);

  // Renders an audio file (or "@demo", the built-in demo) through the instance up to atSeconds
  // (default: its end) in 512-frame blocks, with the editor ticking and repainting every 20 ms
  // of audio time, as a host's timer would while it plays. Returns 0, or an exit code of
  // orvane-editor after a message to err.
  int PlayAudio(const std::string& input, std::optional<double> atSeconds, std::ostream& err);

  // Plays one scripted event on the open editor. Returns 0, or an exit code of orvane-editor
  // with a message in error.
  int Apply(const EditorEvent& event, std::string& error);

  // Each call towards the host goes to out as one line ("begin 3", "set 3 0.5", "end 3",
  // "resize 650 250 1"); null stops the log.
  void SetHostLog(std::ostream* out) { mHostLog = out; }

private:
  // [ui] OrvaneHostListener hooks: each call goes to the host log; every size is accepted.
  void BeginGesture(int paramIdx) override;
  void SetParamNormalized(int paramIdx, double normalizedValue) override;
  void EndGesture(int paramIdx) override;
  bool ResizeWindow(int width, int height) override;

  std::unique_ptr<render::OrvaneRenderProcessor> mProcessor;
  igraphics::IGraphicsHeadless* mGraphics = nullptr; // owned by the plug-in's delegate
  std::ostream* mHostLog = nullptr;
  std::function<void()> mTickHook;
  // The last pointer position of the events, for the movement of a drag.
  float mPointerX = 0.f;
  float mPointerY = 0.f;
};

} // namespace orvane::editor
