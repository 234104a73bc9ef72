/*
 * Feeds the cairo backend NaN, infinite, zero and out-of-range arguments, one case at a time. For
 * each case it checks that the cairo context reports no error and still paints afterwards. Every
 * case runs on a fresh backend. The transform and clip are reset before the green check square is
 * painted, so a case's leftover state can neither hide nor fake the result.
 */
#include "BackendFixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace igraphics::test
{
namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// cairo stops drawing for good once its context takes an error; none of these may cause one,
// and drawing must go on normally after each.
TEST_F(BackendTest, BadNumbersNeverStopTheCanvas)
{
  // Each entry pairs a label for the failure message with the drawing call to try.
  const std::pair<const char*, std::function<void(IGraphicsCairo&)>> cases[] = {
      {"NaN rectangle", [](IGraphicsCairo& g) { g.PaintRect(kColorRed, IBounds(kNaN, 0, 10, kNaN)); }},
      {"infinite stroke", [](IGraphicsCairo& g) { g.StrokeLine(kColorRed, 0, 0, kInf, 5, nullptr, kInf); }},
      {"NaN arc", [](IGraphicsCairo& g) { g.StrokeArc(kColorRed, 5, 5, kNaN, 0, 90); }},
      {"NaN angles", [](IGraphicsCairo& g) { g.StrokeArc(kColorRed, 5, 5, 3, kNaN, kInf); }},
      {"singular scale",
       [](IGraphicsCairo& g)
       {
         g.ShapeTransformScale(0, 0);
         g.PaintCircle(kColorRed, 5, 5, 3);
         g.ShapeTransformReset();
       }},
      {"NaN transform",
       [](IGraphicsCairo& g)
       {
         g.ShapeSetTransform(IMatrix(kNaN, 0, 0, 1, 0, 0));
         g.PaintCircle(kColorRed, 5, 5, 3);
         g.ShapeTransformReset();
       }},
      {"NaN clip", [](IGraphicsCairo& g) { g.ClipTo(IBounds(kNaN, kNaN, kInf, kInf)); }},
      {"NaN text size",
       [](IGraphicsCairo& g)
       {
         ITextStyle s;
         s.mSize = kNaN;
         g.WriteText(s, "abc", IBounds(0, 0, 20, 20));
       }},
      {"zero text size",
       [](IGraphicsCairo& g)
       {
         ITextStyle s;
         s.mSize = 0.f;
         g.WriteText(s, "abc", IBounds(0, 0, 20, 20));
       }},
      {"NaN blur", [](IGraphicsCairo& g) { g.DrawFastDropShadow(IBounds(2, 2, 8, 8), 0, 0, kNaN, kNaN); }},
      {"huge blur", [](IGraphicsCairo& g) { g.DrawFastDropShadow(IBounds(2, 2, 8, 8), 0, 0, 1e9f, 1e30f); }},
      {"NaN gradient stops",
       [](IGraphicsCairo& g)
       {
         IFillPattern p;
         p.mKind = kPatternSweep;
         p.AddStop(kColorRed, kNaN);
         p.AddStop(kColorBlue, kInf);
         g.ShapeRect(IBounds(0, 0, 20, 20));
         g.ShapeFill(p, IFillStyle(), nullptr);
       }},
      {"huge layer", [](IGraphicsCairo& g) { EXPECT_FALSE(g.StartLayer(IBounds(0, 0, 1e7f, 10))); }},
      {"NaN miter",
       [](IGraphicsCairo& g)
       {
         IStrokeStyle s;
         s.mMiterLimit = kNaN;
         // Cap and join are set to arbitrary integers, alongside the NaN miter limit.
         s.mCap = 17;
         s.mJoin = -3;
         g.ShapeMoveTo(0, 0);
         g.ShapeLineTo(10, 10);
         g.ShapeStroke(IFillPattern(kColorRed), 2, s, nullptr);
       }},
  };
  for (const auto& [name, op] : cases)
  {
    Make(20, 20);
    op(G());
    // The context's own status is read directly, because an error there would be sticky, as noted
    // above.
    cairo_t* cr = static_cast<cairo_t*>(G().GetDrawContext());
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS) << name;
    // A case may leave a clip or transform behind, so both are put back before the check.
    G().ShapeTransformReset(true);
    G().ClipTo(G().GetBounds());
    // Pixel (17, 17) lies inside the square (15, 15, 20, 20), so a green of 255 shows that drawing
    // still reaches the surface.
    G().PaintRect(kColorGreen, IBounds(15, 15, 20, 20));
    EXPECT_EQ(PixelAt(17, 17).g, 255) << name;
  }
}

} // namespace
} // namespace igraphics::test
