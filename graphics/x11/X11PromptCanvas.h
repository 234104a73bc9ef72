#pragma once

#include "graphics/IRgba.h"

#include <X11/Xlib.h>

#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace igraphics
{

// Cairo for a prompt window of the X11 editor (its text field, its popup menu), with the sans-serif
// face at a pixel size. Each frame is drawn into an image of the window's size and copied to the
// window in one go (as the editor's own pixels are), so the window never shows a half-drawn frame.
// No cairo X surface: its per-display caches outlive the editor's connection.
class X11PromptCanvas
{
public:
  X11PromptCanvas(Display* display, Window window, Visual* visual, int w, int h, double fontPixels);
  ~X11PromptCanvas();
  X11PromptCanvas(const X11PromptCanvas&) = delete;
  X11PromptCanvas& operator=(const X11PromptCanvas&) = delete;

  // [ui] The window's new size (pixels).
  void Resize(int w, int h);
  // [ui] The context to draw a frame with (between Begin and End).
  cairo_t* Begin();
  void End();
  // The advance of text at the face's size (pixels).
  double TextWidth(const std::string& text) const;
  // The baseline that centres a line vertically in a box of height h starting at top (pixels).
  double Baseline(double top, double h) const;
  void SetColour(IRgba colour) const;
  void FillRect(IRgba colour, double x, double y, double w, double h) const;
  void ShowText(IRgba colour, double x, double baseline, const std::string& text) const;

private:
  void MakeImage(int w, int h);
  void DropImage();

  Display* mDisplay = nullptr;
  Window mWindow = 0;
  Visual* mVisual = nullptr;
  int mDepth = 24;
  GC mGC = nullptr;
  double mFontPixels = 0.0;
  cairo_surface_t* mSurface = nullptr; // an image surface, 0x00RRGGBB words
  cairo_t* mCairo = nullptr;
  XImage* mImage = nullptr; // over mSurface's pixels
};

} // namespace igraphics
