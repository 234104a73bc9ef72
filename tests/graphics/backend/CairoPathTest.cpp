/*
 * Tests CairoPath, which stores each point already mapped through the transform in force when it
 * is added, and the backend's stroking, dashing, filling and blending built on it. Angle handling
 * is checked by number, through NormalisedSweep and arc end points. The other tests draw on a
 * fresh 40 x 40 backend from PathDrawing and read alpha or colour at chosen pixels. Angles are in
 * degrees, with 0 at twelve o'clock, and grow clockwise on screen because y grows downward. Blend
 * kinds map to cairo operators: unknown kinds become CLEAR and a null blend becomes OVER.
 */
#include "BackendFixture.h"

#include "graphics/backend/CairoPath.h"
#include "graphics/backend/CairoPattern.h"

#include <cmath>
#include <vector>

namespace igraphics::test
{
namespace
{

struct SweepCase
{
  // Start and end angles in degrees, the winding asked for, and the sweep expected.
  double a1, a2;
  bool ccw;
  double sweep;
};

TEST(CairoPath, SweepIsBroughtIntoOneTurnInTheWindingsDirection)
{
  // 350 to 10 clockwise is 10 - 350 = -340, moved up one turn to 20; counter-clockwise keeps -340.
  // Equal angles give 0 either way, and a difference of exactly one turn keeps its full size
  // instead of dropping to 0.
  const SweepCase cases[] = {{350, 10, false, 20},   {350, 10, true, -340}, {10, 350, false, 340}, {10, 350, true, -20},
                             {0, 90, false, 90},     {0, 90, true, -270},   {30, 30, false, 0},    {30, 30, true, 0},
                             {0, 360, false, 360},   {0, -360, true, -360}, {0, 720, true, 720},   {-90, 0, false, 90},
                             {-200, -10, true, -170}};
  for (const SweepCase& c : cases)
    EXPECT_DOUBLE_EQ(CairoPath::NormalisedSweep(c.a1, c.a2, c.ccw), c.sweep)
        << c.a1 << " -> " << c.a2 << (c.ccw ? " ccw" : " cw");
}

// The last point of the path.
void LastPoint(const CairoPath& path, double& x, double& y)
{
  // Data holds cairo path records, each a header element followed by its points, so back() is the
  // last point of the final record.
  const auto& d = path.Data();
  ASSERT_FALSE(d.empty());
  x = d.back().point.x;
  y = d.back().point.y;
}

TEST(CairoPath, ArcsStartAtTwelveOClockAndRunClockwiseOnScreen)
{
  const IMatrix identity;
  CairoPath path;
  path.Arc(identity, 50, 50, 10, 0, 90, false);
  // Element 0 is the move's header and element 1 its point: angle 0 at radius 10 is (50, 50 - 10).
  ASSERT_EQ(path.Data()[0].header.type, CAIRO_PATH_MOVE_TO);
  EXPECT_NEAR(path.Data()[1].point.x, 50, 1e-9);
  EXPECT_NEAR(path.Data()[1].point.y, 40, 1e-9);
  double x, y;
  LastPoint(path, x, y);
  // 90 degrees ends at three o'clock, (60, 50).
  EXPECT_NEAR(x, 60, 1e-9);
  EXPECT_NEAR(y, 50, 1e-9);

  // A second arc joins the contour with a line instead of starting a new one.
  path.Arc(identity, 50, 50, 20, 180, 270, false);
  size_t moves = 0;
  // Records are walked by header.length, which counts the header plus its points.
  for (size_t i = 0; i < path.Data().size(); i += size_t(path.Data()[i].header.length))
    moves += path.Data()[i].header.type == CAIRO_PATH_MOVE_TO;
  EXPECT_EQ(moves, 1u);
  LastPoint(path, x, y);
  // The second arc starts at six o'clock, (50, 70), joined from (60, 50) by a line, and ends at
  // nine o'clock, (30, 50).
  EXPECT_NEAR(x, 30, 1e-9);
  EXPECT_NEAR(y, 50, 1e-9);
}

TEST(CairoPath, PointsAreStoredThroughThePathTransform)
{
  // The matrix maps (x, y) to (2x + 100, 3y + 10).
  const IMatrix t = IMatrix::Translation(100, 10).Multiplied(IMatrix::Scaling(2, 3));
  CairoPath path;
  path.MoveTo(t, 1, 1);
  path.LineTo(t, 2, 1);
  path.Arc(t, 0, 0, 1, 90, 180, false);
  double x, y;
  LastPoint(path, x, y);
  EXPECT_NEAR(x, 100, 1e-9);
  // On the unit circle 180 degrees is (0, 1), mapped to (100, 13); element 1 is the move to (1,
  // 1), stored as (102, 13).
  EXPECT_NEAR(y, 13, 1e-9);
  EXPECT_DOUBLE_EQ(path.Data()[1].point.x, 102);
  EXPECT_DOUBLE_EQ(path.Data()[1].point.y, 13);
}

TEST(CairoPath, ArcPointsLieOnTheCircle)
{
  CairoPath path;
  path.Arc(IMatrix(), 0, 0, 100, 17, 300, false);
  // Every end point lies on the circle; control points are close to it.
  for (size_t i = 0; i < path.Data().size(); i += size_t(path.Data()[i].header.length))
  {
    const auto& h = path.Data()[i].header;
    // The last point of each record is its end point; a curve's control points come before it and
    // are not checked.
    const auto& p = path.Data()[i + size_t(h.length) - 1].point;
    EXPECT_NEAR(std::hypot(p.x, p.y), 100.0, 1e-9);
  }
}

class PathDrawing : public BackendTest
{
protected:
  void SetUp() override { Make(40, 40); }
};

// A thick arc about (20, 20), radius 12: which of the points at 12 and 6 o'clock it covers.
TEST_F(PathDrawing, ArcFrom350To10CoversTheTopClockwiseAndTheRestCounterClockwise)
{
  const IStrokeStyle style;
  // Pixels (20, 8), (20, 32) and (8, 20) are twelve, six and nine o'clock on the circle. A
  // clockwise 350-to-10 arc is the 20-degree one through the top; counter-clockwise it is the
  // 340-degree one through the rest.
  G().ShapeArc(20, 20, 12, 350, 10, kWindingCW);
  G().ShapeStroke(IFillPattern(kColorBlack), 3, style, nullptr);
  EXPECT_EQ(PixelAt(20, 8).a, 255);
  EXPECT_EQ(PixelAt(20, 32).a, 0);
  EXPECT_EQ(PixelAt(8, 20).a, 0);

  Make(40, 40);
  G().ShapeArc(20, 20, 12, 350, 10, kWindingCCW);
  G().ShapeStroke(IFillPattern(kColorBlack), 3, style, nullptr);
  EXPECT_EQ(PixelAt(20, 8).a, 0);
  EXPECT_EQ(PixelAt(20, 32).a, 255);
  EXPECT_EQ(PixelAt(8, 20).a, 255);
}

TEST_F(PathDrawing, OneDashValueStrokesAsEqualOnAndOff)
{
  IStrokeStyle style;
  const float dash[] = {5.f};
  style.SetDash(dash, 1);
  G().ShapeMoveTo(0, 10);
  G().ShapeLineTo(40, 10);
  G().ShapeStroke(IFillPattern(kColorBlack), 2, style, nullptr);
  // A single value 5 means 5 on and 5 off, so pixels 0..4 are inked, 5..9 are not, and so on.
  for (int x = 0; x < 40; ++x)
    EXPECT_EQ(PixelAt(x, 10).a, (x / 5) % 2 == 0 ? 255 : 0) << "x " << x;
}

TEST_F(PathDrawing, OddDashCountsAreRepeatedOnce)
{
  // 2 on, 1 off, 3 on; then 2 off, 1 on, 3 off.
  IStrokeStyle style;
  const float dash[] = {2.f, 1.f, 3.f};
  style.SetDash(dash, 3);
  G().ShapeMoveTo(0, 10);
  G().ShapeLineTo(12, 10);
  G().ShapeStroke(IFillPattern(kColorBlack), 2, style, nullptr);
  // The doubled pattern is 12 units long and fits the 12-unit line exactly.
  const int expected[12] = {1, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0};
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(PixelAt(x, 10).a, expected[x] ? 255 : 0) << "x " << x;
}

TEST_F(PathDrawing, DashOffsetStartsThePatternPartWayIn)
{
  struct Case
  {
    std::vector<float> dash;
    float offset;
    const char* ink; // 1 where x = 0..11 is on
  };
  // With {5} the period is 10: offset 2 leaves 3 units on, then 5 off; offset 7 enters 2 units
  // into the off part.
  const Case cases[] = {
      {{5.f}, 2.f, "111000001111"},
      {{5.f}, 7.f, "000111110000"},
      // 2 on, 1 off, 3 on, 2 off, 1 on, 3 off, entered at 7.
      {{2.f, 1.f, 3.f}, 7.f, "010001101110"},
      {{4.f, 2.f}, 0.f, "111100111100"},
  };
  for (const Case& c : cases)
  {
    Make(40, 40);
    IStrokeStyle style;
    style.SetDash(c.dash.data(), int(c.dash.size()));
    style.mDashOffset = c.offset;
    G().ShapeMoveTo(0, 10);
    G().ShapeLineTo(12, 10);
    G().ShapeStroke(IFillPattern(kColorBlack), 2, style, nullptr);
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(PixelAt(x, 10).a, c.ink[x] == '1' ? 255 : 0)
          << c.dash.size() << " values, offset " << c.offset << ", x " << x;
  }
}

TEST_F(PathDrawing, DashPatternsCairoWouldRefuseStrokeSolid)
{
  IStrokeStyle style;
  // cairo puts its context into an error for an all-zero or a negative dash; here both must stroke
  // solid, and the later red fill shows the context still draws.
  const float zeros[] = {0.f, 0.f};
  style.SetDash(zeros, 2);
  G().ShapeMoveTo(0, 10);
  G().ShapeLineTo(40, 10);
  G().ShapeStroke(IFillPattern(kColorBlack), 2, style, nullptr);
  const float negative[] = {4.f, -1.f};
  style.SetDash(negative, 2);
  G().ShapeMoveTo(0, 20);
  G().ShapeLineTo(40, 20);
  G().ShapeStroke(IFillPattern(kColorBlack), 2, style, nullptr);
  // Every third pixel along both lines must be fully inked.
  for (int x = 0; x < 40; x += 3)
  {
    EXPECT_EQ(PixelAt(x, 10).a, 255);
    EXPECT_EQ(PixelAt(x, 20).a, 255);
  }
  // ... and the context keeps drawing afterwards.
  G().PaintRect(kColorRed, IBounds(0, 30, 40, 40));
  EXPECT_EQ(PixelAt(5, 35).r, 255);
}

TEST_F(PathDrawing, CapsAndJoins)
{
  struct CapCase
  {
    int cap;
    int alphaPastEnd; // one pixel beyond the line's end, inside half the width
  };
  // The width-8 line ends at x = 30, so pixel 30 falls inside the 4-unit extension that square and
  // round caps add and butt caps do not.
  for (const CapCase& c : {CapCase{kCapButt, 0}, CapCase{kCapSquare, 255}, CapCase{kCapRound, 255}})
  {
    Make(40, 40);
    IStrokeStyle style;
    style.mCap = c.cap;
    G().ShapeMoveTo(10, 20);
    G().ShapeLineTo(30, 20);
    G().ShapeStroke(IFillPattern(kColorBlack), 8, style, nullptr);
    EXPECT_EQ(PixelAt(30, 20).a, c.alphaPastEnd) << "cap " << c.cap;
    EXPECT_EQ(PixelAt(20, 20).a, 255);
  }
  struct JoinCase
  {
    int join;
    float miterLimit;
    bool cornerFilled; // the outer tip of a right-angle corner
  };
  // The corner is at (30, 30) with half width 4, so the outer tip is at (34, 34). Pixel (33, 33)
  // lies inside a miter but beyond a bevel's diagonal, and its centre is about 4.95 from the
  // corner, outside a round join. A miter limit of 1 is below a right angle's ratio of about 1.41,
  // so that miter falls back to a bevel.
  for (const JoinCase& c : {JoinCase{kJoinMiter, 10.f, true}, JoinCase{kJoinBevel, 10.f, false},
                            JoinCase{kJoinRound, 10.f, false}, JoinCase{kJoinMiter, 1.f, false}})
  {
    Make(40, 40);
    IStrokeStyle style;
    style.mJoin = c.join;
    style.mMiterLimit = c.miterLimit;
    G().ShapeMoveTo(10, 30);
    G().ShapeLineTo(30, 30);
    G().ShapeLineTo(30, 10);
    G().ShapeStroke(IFillPattern(kColorBlack), 8, style, nullptr);
    EXPECT_EQ(PixelAt(33, 33).a == 255, c.cornerFilled) << "join " << c.join << " limit " << c.miterLimit;
  }
}

TEST_F(PathDrawing, FillRules)
{
  // Two nested squares drawn the same way round: winding fills the hole, even-odd leaves it.
  auto squares = [this]
  {
    G().ShapeRect(IBounds(5, 5, 35, 35));
    // Both squares run the same way round, so the inner one has winding number 2.
    G().ShapeRect(IBounds(15, 15, 25, 25));
  };
  IFillStyle style;
  squares();
  G().ShapeFill(IFillPattern(kColorBlack), style, nullptr);
  EXPECT_EQ(PixelAt(20, 20).a, 255);
  Make(40, 40);
  style.mFillRule = kFillEvenOdd;
  squares();
  G().ShapeFill(IFillPattern(kColorBlack), style, nullptr);
  EXPECT_EQ(PixelAt(20, 20).a, 0);
  // (10, 10) lies in the ring between the squares, which both rules fill.
  EXPECT_EQ(PixelAt(10, 10).a, 255);
}

TEST_F(PathDrawing, PreserveKeepsThePathForTheNextOperation)
{
  IFillStyle keep;
  keep.mPreserve = true;
  G().ShapeRect(IBounds(5, 5, 15, 15));
  G().ShapeFill(IFillPattern(kColorRed), keep, nullptr);
  // A fill with mPreserve keeps the path, and the stroke with the default style then consumes it.
  EXPECT_FALSE(G().Path().Empty());
  G().ShapeStroke(IFillPattern(kColorBlue), 2, IStrokeStyle(), nullptr);
  EXPECT_TRUE(G().Path().Empty());
  EXPECT_EQ(PixelAt(10, 10).r, 255);
  // The stroke along the edge x = 5 spans 4..6, covering pixel 5 over the red fill.
  EXPECT_EQ(PixelAt(5, 10).b, 255);
}

TEST_F(PathDrawing, ThePathTransformScalesTheStrokeWidthAndMovesTheShape)
{
  G().ShapeTransformTranslate(20, 0);
  G().ShapeTransformScale(1, 4);
  G().ShapeMoveTo(0, 5);
  G().ShapeLineTo(10, 5);
  // After the translation x runs from 20 to 30, so (15, 20) lies left of the start and stays
  // empty.
  G().ShapeStroke(IFillPattern(kColorBlack), 2, IStrokeStyle(), nullptr);
  // y = 5 x 4 = 20, half width 1 x 4.
  EXPECT_EQ(PixelAt(25, 16).a, 255);
  EXPECT_EQ(PixelAt(25, 23).a, 255);
  EXPECT_EQ(PixelAt(25, 25).a, 0);
  EXPECT_EQ(PixelAt(15, 20).a, 0);
}

TEST_F(PathDrawing, ASingularTransformDrawsThePathUntransformed)
{
  G().ShapeMoveTo(2, 2);
  G().ShapeLineTo(12, 2);
  // The points were stored through the identity when they were added. The zero matrix set before
  // stroking cannot be inverted, yet the stroke must still appear where the points are.
  G().ShapeSetTransform(IMatrix(0, 0, 0, 0, 0, 0));
  G().ShapeStroke(IFillPattern(kColorBlack), 2, IStrokeStyle(), nullptr);
  EXPECT_EQ(PixelAt(6, 2).a, 255);
  G().ShapeSetTransform(IMatrix());
  G().PaintRect(kColorRed, IBounds(20, 20, 30, 30));
  // Resetting and then painting shows the context took no error.
  EXPECT_EQ(PixelAt(25, 25).r, 255);
}

// --- blending ------------------------------------------------------------------------------------

TEST(CairoBlend, KindsMapToPorterDuffOperators)
{
  // Kinds outside the named ones, here 10 and -1, map to CLEAR.
  const std::pair<int, cairo_operator_t> cases[] = {{kBlendSrcOver, CAIRO_OPERATOR_OVER},
                                                    {kBlendSrcIn, CAIRO_OPERATOR_IN},
                                                    {kBlendSrcOut, CAIRO_OPERATOR_OUT},
                                                    {kBlendSrcAtop, CAIRO_OPERATOR_ATOP},
                                                    {kBlendDstOver, CAIRO_OPERATOR_DEST_OVER},
                                                    {kBlendDstIn, CAIRO_OPERATOR_DEST_IN},
                                                    {kBlendDstOut, CAIRO_OPERATOR_DEST_OUT},
                                                    {kBlendDstAtop, CAIRO_OPERATOR_DEST_ATOP},
                                                    {kBlendAdd, CAIRO_OPERATOR_ADD},
                                                    {kBlendXOR, CAIRO_OPERATOR_XOR},
                                                    {10, CAIRO_OPERATOR_CLEAR},
                                                    {-1, CAIRO_OPERATOR_CLEAR}};
  for (const auto& [kind, op] : cases)
  {
    const IBlendMode blend(kind);
    EXPECT_EQ(CairoOperator(&blend), op) << "kind " << kind;
  }
  // No blend at all means plain OVER.
  EXPECT_EQ(CairoOperator(nullptr), CAIRO_OPERATOR_OVER);
}

TEST_F(PathDrawing, BlendWeightScalesAlphaByTruncatedSteps)
{
  // The weight is clamped to 0..1 and 255 x weight is truncated: 0.5 gives 127 (from 127.5) and
  // 0.25 gives 63 (from 63.75).
  const std::pair<float, int> cases[] = {{0.5f, 127}, {1.f, 255}, {1.7f, 255}, {0.f, 0}, {-2.f, 0}, {0.25f, 63}};
  for (const auto& [weight, alpha] : cases)
  {
    Make(4, 4);
    const IBlendMode blend(kBlendSrcOver, weight);
    G().PaintRect(kColorBlack, G().GetBounds(), &blend);
    EXPECT_EQ(PixelAt(1, 1).a, alpha) << "weight " << weight;
    Make(4, 4);
    // Blitting an empty framed bitmap with the same blend has no expectation attached; it only has
    // to run.
    G().BlitImage(IFramedBitmap(), G().GetBounds(), 0, 0, &blend);
  }
}

TEST_F(PathDrawing, OperatorsThatReachPastTheShapeActOnlyWhereItIs)
{
  struct Case
  {
    int kind;
    int insideAlpha; // red 50% over opaque blue: what remains inside the square
  };
  // IN keeps the source where the destination is: red at full alpha; DEST_IN keeps the
  // destination by the source's alpha; OUT leaves nothing over an opaque destination.
  for (const Case& c :
       {Case{kBlendSrcIn, 255}, Case{kBlendDstIn, 255}, Case{kBlendSrcOut, 0}, Case{kBlendDstAtop, 255}, Case{42, 0}})
  {
    // A fresh backend, repainted blue, for each kind, so the cases cannot affect one another.
    Make(20, 20);
    G().PaintRect(kColorBlue, G().GetBounds());
    const IBlendMode blend(c.kind);
    G().PaintRect(IRgba(255, 255, 0, 0), IBounds(5, 5, 10, 10), &blend);
    // Kind 42 is unknown and maps to CLEAR, which empties the square.
    EXPECT_EQ(PixelAt(7, 7).a, c.insideAlpha) << "kind " << c.kind;
    // IN, OUT and the like would clear outside the source if left unconfined, so (15, 15) must
    // stay opaque blue.
    EXPECT_EQ(PixelAt(15, 15).b, 255) << "kind " << c.kind << ": outside the shape is untouched";
    EXPECT_EQ(PixelAt(15, 15).a, 255);
  }
}

// Shadows and text confine those operators to their ink as paths do: a red "I" or a fast
// drop shadow (sharp, colour (128, 0, 0, 0)) over opaque blue leaves the blue elsewhere alone.
TEST_F(PathDrawing, ShadowsAndTextConfineTheOperatorsToTheirInk)
{
  struct Case
  {
    int kind;
    int shadowAlpha; // inside the shadow, over opaque blue
  };
  for (const Case& c :
       {Case{kBlendSrcIn, 128}, Case{kBlendSrcOut, 0}, Case{kBlendDstIn, 128}, Case{kBlendDstAtop, 128}})
  {
    const IBlendMode blend(c.kind);
    Make(40, 40);
    G().PaintRect(kColorBlue, G().GetBounds());
    // Zero offsets and zero blur make the shadow a sharp copy of the rectangle.
    G().DrawFastDropShadow(IBounds(5, 5, 10, 10), 0, 0, 0, 0, &blend);
    EXPECT_EQ(PixelAt(7, 7).a, c.shadowAlpha) << "kind " << c.kind;
    EXPECT_EQ(PixelAt(30, 30).b, 255) << "kind " << c.kind << ": outside the shadow";
    EXPECT_EQ(PixelAt(30, 30).a, 255) << "kind " << c.kind << ": outside the shadow";

    Make(40, 40);
    // Needs the Roboto file on disk; when it is missing the test fails with the install hint.
    ASSERT_TRUE(LoadRoboto()) << "install fonts-roboto-unhinted: " << kRobotoPath;
    G().PaintRect(kColorBlue, G().GetBounds());
    G().BackendWriteText(ITextStyle("Roboto-Regular", 10.f, kColorRed, kAlignNear, kVAlignTop), "I",
                         IBounds(0, 0, 40, 20), &blend);
    // Only the area outside the glyph is checked: (30, 30) lies below the text bounds (0, 0, 40,
    // 20).
    EXPECT_EQ(PixelAt(30, 30).b, 255) << "kind " << c.kind << ": outside the text";
    EXPECT_EQ(PixelAt(30, 30).a, 255) << "kind " << c.kind << ": outside the text";
  }
}

} // namespace
} // namespace igraphics::test
