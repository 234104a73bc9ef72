#pragma once

#include "aax/AAX_IViewContainer.h"

#include <memory>
#include <ostream>
#include <string>

namespace orvane::aaxhost
{
// The host's view an editor opens in, one per platform (host/posix: the headless parent view,
// host/windows: a top-level window). The gui command (RunGui) and orvane-validate's editor
// cycles drive it the same way everywhere.
class HostGuiView : public AAX_IViewContainer
{
public:
  // [ui] Lets the open editor run for ms milliseconds (sleeping, or pumping the window's
  // messages); 0 delivers only what waits now.
  virtual void Wait(int ms) = 0;
  // [ui] Called while the editor is still open when a screenshot is wanted: keeps what it shows.
  // Default: nothing (a view that keeps every presented frame).
  virtual void Capture() {}
  // [ui] After the editor closed: what the view saw, as lines on out. Default: nothing.
  virtual void ReportClosed(std::ostream& /*out*/) {}
  // [ui] Writes the kept frame as a PNG at path and gives its size; false with the message.
  virtual bool WriteScreenshot(const std::string& path, int& width, int& height, std::string& error) = 0;
};

// [ui] A view for an editor of width x height pixels; null with the message when the platform
// cannot make one.
std::unique_ptr<HostGuiView> MakeHostGuiView(int width, int height, std::string& error);
} // namespace orvane::aaxhost
