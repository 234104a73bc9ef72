#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace igraphics
{

// A typeface made by FreeType from font bytes, usable by cairo. The face keeps its own
// copy of the bytes: cairo may hold on to the face (in its font caches) after this object
// is gone, and FreeType reads the bytes for as long as the face lives.
class CairoTypeface
{
public:
  ~CairoTypeface();
  CairoTypeface(const CairoTypeface&) = delete;
  CairoTypeface& operator=(const CairoTypeface&) = delete;

  // [any] Null when FreeType does not accept the bytes or the face index. The same bytes and
  // index give the same face every time: one copy of each font for the life of the process.
  static std::unique_ptr<CairoTypeface> Create(const uint8_t* bytes, size_t size, int faceIndex);

  cairo_font_face_t* FontFace() const { return mFace; }

  // Options for every use: grey anti-aliasing, no hinting, unrounded metrics, so sizes
  // and advances scale exactly with the font size.
  static const cairo_font_options_t* Options();

private:
  explicit CairoTypeface(cairo_font_face_t* face) : mFace(face) {}
  cairo_font_face_t* mFace;
};

// The text with every malformed UTF-8 sequence (bad bytes, overlong forms, surrogates,
// values past U+10FFFF, noncharacters) replaced by U+FFFD, so cairo never sees bad input.
std::string SanitizedUTF8(std::string_view text);

} // namespace igraphics
