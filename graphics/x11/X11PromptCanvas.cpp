#include "graphics/x11/X11PromptCanvas.h"

#include <cairo-xlib.h>
#include <cairo.h>

namespace igraphics
{

X11PromptCanvas::X11PromptCanvas(Display* display, Window window, Visual* visual, int w, int h, double fontPixels)
{
  mSurface = cairo_xlib_surface_create(display, window, visual, w, h);
  mCairo = cairo_create(mSurface);
  cairo_select_font_face(mCairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(mCairo, fontPixels);
}

X11PromptCanvas::~X11PromptCanvas()
{
  cairo_destroy(mCairo);
  // The surface is finished before the window goes: nothing of it reaches the server later.
  cairo_surface_finish(mSurface);
  cairo_surface_destroy(mSurface);
}

void X11PromptCanvas::Resize(int w, int h)
{
  cairo_xlib_surface_set_size(mSurface, w, h);
}

cairo_t* X11PromptCanvas::Begin()
{
  cairo_push_group(mCairo);
  return mCairo;
}

void X11PromptCanvas::End()
{
  cairo_pop_group_to_source(mCairo);
  cairo_paint(mCairo);
  cairo_surface_flush(mSurface);
}

double X11PromptCanvas::TextWidth(const std::string& text) const
{
  cairo_text_extents_t e;
  cairo_text_extents(mCairo, text.c_str(), &e);
  return e.x_advance;
}

double X11PromptCanvas::Baseline(double top, double h) const
{
  cairo_font_extents_t f;
  cairo_font_extents(mCairo, &f);
  return top + (h - (f.ascent + f.descent)) / 2.0 + f.ascent;
}

void X11PromptCanvas::SetColour(IRgba c) const
{
  cairo_set_source_rgba(mCairo, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}

void X11PromptCanvas::FillRect(IRgba colour, double x, double y, double w, double h) const
{
  SetColour(colour);
  cairo_rectangle(mCairo, x, y, w, h);
  cairo_fill(mCairo);
}

void X11PromptCanvas::ShowText(IRgba colour, double x, double baseline, const std::string& text) const
{
  SetColour(colour);
  cairo_move_to(mCairo, x, baseline);
  cairo_show_text(mCairo, text.c_str());
}

} // namespace igraphics
