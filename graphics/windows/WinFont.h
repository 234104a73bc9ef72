#pragma once

#include "graphics/PlatformFont.h"
#include "graphics/SharedCache.h"

#include <cstdint>
#include <span>
#include <string>

namespace igraphics
{

class IResourceStore;

// A handle from AddFontMemResourceEx for the font bytes it was made from (known by their size
// and 64-bit FNV-1a digest); destroying it removes the font from the process again.
class FontMemoryHandle
{
public:
  FontMemoryHandle(void* handle, std::span<const std::uint8_t> bytes);
  ~FontMemoryHandle();
  FontMemoryHandle(const FontMemoryHandle&) = delete;
  FontMemoryHandle& operator=(const FontMemoryHandle&) = delete;
  void* Get() const { return mHandle; }
  // Whether these are the bytes the handle was made from.
  bool Holds(std::span<const std::uint8_t> bytes) const;

private:
  static std::uint64_t Digest(std::span<const std::uint8_t> bytes);

  void* mHandle;
  std::size_t mSize;
  std::uint64_t mDigest;
};

// An HFONT owned by a cache (the copy kept for text entry); destroying it deletes the font.
class FontGDIHandle
{
public:
  explicit FontGDIHandle(void* font) : mFont(font) {}
  ~FontGDIHandle();
  FontGDIHandle(const FontGDIHandle&) = delete;
  FontGDIHandle& operator=(const FontGDIHandle&) = delete;
  void* Get() const { return mFont; }

private:
  void* mFont;
};

// A GDI font, made from an installed family or from font bytes added to the process's private
// font table. Its data is read back from GDI and examined.
class WinFont final : public PlatformFont
{
public:
  // Takes ownership of hfont (an HFONT). styleName is "Regular", "Bold" or "Italic" for
  // installed fonts and empty for fonts from bytes.
  WinFont(void* hfont, std::string styleName, bool installed);
  ~WinFont() override;

  // [ui] PlatformFont hooks.
  void* GetDescriptor() override { return mFont; }
  // [ui] The whole font file (or collection) as GDI holds it, examined at the first face whose style
  // name matches (any non-empty one for a font from bytes); invalid when none does.
  std::unique_ptr<FontFileInfo> GetFontData() override;
  bool IsInstalled() const { return mInstalled; }
  const std::string& StyleName() const { return mStyleName; }

  // An installed family (style 0 regular, 1 bold, 2 italic); with enumerate, only when the
  // system lists the family. Null when GDI gives a different face.
  static PlatformFontPtr LoadInstalled(const char* familyName, int style, bool enumerate = true);
  // Font bytes: added with AddFontMemResourceEx (kept in the font memory cache under
  // (fontID, 1)) and made by the family name the bytes declare. Null on failure. Bytes added
  // once stay added for the module's life and are not added again under the same id: Wine's
  // RemoveFontMemResourceEx does nothing, so every fresh addition (each editor opening) would
  // keep another copy of the font in the process.
  static PlatformFontPtr LoadFromBytes(const char* fontID, std::span<const std::uint8_t> bytes);
  // A font file path or a "ttf" resource of the store, by file name.
  static PlatformFontPtr Load(const char* fontID, const char* fileNameOrResource, const IResourceStore& store);

  // Process-wide caches, retained by every Windows context; the font memory cache also for
  // the module's life from its first addition on (see LoadFromBytes).
  static SharedCache<FontMemoryHandle>& FontMemoryCache();
  static SharedCache<FontGDIHandle>& FontHandleCache();

private:
  void* mFont;
  std::string mStyleName;
  bool mInstalled;
};

} // namespace igraphics
