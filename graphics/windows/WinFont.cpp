/*
 * Turns font requests into owned GDI font handles, either from an installed family name or from
 * raw font bytes registered privately with the process. Every created font is checked by selecting
 * it into the screen context and comparing the face GDI actually chose with the requested family,
 * since GDI quietly substitutes another face for an unknown name. Font bytes are registered once
 * per id and content, and the resulting memory handle lives in a process-wide cache guarded by its
 * mutex. GetFontData reads the font file back from GDI so its faces can be examined.
 */
#include "graphics/windows/WinFont.h"

#include "graphics/windows/WinUTF.h"

#include "graphics/IResourceStore.h"

#include <windows.h>

#include <mutex>
#include <vector>

namespace igraphics
{

namespace
{

// lfFaceName holds 32 UTF-16 units with the terminator.
LOGFONTW MakeLogFont(const std::string& family, int weight, bool italic, bool underline)
{
  LOGFONTW lf{};
  // A height of zero lets GDI pick its default size; only face, weight and style matter for the
  // check.
  lf.lfHeight = 0;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? TRUE : FALSE;
  lf.lfUnderline = underline ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  // At most LF_FACESIZE - 1 units are written, leaving the last slot for the terminator set next.
  MultiByteToWideChar(CP_UTF8, 0, family.c_str(), -1, lf.lfFaceName, LF_FACESIZE - 1);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return lf;
}

int CALLBACK StopAtFirstFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
  *reinterpret_cast<bool*>(found) = true;
  return -1;
}

// Creates the font and accepts it only when GDI reports the requested face name.
HFONT CreateCheckedFont(const LOGFONTW& lf, const std::string& family, bool enumerate)
{
  HDC screen = GetDC(nullptr);
  if (!screen)
    return nullptr;
  HFONT font = nullptr;
  // Without enumeration the family counts as listed and only the face-name check below decides.
  bool listed = !enumerate;
  if (enumerate)
  {
    LOGFONTW query = lf;
    EnumFontFamiliesExW(screen, &query, StopAtFirstFamily, reinterpret_cast<LPARAM>(&listed), 0);
  }
  if (listed)
    font = CreateFontIndirectW(&lf);
  if (font)
  {
    HGDIOBJ previous = SelectObject(screen, font);
    WCHAR face[64] = {};
    GetTextFaceW(screen, 64, face);
    SelectObject(screen, previous);
    // Compared byte for byte, so a family differing only in case from GDI's face name is rejected.
    if (ToUTF8(face) != family)
    {
      DeleteObject(font);
      font = nullptr;
    }
  }
  ReleaseDC(nullptr, screen);
  return font;
}

} // namespace

FontMemoryHandle::FontMemoryHandle(void* handle, std::span<const std::uint8_t> bytes)
    : mHandle(handle), mSize(bytes.size()), mDigest(Digest(bytes))
{
}

FontMemoryHandle::~FontMemoryHandle()
{
  if (mHandle)
    RemoveFontMemResourceEx(static_cast<HANDLE>(mHandle));
}

bool FontMemoryHandle::Holds(std::span<const std::uint8_t> bytes) const
{
  // Size is compared first, so differently sized bytes never need hashing.
  return bytes.size() == mSize && Digest(bytes) == mDigest;
}

std::uint64_t FontMemoryHandle::Digest(std::span<const std::uint8_t> bytes)
{
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes)
  {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

FontGDIHandle::~FontGDIHandle()
{
  if (mFont)
    DeleteObject(static_cast<HFONT>(mFont));
}

WinFont::WinFont(void* hfont, std::string styleName, bool installed)
    : mFont(hfont), mStyleName(std::move(styleName)), mInstalled(installed)
{
}

WinFont::~WinFont()
{
  if (mFont)
    DeleteObject(static_cast<HFONT>(mFont));
}

SharedCache<FontMemoryHandle>& WinFont::FontMemoryCache()
{
  static SharedCache<FontMemoryHandle> sCache;
  return sCache;
}

SharedCache<FontGDIHandle>& WinFont::FontHandleCache()
{
  static SharedCache<FontGDIHandle> sCache;
  return sCache;
}

std::unique_ptr<FontFileInfo> WinFont::GetFontData()
{
  auto invalid = std::make_unique<FontFileInfo>();
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc)
    return invalid;
  HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(mFont));
  std::vector<std::uint8_t> bytes;
  // A null buffer asks GDI only for the size of the whole font data.
  const DWORD size = ::GetFontData(dc, 0, 0, nullptr, 0);
  if (size != GDI_ERROR && size > 0)
  {
    bytes.resize(size);
    const DWORD kCollection = 0x66637474; // "ttcf" as GDI packs table tags
    // Asking for the collection tag returns the whole collection when the font came from one; for
    // a lone font it fails and table 0 returns the whole file instead.
    DWORD read = ::GetFontData(dc, kCollection, 0, bytes.data(), size);
    if (read == GDI_ERROR)
      read = ::GetFontData(dc, 0, 0, bytes.data(), size);
    // A short read would leave partial data, which is discarded so the result is invalid rather
    // than truncated.
    if (read != size)
      bytes.clear();
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  if (bytes.empty())
    return invalid;

  // Faces are tried in order until the file has no such face; a font from bytes has an empty style
  // name, so the first face with any style name wins.
  for (int face = 0;; ++face)
  {
    auto info = std::make_unique<FontFileInfo>(bytes, face);
    if (!info->IsValid())
      return invalid;
    if (!info->Style().empty() && (mStyleName.empty() || info->Style() == mStyleName))
      return info;
  }
}

