#include "BackendFixture.h"

#include "graphics/backend/CairoBlur.h"

#include <cmath>
#include <numeric>

namespace igraphics::test
{
namespace
{

TEST(BoxBlur, ThreeBoxesAddUpToTheGaussiansVariance)
{
  for (double sigma : {0.5, 1.0, 2.0, 3.3, 8.0, 25.0})
  {
    const std::array<int, 3> w = BoxBlurWidths(sigma);
    double variance = 0;
    for (int width : w)
    {
      EXPECT_EQ(width % 2, 1) << "sigma " << sigma;
      variance += (width * width - 1) / 12.0;
    }
    // Whole odd widths get within one step of the asked variance.
    EXPECT_NEAR(std::sqrt(variance), sigma, 0.35 + sigma * 0.05) << "sigma " << sigma;
  }
}

TEST(BoxBlur, AnImpulseSpreadsIntoASymmetricBellKeepingItsMass)
{
  const int n = 41;
  for (int channels : {1, 4})
  {
    std::vector<uint8_t> pixels(size_t(n * n * channels), 0);
    const size_t centre = size_t((20 * n + 20) * channels);
    for (int c = 0; c < channels; ++c)
      pixels[centre + size_t(c)] = 255;
    // Mass large enough to survive rounding: a 5 x 5 block.
    for (int y = 18; y <= 22; ++y)
      for (int x = 18; x <= 22; ++x)
        for (int c = 0; c < channels; ++c)
          pixels[size_t((y * n + x) * channels + c)] = 255;
    const double before = std::accumulate(pixels.begin(), pixels.end(), 0.0);
    BlurPixels(pixels.data(), n, n, n * channels, channels, 3.0);
    const double after = std::accumulate(pixels.begin(), pixels.end(), 0.0);
    EXPECT_NEAR(after, before, before * 0.03) << channels << " channels";
    auto at = [&](int x, int y) { return pixels[size_t((y * n + x) * channels)]; };
    EXPECT_LT(at(20, 20), 255);
    EXPECT_GT(at(20, 20), at(24, 20));
    EXPECT_GT(at(24, 20), at(28, 20));
    EXPECT_EQ(at(16, 20), at(24, 20));
    EXPECT_EQ(at(20, 16), at(20, 24));
    EXPECT_EQ(at(0, 0), 0);
    // Gaussian shape: at 1 sigma beyond the block's edge about 0.6 of the edge's value...
    // checked loosely, as the block is not a point.
    EXPECT_GT(at(20, 20) * 0.9, at(25, 20));
  }
}

TEST(BoxBlur, TinyOrBadSigmasLeaveThePixelsAlone)
{
  std::vector<uint8_t> pixels = {0, 255, 0, 0, 255, 0};
  const std::vector<uint8_t> copy = pixels;
  for (double sigma : {0.0, 0.1, -3.0, double(NAN), double(INFINITY)})
  {
    BlurPixels(pixels.data(), 3, 2, 3, 1, sigma);
    EXPECT_EQ(pixels, copy) << "sigma " << sigma;
  }
}

TEST_F(BackendTest, FastDropShadowIsASoftTranslucentRoundedRectangle)
{
  Make(100, 100, 1.f, 2.f);
  // Rectangle (20,20)-(60,60) moved by (10, 10); blur 8 units = sigma 4 units = 8 pixels.
  G().DrawFastDropShadow(IBounds(20, 20, 60, 60), 10, 10, 5, 8);
  // Deep inside: the shadow colour, alpha 128.
  EXPECT_NEAR(PixelAt(100, 100).a, 128, 2);
  // On the edge: about half.
  EXPECT_NEAR(PixelAt(140, 100).a, 64, 8);
  // Far away: nothing; and the blur falls off monotonically across the edge.
  EXPECT_EQ(PixelAt(20, 20).a, 0);
  EXPECT_EQ(PixelAt(199, 100).a, 0);
  EXPECT_GT(PixelAt(130, 100).a, PixelAt(140, 100).a);
  EXPECT_GT(PixelAt(140, 100).a, PixelAt(150, 100).a);
  EXPECT_EQ(PixelAt(100, 100).r, 0);
}

TEST_F(BackendTest, FastDropShadowWithoutBlurIsSharpAndFollowsTheWeight)
{
  Make(40, 40);
  const IBlendMode half(kBlendSrcOver, 0.5f);
  G().DrawFastDropShadow(IBounds(10, 10, 20, 20), 0, 0, 0, 0, &half);
  EXPECT_EQ(PixelAt(10, 10).a, 64);
  EXPECT_EQ(PixelAt(9, 10).a, 0);
  EXPECT_EQ(PixelAt(20, 15).a, 0);
}

TEST_F(BackendTest, LayerDropShadowColoursABlurredCopyUnderTheLayer)
{
  Make(60, 60);
  ASSERT_TRUE(G().StartLayer(G().GetBounds()));
  G().PaintRect(kColorWhite, IBounds(20, 20, 30, 30));
  ILayerPtr layer = G().EndLayer();
  IShadow shadow;
  shadow.mPattern = IFillPattern(kColorRed);
  shadow.mBlurSize = 4.f;
  shadow.mXOffset = 10.f;
  shadow.mYOffset = 10.f;
  shadow.mOpacity = 1.f;
  G().ApplyLayerDropShadow(*layer, shadow);
  G().BlitImage(IFramedBitmap(layer->GetAPIBitmap(), 1, false), layer->Bounds(), 0, 0, nullptr);
  // The foreground stays on top; the shadow shows, red, down and to the right.
  const Px fg = PixelAt(25, 25);
  EXPECT_EQ(fg.r, 255);
  EXPECT_EQ(fg.g, 255);
  const Px sh = PixelAt(36, 36);
  EXPECT_GT(sh.a, 100);
  EXPECT_EQ(sh.g, 0);
  EXPECT_GT(sh.r, 100);
  EXPECT_EQ(PixelAt(5, 5).a, 0);
}

} // namespace
} // namespace igraphics::test
