#pragma once

#include <ostream>
#include <string>

namespace orvane::aaxhost
{
class AAXPluginLibrary;
class HostComponent;

struct GuiArgs
{
  std::string mScreenshot; // PNG to write; empty: none
  int mTicks = 10;         // editor ticks of 20 ms while the editor is open
};

// The gui command: makes an instance and its GUI object, a host view (natively the headless
// parent view, on Windows a top-level window), asks the view size, opens the editor, runs the
// ticks, writes what was drawn and closes the editor. Prints the size and the outcome on out.
int RunGui(const AAXPluginLibrary& library, const HostComponent& component, const GuiArgs& args, std::ostream& out,
           std::ostream& err);
} // namespace orvane::aaxhost
