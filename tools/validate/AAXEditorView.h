#pragma once

#include <memory>

class AAX_IViewContainer;

namespace orvane::validate
{
// The host's view an editor opens in: natively the headless parent view the plug-in library
// presents its frames to, on Windows a top-level window. One file per platform.
class AAXEditorView
{
public:
  AAXEditorView();
  ~AAXEditorView();
  AAXEditorView(const AAXEditorView&) = delete;
  AAXEditorView& operator=(const AAXEditorView&) = delete;

  AAX_IViewContainer* Container();
  // [ui] Lets the platform deliver what waits for the view (window messages); natively nothing.
  void Pump();
  // Frames the editor presented so far (natively; on Windows the count of pumps that painted).
  int Frames() const;

private:
  class Impl;
  std::unique_ptr<Impl> mImpl;
};
} // namespace orvane::validate
