// The editor's size and zoom inside a saved state: any bytes at any position are read
// without a crash, and what is remembered is either a usable size or none.
#include "FuzzCheck.h"

#include "IPlug/IByteChunk.h"
#include "IPlug/IGEditorDelegate.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  // The first byte picks where the editor's part starts (it follows the plug-in's values).
  const int start = data[0] % 16;
  iplug::IByteChunk chunk;
  chunk.PutBytes(data + 1, static_cast<int>(size - 1));

  iplug::IGEditorDelegate delegate(0);
  const int end = delegate.ReadEditorState(chunk, start);
  ORVANE_FUZZ_CHECK(end == -1 || (end == start + 12 && end <= chunk.Size()));
  const int w = delegate.RememberedWidth(), h = delegate.RememberedHeight();
  const float scale = delegate.RememberedScale();
  const bool none = w == 0 && h == 0 && scale == 0.f;
  const bool usable = w > 0 && h > 0 && std::isfinite(scale) && scale > 0.f;
  ORVANE_FUZZ_CHECK(none || usable);

  // What was taken is written back unchanged and read again alike.
  iplug::IByteChunk again;
  ORVANE_FUZZ_CHECK(delegate.WriteEditorState(again));
  iplug::IGEditorDelegate second(0);
  ORVANE_FUZZ_CHECK(second.ReadEditorState(again, 0) == again.Size());
  ORVANE_FUZZ_CHECK(second.RememberedWidth() == w && second.RememberedHeight() == h);
  return 0;
}
