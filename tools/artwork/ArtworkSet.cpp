/*
 * Renders every bitmap listed in kImages at one scale, then writes them out or blits single
 * frames. The constructor gives each image a canvas tall enough for all its frames and draws them
 * in a fixed order, with the background first, because the LED strips copy their frames out of it.
 * Every lookup goes by file name through IndexOf, which aborts on any name not in kImages.
 */
#include "ArtworkSet.h"

#include "Background.h"
#include "ControlArt.h"
#include "PanelLayout.h"

#include <cstdio>
#include <cstring>

namespace orvane::artwork
{
namespace
{

size_t IndexOf(const std::string& file)
{
  for (size_t i = 0; i < std::size(kImages); ++i)
    if (file == kImages[i].file)
      return i;
  std::fprintf(stderr, "artwork: unknown image %s\n", file.c_str());
  std::abort();
}

// Draws each frame of a vertical strip with the frame's origin at (0, 0), clipped to it.
template <typename DrawFrame> void DrawFrames(const Canvas& canvas, const ImageSpec& spec, DrawFrame draw)
{
  cairo_t* cr = canvas.Cr();
  for (int i = 0; i < spec.frames; ++i)
  {
    // Save and restore keep each frame's clip and translation from carrying over into the next
    // frame.
    cairo_save(cr);
    cairo_rectangle(cr, 0, i * spec.frameH, spec.frameW, spec.frameH);
    cairo_clip(cr);
    // Clipping first and translating after lets draw work in frame-local coordinates while the
    // clip stays on this frame's slot: frame 3 of numbers.png (frameH 12) is drawn at y 36.
    cairo_translate(cr, 0, i * spec.frameH);
    draw(cr, i);
    cairo_restore(cr);
  }
}

// An LED frame is opaque: it repeats the panel under the LED (bezel and dark lens included),
// so frame 1 matches the background exactly and frame 2 adds the light.
void DrawLedFrames(const Canvas& canvas, const ImageSpec& spec, const Canvas& background, const Rect& at,
                   const LedColours& colours)
{
  DrawFrames(canvas, spec,
             [&](cairo_t* cr, int frame)
             {
               // Offsetting the background by the LED's top-left corner puts the panel pixel at
               // (at.l, at.t) at the frame's origin.
               cairo_set_source_surface(cr, background.Surface(), -at.l, -at.t);
               cairo_paint(cr);
               if (frame == 1)
                 DrawLedLit(cr, kLedW / 2, kLedH / 2, colours);
             });
}

} // namespace

std::string ScaledFileName(const std::string& file, int scale)
{
  if (scale == 1)
    return file;
  const auto dot = file.rfind('.');
  const std::string base = dot == std::string::npos ? file : file.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : file.substr(dot);
  return base + "@" + std::to_string(scale) + "x" + ext;
}

ArtworkSet::ArtworkSet(const Typeface& face, int scale) : mScale(scale)
{
  for (size_t i = 0; i < std::size(kImages); ++i)
    mImages[i] = std::make_unique<Canvas>(kImages[i].frameW, kImages[i].frameH * kImages[i].frames, scale);
  const auto spec = [](const char* file) -> const ImageSpec& { return kImages[IndexOf(file)]; };
  const auto canvas = [this](const char* file) -> const Canvas& { return *mImages[IndexOf(file)]; };

  DrawBackground(canvas("bg.png").Cr(), face);
  DrawFrames(canvas("knobstack.png"), spec("knobstack.png"),
             [](cairo_t* cr, int frame) { DrawKnob(cr, frame / double(kKnobFrames - 1)); });
  DrawFrames(canvas("numbers.png"), spec("numbers.png"), [&](cairo_t* cr, int frame) { DrawDigit(cr, face, frame); });
  DrawFrames(canvas("button.png"), spec("button.png"), [](cairo_t* cr, int frame) { DrawButton(cr, frame == 1); });
  DrawFrames(canvas("no-of-res-buttons.png"), spec("no-of-res-buttons.png"),
             [&](cairo_t* cr, int frame) { DrawResNum(cr, face, frame + 1); });
  DrawFreqBar(canvas("freq-bar.png").Cr());
  PaintGlow(canvas("glow.png"));
  // bg.png is drawn by this point, and these copies depend on it.
  DrawLedFrames(canvas("led-red.png"), spec("led-red.png"), canvas("bg.png"), kLedRed, kRedLed);
  DrawLedFrames(canvas("led-grn.png"), spec("led-grn.png"), canvas("bg.png"), kLedGreen, kGreenLed);
}

const Canvas& ArtworkSet::Image(const std::string& file) const
{
  return *mImages[IndexOf(file)];
}

bool ArtworkSet::Write(const std::string& dir) const
{
  bool ok = true;
  for (size_t i = 0; i < std::size(kImages); ++i)
    ok = WritePng(mImages[i]->Surface(), dir + "/" + ScaledFileName(kImages[i].file, mScale), kImages[i].colour) && ok;
  return ok;
}

void ArtworkSet::BlitFrame(cairo_t* cr, const std::string& file, int frame, double x, double y, double alpha) const
{
  const ImageSpec& spec = kImages[IndexOf(file)];
  cairo_save(cr);
  cairo_rectangle(cr, x, y, spec.frameW, spec.frameH);
  cairo_clip(cr);
  // Shifting the source up by frame * frameH lines the chosen frame up with (x, y): frame 1 of
  // button.png (frameH 45) is drawn from y - 45.
  cairo_set_source_surface(cr, mImages[IndexOf(file)]->Surface(), x, y - frame * spec.frameH);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

} // namespace orvane::artwork
