#pragma once

#include <cstdint>

// The "native parent view" a host hands to the plug-in's editor on platforms without windows:
// the editor draws into its own pixel buffer and presents each finished frame here.
struct OrvaneHeadlessParentView
{
  static constexpr uint32_t kMagic = 0x4F485056; // 'OHPV'
  uint32_t mMagic = kMagic;
  void* mUser = nullptr;
  // [ui] One frame: premultiplied 32-bit pixels (0xAARRGGBB in native byte order), stride bytes
  // per row.
  void (*mPresent)(void* user, const uint8_t* pixels, int width, int height, int stride) = nullptr;
};
