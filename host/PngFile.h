#pragma once

#include <cstdint>
#include <string>

namespace orvane::aaxhost
{
// Writes straight (not premultiplied) RGBA rows, width * 4 bytes each, as a PNG; false (and no
// file left) when it cannot be written.
bool WritePngRGBA(const std::string& path, const uint8_t* rgba, int width, int height);

// Converts one premultiplied 0xAARRGGBB pixel to straight R, G, B, A bytes.
void UnpremultiplyARGB(uint32_t argb, uint8_t* rgba);
} // namespace orvane::aaxhost
