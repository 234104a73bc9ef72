#include "graphics/backend/CairoTypeface.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace igraphics
{

namespace
{

// FreeType's library object is not thread-safe for making and freeing faces: one per
// process, created on first use and kept for the process's lifetime, with its own lock.
std::mutex& LibraryMutex()
{
  static std::mutex m;
  return m;
}

FT_Library Library()
{
  static FT_Library library = []
  {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
      lib = nullptr;
    return lib;
  }();
  return library;
}

// Owned by the cairo font face: freed when cairo drops its last reference.
struct FaceHolder
{
  std::vector<uint8_t> bytes;
  FT_Face face = nullptr;
};

cairo_user_data_key_t sHolderKey;

void DestroyHolder(void* p)
{
  auto* holder = static_cast<FaceHolder*>(p);
  {
    std::lock_guard lock(LibraryMutex());
    FT_Done_Face(holder->face);
  }
  delete holder;
}

// Every face made, by its bytes and index, each holding one reference of its own. cairo keeps
// recently used scaled fonts (and through them their faces) alive after their last user lets go,
// so a face made afresh each time an editor opens would pile up copies of the font until cairo's
// holdover list evicted them; the same bytes get the same face instead, one per font for the life
// of the process.
struct KnownFace
{
  const FaceHolder* holder;
  int faceIndex;
  cairo_font_face_t* face;
};

std::mutex& KnownFacesMutex()
{
  static std::mutex m;
  return m;
}

std::vector<KnownFace>& KnownFaces()
{
  static std::vector<KnownFace> faces;
  return faces;
}

cairo_font_face_t* FindKnownFace(const uint8_t* bytes, size_t size, int faceIndex)
{
  for (const KnownFace& known : KnownFaces())
    if (known.faceIndex == faceIndex && known.holder->bytes.size() == size &&
        std::equal(bytes, bytes + size, known.holder->bytes.begin()))
      return cairo_font_face_reference(known.face);
  return nullptr;
}

cairo_font_face_t* MakeFace(const uint8_t* bytes, size_t size, int faceIndex)
{
  auto holder = std::make_unique<FaceHolder>();
  holder->bytes.assign(bytes, bytes + size);
  {
    std::lock_guard lock(LibraryMutex());
    FT_Library lib = Library();
    if (!lib || FT_New_Memory_Face(lib, holder->bytes.data(), FT_Long(holder->bytes.size()), FT_Long(faceIndex),
                                   &holder->face) != 0)
      return nullptr;
    if (!FT_IS_SCALABLE(holder->face))
    {
      FT_Done_Face(holder->face);
      return nullptr;
    }
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(holder->face, 0);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(face, &sHolderKey, holder.get(), DestroyHolder) != CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(face);
    std::lock_guard lock(LibraryMutex());
    FT_Done_Face(holder->face);
    return nullptr;
  }
  holder.release(); // the face's user data now
  return face;
}

} // namespace

CairoTypeface::~CairoTypeface()
{
  cairo_font_face_destroy(mFace);
}

std::unique_ptr<CairoTypeface> CairoTypeface::Create(const uint8_t* bytes, size_t size, int faceIndex)
{
  if (!bytes || size == 0 || faceIndex < 0)
    return nullptr;
  std::lock_guard lock(KnownFacesMutex());
  if (cairo_font_face_t* known = FindKnownFace(bytes, size, faceIndex))
    return std::unique_ptr<CairoTypeface>(new CairoTypeface(known));
  cairo_font_face_t* face = MakeFace(bytes, size, faceIndex);
  if (!face)
    return nullptr;
  const auto* holder = static_cast<const FaceHolder*>(cairo_font_face_get_user_data(face, &sHolderKey));
  KnownFaces().push_back({holder, faceIndex, cairo_font_face_reference(face)});
  return std::unique_ptr<CairoTypeface>(new CairoTypeface(face));
}

const cairo_font_options_t* CairoTypeface::Options()
{
  static cairo_font_options_t* options = []
  {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    return o;
  }();
  return options;
}

std::string SanitizedUTF8(std::string_view text)
{
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n)
  {
    const unsigned c = s[i];
    if (c < 0x80)
    {
      // A zero byte ends the text as cairo would read it.
      if (c == 0)
        break;
      out.push_back(char(c));
      ++i;
      continue;
    }
    int len = 0;
    uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF)
    {
      len = 2;
      cp = c & 0x1F;
    }
    else if (c >= 0xE0 && c <= 0xEF)
    {
      len = 3;
      cp = c & 0x0F;
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
      len = 4;
      cp = c & 0x07;
    }
    bool ok = len > 0 && i + size_t(len) <= n;
    for (int k = 1; ok && k < len; ++k)
    {
      const unsigned cc = s[i + size_t(k)];
      if ((cc & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok)
    {
      const uint32_t minimum = len == 2 ? 0x80 : (len == 3 ? 0x800 : 0x10000);
      ok = cp >= minimum && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF) && (cp < 0xFDD0 || cp > 0xFDEF) &&
           (cp & 0xFFFE) != 0xFFFE;
    }
    if (ok)
    {
      out.append(text.substr(i, size_t(len)));
      i += size_t(len);
    }
    else
    {
      out.append(kReplacement);
      ++i;
    }
  }
  return out;
}

} // namespace igraphics