PlatformFontPtr WinFont::LoadInstalled(const char* familyName, int style, bool enumerate)
{
  if (!familyName || !*familyName)
    return nullptr;
  // Any style other than 1 or 2 gives a regular, upright font named "Regular".
  const LOGFONTW lf = MakeLogFont(familyName, style == 1 ? FW_BOLD : FW_NORMAL, style == 2, false);
  HFONT font = CreateCheckedFont(lf, familyName, enumerate);
  if (!font)
    return nullptr;
  const char* styleName = style == 1 ? "Bold" : (style == 2 ? "Italic" : "Regular");
  return std::make_unique<WinFont>(font, styleName, true);
}

PlatformFontPtr WinFont::LoadFromBytes(const char* fontID, std::span<const std::uint8_t> bytes)
{
  if (!fontID || bytes.empty())
    return nullptr;
  std::lock_guard lock(FontMemoryCache().Mutex());
  const FontMemoryHandle* known = FontMemoryCache().Find(fontID, 1.0);
  HANDLE added = nullptr;
  // Bytes already added under this id with the same size and digest are not added again; new or
  // changed bytes are.
  if (!known || !known->Holds(bytes))
  {
    DWORD count = 0;
    added = AddFontMemResourceEx(const_cast<std::uint8_t*>(bytes.data()), static_cast<DWORD>(bytes.size()), nullptr,
                                 &count);
    if (!added)
      return nullptr;
  }
  // The face name for the new font comes from the first face declared in the bytes themselves.
  const FontFileInfo info(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), 0);
  HFONT font = nullptr;
  if (info.IsValid() && !info.Family().empty())
  {
    const LOGFONTW lf =
        MakeLogFont(info.Family(), info.IsBold() ? FW_BOLD : FW_NORMAL, info.IsItalic(), info.IsUnderline());
    // Enumeration is skipped because fonts added from memory are private to the process and are
    // not listed by family enumeration.
    font = CreateCheckedFont(lf, info.Family(), false);
  }
  if (!font)
  {
    // Only a registration made by this call is undone; one already held by the cache stays.
    if (added)
      RemoveFontMemResourceEx(added);
    return nullptr;
  }
  if (added)
  {
    FontMemoryCache().Add(std::make_unique<FontMemoryHandle>(added, bytes), fontID, 1.0);
    // One retain of the module's own: the last context's release leaves the additions in place.
    static const bool sKeptForModule = (FontMemoryCache().Retain(), true);
    (void)sKeptForModule;
  }
  return std::make_unique<WinFont>(font, std::string(), false);
}

PlatformFontPtr WinFont::Load(const char* fontID, const char* fileNameOrResource, const IResourceStore& store)
{
  if (!fileNameOrResource)
    return nullptr;
  std::lock_guard lock(FontMemoryCache().Mutex());
  std::string located;
  // located receives the path or resource name that the returned kind refers to.
  switch (store.FindResourceByFileName(fileNameOrResource, "ttf", located))
  {
  case kAbsolutePath:
  {
    const std::vector<std::uint8_t> bytes = store.ReadFile(located);
    return LoadFromBytes(fontID, bytes);
  }
  case kStoredResource:
    return LoadFromBytes(fontID, store.ReadModuleResource(located, "ttf"));
  default:
    return nullptr;
  }
}

} // namespace igraphics
