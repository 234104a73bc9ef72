/*
 * Builds a demo scene for the headless renderer. The constructor paints two bitmaps with cairo: a
 * backdrop with a gradient and faint vertical grid lines, and a vertical strip of knob frames.
 * Attach then adds controls to a graphics context that blit those bitmaps, write labels and draw
 * shapes. The scene keeps the bitmaps in mBitmaps, and the IFramedBitmap values hold raw pointers
 * into them, so the scene must outlive the attached controls.
 */
#include "graphics/headless/DemoScene.h"

#include "graphics/IControl.h"
#include "graphics/backend/Bitmap.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace igraphics
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr int kKnobSize = 40;
constexpr int kKnobFrames = 32;

// w x h units at `scale` pixels per unit, drawn by `paint` in unit coordinates.
template <class Paint> std::unique_ptr<APIBitmap> MakeBitmap(int w, int h, int scale, Paint paint)
{
  // The surface is in pixels and the context is scaled, so paint works in units; the knob strip of
  // 40 x 1280 units at scale 2 becomes 80 x 2560 pixels.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, scale, scale);
  paint(cr);
  cairo_destroy(cr);
  // Flushing after the context is gone makes sure all pending drawing is in the pixel data before
  // Bitmap takes the surface.
  cairo_surface_flush(s);
  return std::make_unique<Bitmap>(s, float(scale), 1.f, false);
}

void PaintBackdrop(cairo_t* cr)
{
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, DemoScene::kHeight);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.16, 0.18, 0.22);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.06, 0.07, 0.09);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // A faint grid, so scaled blits show their sampling.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
  cairo_set_line_width(cr, 1);
  for (int x = 0; x < DemoScene::kWidth; x += 25)
  {
    // Lines are 25 units apart; the 0.5 offset centres a 1-unit line on one pixel column at scale
    // 1, instead of two half-covered ones.
    cairo_move_to(cr, x + 0.5, 0);
    cairo_line_to(cr, x + 0.5, DemoScene::kHeight);
  }
  cairo_stroke(cr);
}

void PaintKnobStrip(cairo_t* cr)
{
  for (int f = 0; f < kKnobFrames; ++f)
  {
    // Frame f fills rows 40f to 40f + 40 of the strip, so its centre is (20, 20 + 40f).
    const double cx = kKnobSize / 2.0, cy = kKnobSize / 2.0 + f * kKnobSize;
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - 5, cy - 6, 2, cx, cy, 17);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.85, 0.86, 0.9);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.35, 0.37, 0.42);
    cairo_arc(cr, cx, cy, 15, 0, 2 * kPi);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Sweeps from -135 degrees at frame 0 to +135 at frame 31 (frame 16 gives about 4.35). With
    // sin for x and -cos for y, 0 points straight up and angles grow clockwise.
    const double a = (-135.0 + 270.0 * f / (kKnobFrames - 1)) * kPi / 180.0;
    cairo_set_source_rgb(cr, 0.95, 0.55, 0.1);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + 5 * std::sin(a), cy - 5 * std::cos(a));
    cairo_line_to(cr, cx + 13 * std::sin(a), cy - 13 * std::cos(a));
    cairo_stroke(cr);
  }
}

class BitmapBox : public IControl
{
public:
  BitmapBox(const IBounds& r, const IFramedBitmap& bitmap, int frame) : IControl(r), mBitmap(bitmap), mFrame(frame) {}
  // [ui] IControl hook.
  void Paint(IGraphics& g) override { g.BlitFrame(mBitmap, mRECT, mFrame); }

private:
  IFramedBitmap mBitmap;
  int mFrame;
};

class Label : public IControl
{
public:
  Label(const IBounds& r, std::string text, const ITextStyle& style) : IControl(r), mString(std::move(text))
  {
    // The style goes into the inherited mText, which Paint passes to WriteText.
    mText = style;
  }
  // [ui] IControl hook.
  void Paint(IGraphics& g) override { g.WriteText(mText, mString.c_str(), mRECT); }

private:
  std::string mString;
};

class Shapes : public IControl
{
public:
  using IControl::IControl;
  // [ui] IControl hook.
  void Paint(IGraphics& g) override
  {
    const IBounds& r = mRECT;
    g.StrokeRoundRect(IRgba(255, 120, 130, 150), r.GetPadded(-2), 6.f, nullptr, 2.f);
    g.PaintArc(IRgba(160, 240, 140, 20), r.L + 40, r.MH(), 13, -120, 60);
    g.StrokeArc(kColorWhite, r.L + 40, r.MH(), 16, -135, 135, nullptr, 3.f);
    float ys[24];
    for (int i = 0; i < 24; ++i)
      ys[i] = 0.5f + 0.4f * std::sin(i * 0.55f) * std::exp(-i * 0.05f);
    g.StrokeData(IRgba(255, 90, 200, 255), IBounds(r.L + 85, r.T + 8, r.R - 8, r.B - 8), ys, 24, nullptr, nullptr,
                 1.5f);
  }
};

const char* kLabelTexts[DemoScene::kLabels] = {"Resonators", "Low freq", "High freq", "Threshold", "Resonance",
                                               "Attack",     "Release",  "FX level",  "Filter",    "CPU killer"};

} // namespace

DemoScene::DemoScene(int bitmapScale)
{
  mBitmaps.push_back(MakeBitmap(kWidth, kHeight, bitmapScale, PaintBackdrop));
  mBackdrop = IFramedBitmap(mBitmaps.back().get(), 1, false, "demo-backdrop");
  mBitmaps.push_back(MakeBitmap(kKnobSize, kKnobSize * kKnobFrames, bitmapScale, PaintKnobStrip));
  mKnobStrip = IFramedBitmap(mBitmaps.back().get(), kKnobFrames, false, "demo-knob");
}

DemoScene::~DemoScene() = default;

IBounds DemoScene::KnobBounds(int i) const
{
  // 10 columns x 4 rows below the label strip.
  const float x = 12.f + float(i % 10) * 62.f;
  // For example, knob 13 is in column 3, row 1, at (198, 78).
  const float y = 36.f + float(i / 10) * 42.f;
  return IBounds(x, y, x + kKnobSize, y + kKnobSize);
}

void DemoScene::Attach(IGraphics& g)
{
  // The backdrop is added before the knobs and labels that lie on top of it.
  g.AddControl(std::make_unique<BitmapBox>(IBounds(0, 0, kWidth, kHeight), mBackdrop, 1));
  for (int i = 0; i < kKnobs; ++i)
    g.AddControl(std::make_unique<BitmapBox>(KnobBounds(i), mKnobStrip, 1 + (i * 7) % kKnobFrames));
  const ITextStyle style("Roboto-Regular", 13.f, IRgba(255, 225, 228, 235), kAlignCenter, kVAlignMiddle);
  for (int i = 0; i < kLabels; ++i)
  {
    // Labels sit in 64-unit cells, so the ten cells span x from 5 to 645.
    const float x = 5.f + float(i) * 64.f;
    g.AddControl(std::make_unique<Label>(IBounds(x, 8, x + 64, 30), kLabelTexts[i], style));
  }
  g.AddControl(std::make_unique<Shapes>(IBounds(12, 206, 400, 246)));
}

} // namespace igraphics
