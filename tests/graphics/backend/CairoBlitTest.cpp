#include "BackendFixture.h"

#include "graphics/backend/Bitmap.h"

#include <cmath>
#include <cstring>

namespace igraphics::test
{
namespace
{

// A bitmap of w x h pixels of scattered premultiplied colours (some translucent).
std::unique_ptr<Bitmap> NoiseBitmap(int w, int h, float scale)
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  uint32_t state = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
    {
      state = state * 1664525u + 1013904223u;
      const uint8_t a = (state >> 24) & 1 ? 255 : uint8_t(state >> 24);
      uint8_t* p = data + y * stride + x * 4;
      for (int c = 0; c < 3; ++c)
        p[c] = uint8_t((uint32_t(state >> (8 * c)) & 0xff) * a / 255);
      p[3] = a;
    }
  cairo_surface_mark_dirty(s);
  return std::make_unique<Bitmap>(s, scale, 1.f, false);
}

uint32_t BitmapPixel(const Bitmap& b, int x, int y)
{
  const uint8_t* p =
      cairo_image_surface_get_data(b.Surface()) + y * cairo_image_surface_get_stride(b.Surface()) + x * 4;
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

struct BlitCase
{
  float bitmapScale;
  float drawScale, screenScale;
  IBounds dest;
  float srcX, srcY;
};

class Blit : public BackendTest, public ::testing::WithParamInterface<BlitCase>
{
};

// Compared with a plain loop: device pixel (px, py) inside dest shows the bitmap pixel under
// its centre, at ((px + 0.5) / pixelScale - dest.L + srcX) x bitmapScale; outside dest nothing.
TEST_P(Blit, MatchesAPerPixelReference)
{
  const BlitCase c = GetParam();
  Make(40, 30, c.drawScale, c.screenScale);
  auto bitmap = NoiseBitmap(int(30 * c.bitmapScale), int(20 * c.bitmapScale), c.bitmapScale);
  const IFramedBitmap framed(bitmap.get(), 1, false);
  G().BlitImage(framed, c.dest, c.srcX, c.srcY, nullptr);

  const double ps = G().PixelScale();
  const int w = G().PixelBuffer().Width(), h = G().PixelBuffer().Height();
  int mismatches = 0;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px)
    {
      const double ux = (px + 0.5) / ps, uy = (py + 0.5) / ps;
      uint32_t expected = 0;
      if (ux >= c.dest.L && ux < c.dest.R && uy >= c.dest.T && uy < c.dest.B)
      {
        const int bx = int(std::floor((ux - c.dest.L + c.srcX) * c.bitmapScale));
        const int by = int(std::floor((uy - c.dest.T + c.srcY) * c.bitmapScale));
        if (bx >= 0 && by >= 0 && bx < bitmap->Width() && by < bitmap->Height())
          expected = BitmapPixel(*bitmap, bx, by);
      }
      const uint32_t actual = G().PixelBuffer().PixelAt(px, py);
      if (actual != expected && ++mismatches <= 5)
        ADD_FAILURE() << "pixel " << px << ", " << py << ": " << std::hex << actual << " != " << expected;
    }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Blit,
                         ::testing::Values(
                             // Scale matches the screen: a straight copy.
                             BlitCase{1.f, 1.f, 1.f, IBounds(3, 4, 23, 19), 0.f, 0.f},
                             BlitCase{1.f, 1.f, 1.f, IBounds(3, 4, 23, 19), 5.f, 2.f},
                             BlitCase{2.f, 1.f, 2.f, IBounds(3, 4, 23, 19), 5.f, 2.f},
                             BlitCase{2.f, 2.f, 1.f, IBounds(0, 0, 40, 30), 1.5f, 0.5f},
                             // A frame of a strip: the source offset is in editor units.
                             BlitCase{2.f, 1.f, 2.f, IBounds(10, 10, 20, 15), 0.f, 10.f},
                             // Scales that differ: the nearest pixel (cases without ties between two).
                             BlitCase{3.f, 1.f, 1.f, IBounds(2, 2, 30, 22), 0.f, 0.f},
                             BlitCase{1.f, 2.f, 1.f, IBounds(2, 2, 30, 22), 3.f, 0.f}));

TEST_F(BackendTest, BlitWeightScalesAlphaAndForeignBitmapsDrawNothing)
{
  Make(10, 10);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  Bitmap red(s, 1.f, 1.f, false);
  const IBlendMode half(kBlendSrcOver, 0.5f);
  G().BlitImage(IFramedBitmap(&red, 1, false), IBounds(0, 0, 5, 10), 0, 0, &half);
  EXPECT_EQ(PixelAt(2, 2).a, 127);
  EXPECT_EQ(PixelAt(7, 2).a, 0);

  APIBitmap foreign(10, 10, 1.f, 1.f);
  G().BlitImage(IFramedBitmap(&foreign, 1, false), IBounds(5, 0, 10, 10), 0, 0, nullptr);
  EXPECT_EQ(PixelAt(7, 2).a, 0);
}

// Blend kinds that change the destination where the source is empty act only where the image
// lies: the part of the destination rectangle beyond the image keeps its pixels.
TEST_F(BackendTest, BlitsThatClearWhereTheSourceIsEmptyStopAtTheImagesEdge)
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  Bitmap red(s, 1.f, 1.f, false);
  struct Case
  {
    EBlend mKind;
    uint32_t mOnImage; // over opaque blue
  };
  const uint32_t kBlue = 0xff0000ffu, kRed = 0xffff0000u;
  for (const Case& c :
       {Case{kBlendSrcIn, kRed}, Case{kBlendSrcOut, 0u}, Case{kBlendDstIn, kBlue}, Case{kBlendDstAtop, kBlue}})
  {
    Make(20, 10);
    G().PaintRect(IRgba(255, 0, 0, 255), G().GetBounds());
    const IBlendMode blend(c.mKind, 1.f);
    // The image covers (2, 2, 6, 6) of the destination (2, 2, 12, 8).
    G().BlitImage(IFramedBitmap(&red, 1, false), IBounds(2, 2, 12, 8), 0, 0, &blend);
    EXPECT_EQ(G().PixelBuffer().PixelAt(3, 3), c.mOnImage) << "kind " << c.mKind;
    for (const auto& [x, y] : {std::pair{9, 4}, std::pair{3, 7}, std::pair{11, 7}, std::pair{15, 5}})
      EXPECT_EQ(G().PixelBuffer().PixelAt(x, y), kBlue) << "kind " << c.mKind << " at " << x << ", " << y;
  }
}

