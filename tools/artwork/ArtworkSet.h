#pragma once

#include "Drawing.h"
#include "PngWriter.h"
#include "Typeface.h"

#include <memory>
#include <string>

namespace orvane::artwork
{

// One bitmap of the editor: frame size in editor units, frames stacked vertically.
struct ImageSpec
{
  const char* file;
  double frameW, frameH;
  int frames;
  PngColour colour;
};

inline constexpr ImageSpec kImages[] = {
    {"bg.png", 650, 250, 1, PngColour::RGB},
    {"knobstack.png", 61, 75, 136, PngColour::RGBA},
    {"numbers.png", 8, 12, 10, PngColour::RGBA},
    {"button.png", 32, 45, 2, PngColour::RGBA},
    {"no-of-res-buttons.png", 96, 45, 4, PngColour::RGBA},
    {"freq-bar.png", 148, 22, 1, PngColour::RGBA},
    {"glow.png", 30, 70, 1, PngColour::RGBA},
    {"led-red.png", 22, 24, 2, PngColour::RGB},
    {"led-grn.png", 22, 24, 2, PngColour::RGB},
};

// "knobstack.png" at scale 2 is "knobstack@2x.png".
std::string ScaledFileName(const std::string& file, int scale);

// Every bitmap of the editor drawn at one pixel scale (1 or 2).
class ArtworkSet
{
public:
  ArtworkSet(const Typeface& face, int scale);

  const Canvas& Image(const std::string& file) const;
  int Scale() const { return mScale; }

  // Writes every image into the directory under its scaled file name.
  bool Write(const std::string& dir) const;

  // Draws frame `frame` (0-based) of an image with its top-left corner at (x, y).
  void BlitFrame(cairo_t* cr, const std::string& file, int frame, double x, double y, double alpha = 1.0) const;

private:
  int mScale;
  std::unique_ptr<Canvas> mImages[std::size(kImages)];
};

} // namespace orvane::artwork
