#pragma once

#include <cairo.h>
#include <string>

namespace orvane::artwork
{

// The panel's one typeface, loaded from a TrueType file through FreeType. Hinting is off
// so text lays out identically at 1x and 2x: the 2x image is the 1x design, twice as sharp.
class Typeface
{
public:
  explicit Typeface(const std::string& path);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  bool IsLoaded() const { return mFace != nullptr; }

  // Selects the face at the given size (editor units) on the context, unhinted, grey antialiasing.
  void Select(cairo_t* cr, double size) const;

private:
  cairo_font_face_t* mFace = nullptr;
};

} // namespace orvane::artwork
