/*
 * Checks the Cairo pixel buffer and the surface built on it: a 40-byte header laid out like a
 * top-down 32-bit bitmap header, followed by rows of BGRA pixels that the Cairo surface draws into
 * directly. Tests built with Make size the buffer from the editor size, zoom and screen scale.
 * Resizing, clipping and ReadPixel are checked in pixels. A graphics object that never got a
 * surface accepts every drawing call and does nothing.
 */
#include "BackendFixture.h"

#include "graphics/backend/CairoPixelBuffer.h"

#include <cstring>

namespace igraphics::test
{
namespace
{

// Reads a little-endian 32-bit field, cast to signed so that a negative height such as -3 comes
// back as -3.
int32_t LE32(const uint8_t* p)
{
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
int LE16(const uint8_t* p)
{
  return p[0] | p[1] << 8;
}

TEST(CairoPixelBuffer, HeaderDescribesTopDownRowsOf32BitPixels)
{
  CairoPixelBuffer buffer;
  ASSERT_TRUE(buffer.Resize(7, 3));
  const uint8_t* h = buffer.Data();
  EXPECT_EQ(LE32(h + 0), 40);
  EXPECT_EQ(LE32(h + 4), 7);
  // A negative height marks the rows as top-down, so row 0 is at the lowest address after the
  // header.
  EXPECT_EQ(LE32(h + 8), -3);
  EXPECT_EQ(LE16(h + 12), 1);
  EXPECT_EQ(LE16(h + 14), 32);
  for (int i = 16; i < 40; ++i)
    EXPECT_EQ(h[i], 0) << "header byte " << i;
  // 40 header bytes plus 7 x 3 pixels at 4 bytes each gives 124, with rows packed at 7 x 4 = 28
  // bytes and no padding.
  EXPECT_EQ(buffer.Size(), 40u + 7u * 3u * 4u);
  EXPECT_EQ(buffer.RowBytes(), 28);
  // The surface draws into the buffer's own bytes, in blue-green-red-alpha order.
  EXPECT_EQ(cairo_image_surface_get_data(buffer.Surface()), buffer.Pixels());
  cairo_t* cr = cairo_create(buffer.Surface());
  cairo_set_source_rgba(cr, 1.0, 0.5, 0.0, 1.0);
  cairo_rectangle(cr, 6, 2, 1, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(buffer.Surface());
  // Pixel (6, 2) is the last one: (2 x 7 + 6) x 4 = byte 80. Green 0.5 x 255 = 127.5 is expected
  // to round to 128.
  const uint8_t* last = buffer.Pixels() + (2 * 7 + 6) * 4;
  EXPECT_EQ(last[0], 0);
  EXPECT_EQ(last[1], 128);
  EXPECT_EQ(last[2], 255);
  EXPECT_EQ(last[3], 255);
}

TEST(CairoPixelBuffer, EmptySizeHoldsAHeaderButNoSurface)
{
  CairoPixelBuffer buffer;
  // A zero or negative width makes Resize fail but leaves the header-only size of 40. PixelAt on
  // the empty buffer then gives 0 rather than reading pixels.
  EXPECT_FALSE(buffer.Resize(0, 5));
  EXPECT_EQ(buffer.Surface(), nullptr);
  EXPECT_EQ(buffer.Size(), 40u);
  EXPECT_EQ(buffer.PixelAt(0, 0), 0u);
  EXPECT_FALSE(buffer.Resize(-4, 5));
  EXPECT_EQ(buffer.Size(), 40u);
}

struct SurfaceSizeCase
{
  int w, h;
  float drawScale, screenScale;
  int pixelW, pixelH;
};

class SurfaceSize : public BackendTest, public ::testing::WithParamInterface<SurfaceSizeCase>
{
};

// Pixels are ceil(trunc(units x zoom) x screen scale).
TEST_P(SurfaceSize, BufferFollowsZoomAndScreenScale)
{
  const SurfaceSizeCase c = GetParam();
  Make(c.w, c.h, c.drawScale, c.screenScale);
  EXPECT_EQ(G().PixelBuffer().Width(), c.pixelW);
  EXPECT_EQ(G().PixelBuffer().Height(), c.pixelH);
  EXPECT_EQ(G().PixelBuffer().Size(), 40u + size_t(c.pixelW) * size_t(c.pixelH) * 4u);
}

// For the last case, 651 x 0.5 = 325.5 truncates to 325, and 325 x 1.5 = 487.5 rounds up to 488.
// Likewise 251 gives 125, and 125 x 1.5 = 187.5 becomes 188.
INSTANTIATE_TEST_SUITE_P(Cases, SurfaceSize,
                         ::testing::Values(SurfaceSizeCase{650, 250, 1.f, 1.f, 650, 250},
                                           SurfaceSizeCase{650, 250, 1.f, 2.f, 1300, 500},
                                           SurfaceSizeCase{650, 250, 2.f, 1.f, 1300, 500},
                                           SurfaceSizeCase{650, 250, 1.5f, 1.f, 975, 375},
                                           SurfaceSizeCase{651, 251, 0.5f, 1.5f, 488, 188}));

TEST_F(BackendTest, EditorAtScreenScaleTwoHas2600000BytesOfPixels)
{
  Make(650, 250, 1.f, 2.f);
  // 650 x 2 by 250 x 2 pixels at 4 bytes each: 1300 x 500 x 4.
  EXPECT_EQ(G().PixelBuffer().Size() - CairoPixelBuffer::kHeaderSize, 2600000u);
}

TEST_F(BackendTest, ResizeRebuildsTheSurfaceAndDrawingGoesOn)
{
  Make(20, 10);
  // At scale 2 the 40 x 10 editor needs 80 x 20 pixels, so the unit rectangle 30..40 lands on
  // pixels 60..80.
  G().ResizeEditor(40, 10, 2.f);
  EXPECT_EQ(G().PixelBuffer().Width(), 80);
  EXPECT_EQ(G().PixelBuffer().Height(), 20);
  G().ShapeTransformReset(true);
  G().ClipTo(G().GetBounds());
  G().PaintRect(kColorRed, IBounds(30, 0, 40, 10));
  EXPECT_EQ(PixelAt(79, 19).r, 255);
  EXPECT_EQ(PixelAt(59, 19).a, 0);
}

TEST_F(BackendTest, ClipConfinesDrawingToTheRectangleInWholePixels)
{
  Make(20, 20, 1.f, 2.f);
  // At screen scale 2 the clip 5..10 covers pixels 10 up to but not including 20.
  G().ClipTo(IBounds(5, 5, 10, 10));
  G().PaintRect(kColorBlue, G().GetBounds());
  EXPECT_EQ(PixelAt(10, 10).b, 255);
  EXPECT_EQ(PixelAt(19, 19).b, 255);
  EXPECT_EQ(PixelAt(9, 10).a, 0);
  EXPECT_EQ(PixelAt(20, 10).a, 0);
  // A later clip replaces the earlier one instead of narrowing it.
  G().ClipTo(IBounds(0, 0, 2, 2));
  G().PaintRect(kColorBlue, G().GetBounds());
  EXPECT_EQ(PixelAt(0, 0).b, 255);
}

TEST_F(BackendTest, ReadPixelGivesStraightColoursOfTheCanvas)
{
  Make(10, 10);
  G().PaintRect(IRgba(128, 255, 0, 100), IBounds(0, 0, 5, 10));
  // The canvas keeps premultiplied pixels, so the read-back colour channels are only expected
  // within 1 of what was painted.
  const IRgba c = G().ReadPixel(2, 2);
  EXPECT_EQ(c.A, 128);
  EXPECT_NEAR(c.R, 255, 1);
  EXPECT_EQ(c.G, 0);
  EXPECT_NEAR(c.B, 100, 1);
  // A pixel that was never painted, or one outside the 10 x 10 canvas, reads as transparent.
  EXPECT_EQ(G().ReadPixel(7, 2), kColorTransparent);
  EXPECT_EQ(G().ReadPixel(-1, 2), kColorTransparent);
  EXPECT_EQ(G().ReadPixel(2, 10), kColorTransparent);
}

TEST_F(BackendTest, NameAndImageExtensions)
{
  Make(10, 10);
  EXPECT_STREQ(G().GetDrawingAPIStr(), "CAIRO | CPU");
  // The match ignores case and accepts a leading dot or a name before the extension.
  for (const char* ext : {"png", "PNG", ".jpg", "JPEG", "x.Png"})
    EXPECT_TRUE(G().ExtensionSupported(ext)) << ext;
  for (const char* ext : {"", "gif", "svg", "jp"})
    EXPECT_FALSE(G().ExtensionSupported(ext)) << ext;
  EXPECT_FALSE(G().ExtensionSupported(nullptr));
}

TEST_F(BackendTest, DrawingWithoutASurfaceDoesNothing)
{
  // Built directly instead of through Make, the object has no surface to draw on.
  mGraphics = std::make_unique<IGraphicsCairo>(mDelegate, 10, 10);
  G().ShapeTransformTranslate(3, 3);
  G().ClipTo(IBounds(0, 0, 10, 10));
  G().PaintRect(kColorRed, IBounds(0, 0, 10, 10));
  G().DrawFastDropShadow(IBounds(0, 0, 5, 5), 1, 1, 2, 2);
  EXPECT_EQ(G().GetDrawContext(), nullptr);
  EXPECT_EQ(G().ReadPixel(0, 0), kColorTransparent);
}

} // namespace
} // namespace igraphics::test
