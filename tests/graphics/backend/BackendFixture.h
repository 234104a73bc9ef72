#pragma once

#include "IPlug/IGEditorDelegate.h"
#include "graphics/backend/IGraphicsCairo.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace igraphics::test
{

inline const char* kRobotoPath = ORVANE_TEST_FONT;

// The bytes of Debian's Roboto Regular (package fonts-roboto-unhinted); empty when absent.
inline std::vector<uint8_t> RobotoBytes()
{
  std::ifstream in(kRobotoPath, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The PNG file of a cairo image surface, as bytes (fixtures for the decoders and stores).
inline std::vector<uint8_t> EncodePNG(cairo_surface_t* surface)
{
  std::vector<uint8_t> bytes;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length)
      {
        auto* out = static_cast<std::vector<uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  return bytes;
}

// A premultiplied pixel as its four bytes.
struct Px
{
  int b, g, r, a;
};

inline Px Split(uint32_t v)
{
  return {int(v & 0xff), int(v >> 8 & 0xff), int(v >> 16 & 0xff), int(v >> 24)};
}

// A backend of w x h editor units with its surface made, the transform reset and the clip
// covering the editor, as at the start of drawing one region.
class BackendTest : public ::testing::Test
{
protected:
  void Make(int w, int h, float drawScale = 1.f, float screenScale = 1.f)
  {
    mGraphics = std::make_unique<IGraphicsCairo>(mDelegate, w, h, 0, drawScale);
    if (screenScale != 1.f)
      mGraphics->StoreMonitorScale(screenScale);
    mGraphics->OnSurfaceCreated();
    mGraphics->ShapeTransformReset(true);
    mGraphics->ClipTo(mGraphics->GetBounds());
  }

  IGraphicsCairo& G() { return *mGraphics; }
  Px PixelAt(int x, int y) { return Split(mGraphics->PixelBuffer().PixelAt(x, y)); }
  bool LoadRoboto()
  {
    MemoryFont font(RobotoBytes());
    return mGraphics->LoadAPIFont("Roboto-Regular", font);
  }

  iplug::IGEditorDelegate mDelegate{0};
  std::unique_ptr<IGraphicsCairo> mGraphics;
};

} // namespace igraphics::test
