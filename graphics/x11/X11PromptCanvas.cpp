/*
 * Draws with cairo into an in-memory RGB24 image and copies that image to an X window. MakeImage
 * creates the cairo surface and wraps its pixel buffer in an XImage without copying it, DropImage
 * undoes that, and Resize does both. Callers draw between Begin and End, and End flushes cairo and
 * puts the whole image onto the window at once.
 */
#include "graphics/x11/X11PromptCanvas.h"

#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>

namespace igraphics
{

X11PromptCanvas::X11PromptCanvas(Display* display, Window window, Visual* visual, int w, int h, double fontPixels)
    : mDisplay(display), mWindow(window), mVisual(visual), mFontPixels(fontPixels)
{
  XWindowAttributes attributes;
  // If the attributes cannot be read, the depth stays at 24.
  if (XGetWindowAttributes(display, window, &attributes))
    mDepth = attributes.depth;
  mGC = XCreateGC(display, window, 0, nullptr);
  MakeImage(w, h);
}

X11PromptCanvas::~X11PromptCanvas()
{
  DropImage();
  if (mGC)
    XFreeGC(mDisplay, mGC);
}

void X11PromptCanvas::MakeImage(int w, int h)
{
  // Sizes below 1 become 1. The font is set on each new context, so it survives Resize.
  mSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(w, 1), std::max(h, 1));
  mCairo = cairo_create(mSurface);
  cairo_select_font_face(mCairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(mCairo, mFontPixels);
  auto* pixels = reinterpret_cast<char*>(cairo_image_surface_get_data(mSurface));
  // Uses 32 bits per pixel and cairo's own stride, so the XImage reads cairo's rows as they are.
  mImage = XCreateImage(mDisplay, mVisual, static_cast<unsigned>(mDepth), ZPixmap, 0, pixels,
                        static_cast<unsigned>(cairo_image_surface_get_width(mSurface)),
                        static_cast<unsigned>(cairo_image_surface_get_height(mSurface)), 32,
                        cairo_image_surface_get_stride(mSurface));
  if (mImage)
  {
    // Blue, green, red, unused bytes: 0x00RRGGBB words in little-endian order, whatever the server's.
    mImage->byte_order = LSBFirst;
    mImage->bitmap_bit_order = LSBFirst;
  }
}

void X11PromptCanvas::DropImage()
{
  if (mImage)
  {
    mImage->data = nullptr; // the pixels are the surface's
    XDestroyImage(mImage);
    mImage = nullptr;
  }
  cairo_destroy(mCairo);
  cairo_surface_destroy(mSurface);
  mCairo = nullptr;
  mSurface = nullptr;
}

void X11PromptCanvas::Resize(int w, int h)
{
  DropImage();
  MakeImage(w, h);
}

cairo_t* X11PromptCanvas::Begin()
{
  return mCairo;
}

void X11PromptCanvas::End()
{
  // Makes cairo finish its drawing into the buffer before XPutImage reads it.
  cairo_surface_flush(mSurface);
  if (mImage && mGC)
    XPutImage(mDisplay, mWindow, mGC, mImage, 0, 0, 0, 0, static_cast<unsigned>(mImage->width),
              static_cast<unsigned>(mImage->height));
  XFlush(mDisplay);
}

double X11PromptCanvas::TextWidth(const std::string& text) const
{
  cairo_text_extents_t e;
  cairo_text_extents(mCairo, text.c_str(), &e);
  // Returns the advance, not the ink extent, so trailing spaces count toward widths and caret
  // positions.
  return e.x_advance;
}

double X11PromptCanvas::Baseline(double top, double h) const
{
  cairo_font_extents_t f;
  cairo_font_extents(mCairo, &f);
  // Centres the ascent-plus-descent box in the row. Example: h = 22, ascent 13, descent 4 gives
  // top + (22 − 17) / 2 + 13 = top + 15.5.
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
