#include "BackendFixture.h"

#include "graphics/EmbeddedResourceStore.h"
#include "graphics/IControl.h"
#include "graphics/backend/Bitmap.h"

#include <functional>

namespace igraphics::test
{
namespace
{

// A PNG of 4 x 2 units at 2 pixels per unit: the left half red, the right half blue.
std::vector<uint8_t> HalvesAt2x()
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 4);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 0, 0, 4, 4);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, 4, 0, 4, 4);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::vector<uint8_t> bytes = EncodePNG(s);
  cairo_surface_destroy(s);
  return bytes;
}

uint32_t Pixel(APIBitmap* b, int x, int y)
{
  auto* cb = dynamic_cast<Bitmap*>(b);
  cairo_surface_t* s = cb->Surface();
  cairo_surface_flush(s);
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
}

// Only "@2x" art exists; other scales are redrawn from it through a layer of this backend.
TEST_F(BackendTest, MissingScalesAreRedrawnFromTheTwoTimesArt)
{
  const std::vector<uint8_t> png = HalvesAt2x();
  const EmbeddedResource table[] = {{"PNG", "\"CAIROHALVES@2X.PNG\"", png.data(), png.size()}};
  const EmbeddedResourceStore store(table);

  struct Case
  {
    float screenScale;
    int pixelsPerUnit;
  };
  for (const Case& c : {Case{3.f, 3}, Case{1.f, 1}, Case{2.f, 2}})
  {
    Make(20, 10, 1.f, c.screenScale);
    G().SetResourceStore(&store);
    const IFramedBitmap bitmap = G().LoadFramedBitmap("cairohalves.png");
    ASSERT_TRUE(bitmap.IsValid()) << "scale " << c.screenScale;
    EXPECT_EQ(bitmap.W(), 4);
    EXPECT_EQ(bitmap.H(), 2);
    APIBitmap* api = bitmap.GetAPIBitmap();
    EXPECT_EQ(api->Scale(), float(c.pixelsPerUnit));
    ASSERT_EQ(api->Width(), 4 * c.pixelsPerUnit);
    ASSERT_EQ(api->Height(), 2 * c.pixelsPerUnit);
    for (int y = 0; y < api->Height(); ++y)
      for (int x = 0; x < api->Width(); ++x)
        EXPECT_EQ(Pixel(api, x, y), x < 2 * c.pixelsPerUnit ? 0xffff0000u : 0xff0000ffu)
            << "scale " << c.screenScale << " pixel " << x << ", " << y;

    // Drawn into the window at that scale, a unit of the bitmap covers a unit of the editor.
    G().ShapeTransformReset(true);
    G().ClipTo(G().GetBounds());
    G().BlitImage(bitmap, IBounds(5, 5, 9, 7), 0, 0, nullptr);
    const int s = c.pixelsPerUnit;
    EXPECT_EQ(PixelAt(5 * s, 5 * s).r, 255);
    EXPECT_EQ(PixelAt(7 * s - 1, 7 * s - 1).r, 255);
    EXPECT_EQ(PixelAt(7 * s, 5 * s).b, 255);
    EXPECT_EQ(PixelAt(9 * s - 1, 7 * s - 1).b, 255);
    EXPECT_EQ(PixelAt(9 * s, 7 * s).a, 0);
  }
}

// A control that runs f when painted.
class PaintingControl : public IControl
{
public:
  PaintingControl(const IBounds& r, std::function<void(IGraphics&)> f) : IControl(r), mPaint(std::move(f)) {}
  void Paint(IGraphics& g) override { mPaint(g); }

private:
  std::function<void(IGraphics&)> mPaint;
};

// At zoom 1.5 a picture is wanted at scale 2 and only its plain art exists, so it is redrawn
// at scale 2 in the middle of painting a control. What the control draws afterwards stays in
// the control's region at the window's own scale.
TEST_F(BackendTest, ARedrawWhilePaintingLeavesTheRegionClippedAtTheWindowsScale)
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
  const std::vector<uint8_t> png = EncodePNG(s);
  cairo_surface_destroy(s);
  const EmbeddedResource table[] = {{"PNG", "\"CLIPREDRAW.PNG\"", png.data(), png.size()}};
  const EmbeddedResourceStore store(table);
  Make(20, 20, 1.5f);
  G().SetResourceStore(&store);
  float scaleLoaded = 0.f;
  G().AddControl(std::make_unique<PaintingControl>(IBounds(4, 4, 8, 8),
                                                   [&](IGraphics& g)
                                                   {
                                                     scaleLoaded = g.LoadFramedBitmap("clipredraw.png").Scale();
                                                     g.PaintRect(IRgba(255, 255, 0, 0), g.GetBounds());
                                                   }));
  IBoundsList all;
  all.Add(G().GetBounds());
  G().PaintRegions(all);
  ASSERT_EQ(scaleLoaded, 2.f) << "the picture was not redrawn";

  // The control's padded rectangle (3.25 .. 8.75) in whole pixels at 1.5: 4 .. 14.
  int wrong = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
    {
      const bool inside = x >= 4 && x < 14 && y >= 4 && y < 14;
      if (PixelAt(x, y).a != (inside ? 255 : 0) && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << ", " << y << (inside ? " not painted" : " painted");
    }
  EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace igraphics::test
