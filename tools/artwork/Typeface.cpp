/*
 * Loads one font file into a cairo font face through a single FreeType library shared by the
 * process, and sets that face on cairo contexts at a given size with hinting off.
 */
#include "Typeface.h"

#include <cairo-ft.h>
#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace orvane::artwork
{
namespace
{

// Only the address of this key is used to tag the user data, never its value.
const cairo_user_data_key_t kFtFaceKey{};

// One FreeType library for the process; cairo may keep faces cached until exit.
FT_Library Library()
{
  // Initialised once, on first use. A failed init leaves it null, so every Typeface built after
  // that reports not loaded.
  static FT_Library sLibrary = []
  {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
      lib = nullptr;
    return lib;
  }();
  return sLibrary;
}

} // namespace

Typeface::Typeface(const std::string& path)
{
  FT_Library lib = Library();
  FT_Face face = nullptr;
  if (!lib || FT_New_Face(lib, path.c_str(), 0, &face) != 0)
  {
    std::fprintf(stderr, "artwork: cannot load font %s\n", path.c_str());
    return;
  }
  mFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // The FreeType face must outlive every cairo object that uses it: cairo releases it.
  if (cairo_font_face_set_user_data(mFace, &kFtFaceKey, face, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); }) !=
      CAIRO_STATUS_SUCCESS)
  {
    // When attaching fails cairo would never free the FreeType face, so both are released here,
    // and the null mFace makes IsLoaded false.
    cairo_font_face_destroy(mFace);
    FT_Done_Face(face);
    mFace = nullptr;
  }
}

Typeface::~Typeface()
{
  if (mFace)
    cairo_font_face_destroy(mFace);
}

void Typeface::Select(cairo_t* cr, double size) const
{
  cairo_set_font_face(cr, mFace);
  cairo_set_font_size(cr, size);
  // The context takes its own copy of these options, so the options object can be destroyed
  // straight after.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

} // namespace orvane::artwork