TEST_F(BackendTest, LayersReceiveDrawingUntilTheyEnd)
{
  Make(40, 40, 1.f, 2.f);
  ASSERT_TRUE(G().StartLayer(IBounds(10, 10, 30, 30)));
  G().PaintRect(kColorRed, IBounds(10, 10, 20, 20));
  // Nothing reached the window yet.
  EXPECT_EQ(PixelAt(30, 30).a, 0);
  ILayerPtr layer = G().EndLayer();
  ASSERT_TRUE(layer);
  auto* bitmap = dynamic_cast<Bitmap*>(layer->GetAPIBitmap());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 40);
  EXPECT_EQ(bitmap->Height(), 40);
  // The layer's pixel (0, 0) is the editor's (10, 10).
  EXPECT_EQ(BitmapPixel(*bitmap, 0, 0), 0xffff0000u);
  EXPECT_EQ(BitmapPixel(*bitmap, 19, 19), 0xffff0000u);
  EXPECT_EQ(BitmapPixel(*bitmap, 20, 20), 0u);

  // Drawing goes to the window again, and the layer blits back where it was.
  G().BlitImage(IFramedBitmap(bitmap, 1, false), layer->Bounds(), 0, 0, nullptr);
  EXPECT_EQ(PixelAt(20, 20).r, 255);
  EXPECT_EQ(PixelAt(39, 39).r, 255);
  EXPECT_EQ(PixelAt(40, 40).a, 0);
}

TEST_F(BackendTest, LayerPixelsCopyOutInRowsOfWholeEights)
{
  Make(20, 20);
  ASSERT_TRUE(G().StartLayer(IBounds(0, 0, 5, 3)));
  G().PaintRect(kColorGreen, IBounds(4, 2, 5, 3));
  ILayerPtr layer = G().EndLayer();
  std::vector<uint8_t> data;
  G().GetLayerBitmapData(*layer, data);
  // 5 pixels round up to 8: 32 bytes a row.
  ASSERT_EQ(data.size(), 32u * 3u);
  const uint8_t* p = data.data() + 2 * 32 + 4 * 4;
  EXPECT_EQ(p[1], 255);
  EXPECT_EQ(p[3], 255);
  EXPECT_EQ(data[0], 0);
}

} // namespace
} // namespace igraphics::test
