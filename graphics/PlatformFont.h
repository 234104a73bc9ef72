#pragma once

#include "graphics/FontFileInfo.h"

#include <memory>

namespace igraphics
{

// A font the platform made available (an installed font or font bytes). The backend asks it for
// its data and builds a typeface from the bytes.
class PlatformFont
{
public:
  // [ui] Every member.
  virtual ~PlatformFont() = default;
  // The platform's own handle (an HFONT on Windows); default null (none).
  virtual void* GetDescriptor() { return nullptr; }
  // The examined font file; invalid when the data cannot be had.
  virtual std::unique_ptr<FontFileInfo> GetFontData() = 0;
};

using PlatformFontPtr = std::unique_ptr<PlatformFont>;

// A font made from bytes (a font file or an embedded resource); face 0 is used.
class MemoryFont : public PlatformFont
{
public:
  explicit MemoryFont(std::vector<std::uint8_t> bytes) : mBytes(std::move(bytes)) {}
  // [ui] PlatformFont hook.
  std::unique_ptr<FontFileInfo> GetFontData() override { return std::make_unique<FontFileInfo>(mBytes, 0); }

private:
  std::vector<std::uint8_t> mBytes;
};

} // namespace igraphics
