// The examination of a font file: any bytes and face index give a valid description whose
// tables lie inside the bytes, or an invalid one, without a crash.
#include "FuzzCheck.h"

#include "graphics/FontFileInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  // The first byte picks the face: 0..3 mostly, now and then a negative or large index.
  const int faceIndex = data[0] < 250 ? data[0] % 4 : static_cast<int>(data[0]) - 252;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  const igraphics::FontFileInfo info(std::move(bytes), faceIndex);
  if (!info.IsValid())
    return 0;
  const std::size_t n = info.Data().size();
  ORVANE_FUZZ_CHECK(info.FaceIndex() >= 0);
  ORVANE_FUZZ_CHECK(info.HeadOffset() > 0 && info.HeadOffset() < n);
  ORVANE_FUZZ_CHECK(info.NameOffset() > 0 && info.NameOffset() < n);
  ORVANE_FUZZ_CHECK(info.HheaOffset() > 0 && info.HheaOffset() < n);
  ORVANE_FUZZ_CHECK(info.FaceOffset() < n);
  (void)info.EMScaledSize(12.0);
  (void)info.Family().size();
  (void)info.Style().size();
  return 0;
}
