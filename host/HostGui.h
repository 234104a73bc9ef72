#pragma once

#include "host/HostCalls.h"

#include <ostream>
#include <string>
#include <vector>

namespace orvane::aaxhost
{
class AAXPluginLibrary;
class HostComponent;

struct GuiArgs
{
  std::string mScreenshot;      // PNG to write; empty: none
  int mTicks = 10;              // editor ticks of 20 ms while the editor is open
  std::vector<HostCall> mCalls; // host calls made while the editor is open
};

// The gui command: makes an instance and its GUI object, a host view (natively the headless
// parent view, on Windows a top-level window), asks the view size, opens the editor, runs the
// ticks, writes what was drawn and closes the editor. The host calls run while the
// editor is open, each before the tick that holds its time (untimed ones before the first).
// Prints the size, each call's result line and the outcome on out; a failed call fails the run.
int RunGui(const AAXPluginLibrary& library, const HostComponent& component, const GuiArgs& args, std::ostream& out,
           std::ostream& err);
} // namespace orvane::aaxhost
