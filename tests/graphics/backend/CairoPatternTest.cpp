#include "BackendFixture.h"

#include "graphics/backend/CairoSweepGradient.h"

#include <cmath>

namespace igraphics::test
{
namespace
{

constexpr double kPi = 3.14159265358979323846;

TEST(GradientColour, StopsInterpolateAndEachExtendModeContinuesItsOwnWay)
{
  const std::vector<CairoGradientStop> stops = {{0.0, 1, 0, 0, 1}, {0.5, 0, 1, 0, 1}, {1.0, 0, 0, 1, 1}};
  struct Case
  {
    CairoExtend extend;
    double t;
    double r, g, b, a;
  };
  const Case cases[] = {
      {CairoExtend::kPad, 0.25, 0.5, 0.5, 0, 1},     {CairoExtend::kPad, 0.75, 0, 0.5, 0.5, 1},
      {CairoExtend::kPad, -1.0, 1, 0, 0, 1},         {CairoExtend::kPad, 3.0, 0, 0, 1, 1},
      {CairoExtend::kNone, -0.01, 0, 0, 0, 0},       {CairoExtend::kNone, 1.01, 0, 0, 0, 0},
      {CairoExtend::kNone, 1.0, 0, 0, 1, 1},         {CairoExtend::kRepeat, 1.25, 0.5, 0.5, 0, 1},
      {CairoExtend::kRepeat, -0.75, 0.5, 0.5, 0, 1}, {CairoExtend::kReflect, 1.25, 0, 0.5, 0.5, 1},
      {CairoExtend::kReflect, 2.25, 0.5, 0.5, 0, 1}, {CairoExtend::kReflect, -0.25, 0.5, 0.5, 0, 1},
  };
  for (const Case& c : cases)
  {
    const CairoGradientStop s = GradientColourAt(stops, c.extend, c.t);
    EXPECT_NEAR(s.r, c.r, 1e-9) << "extend " << int(c.extend) << " t " << c.t;
    EXPECT_NEAR(s.g, c.g, 1e-9) << "extend " << int(c.extend) << " t " << c.t;
    EXPECT_NEAR(s.b, c.b, 1e-9) << "extend " << int(c.extend) << " t " << c.t;
    EXPECT_NEAR(s.a, c.a, 1e-9) << "extend " << int(c.extend) << " t " << c.t;
  }
}

// A 100 x 100 canvas filled with a gradient pattern; colours read around its centre.
class PatternFill : public BackendTest
{
protected:
  void Fill(const IFillPattern& pattern, const IBlendMode* blend = nullptr)
  {
    Make(100, 100);
    G().ShapeRect(G().GetBounds());
    G().ShapeFill(pattern, IFillStyle(), blend);
  }
  // The pixel at angle degrees (0 at 3 o'clock, clockwise on screen) and radius r about
  // (50, 50), and the angle of its centre.
  Px AtAngle(double degrees, double r, double* centreDegrees = nullptr)
  {
    const double rad = degrees * kPi / 180.0;
    const int x = int(std::floor(50.0 + r * std::cos(rad)));
    const int y = int(std::floor(50.0 + r * std::sin(rad)));
    if (centreDegrees)
    {
      *centreDegrees = std::atan2(y + 0.5 - 50.0, x + 0.5 - 50.0) * 180.0 / kPi;
      if (*centreDegrees < 0)
        *centreDegrees += 360.0;
    }
    return PixelAt(x, y);
  }
};

IFillPattern Sweep(int extend, std::initializer_list<std::pair<IRgba, float>> stops)
{
  IFillPattern p;
  p.mKind = kPatternSweep;
  p.mExtend = extend;
  for (const auto& [c, o] : stops)
    p.AddStop(c, o);
  // Drawing space to pattern space: the sweep's centre is at drawing point (50, 50).
  p.mTransform = IMatrix::Translation(-50, -50);
  return p;
}

TEST_F(PatternFill, SweepColourFollowsTheAngleFromThreeOClockClockwise)
{
  Fill(Sweep(kExtendPad, {{kColorRed, 0.f}, {kColorBlue, 1.f}}));
  for (double angle : {10.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0, 350.0})
  {
    for (double r : {6.0, 30.0, 45.0})
    {
      double centre = 0;
      const Px p = AtAngle(angle, r, &centre);
      const double t = centre / 360.0;
      EXPECT_NEAR(p.r, 255 * (1 - t), 5) << angle << " degrees, radius " << r;
      EXPECT_NEAR(p.b, 255 * t, 5) << angle << " degrees, radius " << r;
      EXPECT_EQ(p.a, 255);
    }
  }
}

TEST_F(PatternFill, SweepEndsAtTheLastStopAndExtendsPastIt)
{
  // Stops red at 0 and blue at 0.5, so the sweep spans 0-180 degrees with t = angle / 180:
  // red to blue over t 0..0.5, blue from there to t = 1, then the extend mode.
  struct Case
  {
    int extend;
    double angle;
    double blue; // -1: transparent
  };
  const Case cases[] = {{kExtendPad, 45, 0.5},         {kExtendPad, 135, 1.0},     {kExtendPad, 270, 1.0},
                        {kExtendNone, 45, 0.5},        {kExtendNone, 270, -1},     {kExtendRepeat, 225, 0.5},
                        {kExtendRepeat, 200, 2.0 / 9}, {kExtendReflect, 315, 0.5}, {kExtendReflect, 340, 2.0 / 9}};
  for (const Case& c : cases)
  {
    Fill(Sweep(c.extend, {{kColorRed, 0.f}, {kColorBlue, 0.5f}}));
    // Radius 40 on the diagonals and a pixel's own angle within half a degree.
    const Px p = AtAngle(c.angle, 40);
    if (c.blue < 0)
    {
      EXPECT_EQ(p.a, 0) << "extend " << c.extend << " at " << c.angle;
      continue;
    }
    EXPECT_NEAR(p.b, 255 * c.blue, 8) << "extend " << c.extend << " at " << c.angle;
    EXPECT_NEAR(p.r, 255 * (1 - c.blue), 8) << "extend " << c.extend << " at " << c.angle;
  }
}

TEST_F(PatternFill, SweepWithAHardStopKeepsBothSidesOfTheJump)
{
  Fill(Sweep(kExtendPad, {{kColorRed, 0.f}, {kColorRed, 0.5f}, {kColorGreen, 0.5f}, {kColorGreen, 1.f}}));
  EXPECT_EQ(AtAngle(170, 30).r, 255);
  EXPECT_EQ(AtAngle(190, 30).g, 255);
  EXPECT_EQ(AtAngle(5, 30).r, 255);
  EXPECT_EQ(AtAngle(355, 30).g, 255);
}

IFillPattern Linear(int extend, IMatrix toPattern)
{
  IFillPattern p;
  p.mKind = kPatternLinear;
  p.mExtend = extend;
  p.AddStop(kColorRed, 0.f);
  p.AddStop(kColorBlue, 1.f);
  p.mTransform = toPattern;
  return p;
}

TEST_F(PatternFill, LinearAndRadialRunThroughTheInverseTransformsPoints)
{
  // Pattern (0,0) -> (0,1) is drawing (50, 40) -> (50, 60): t = (y - 40) / 20 at pixel
  // centres y + 0.5.
  const IMatrix toPattern = IMatrix::Scaling(1.0 / 20, 1.0 / 20).Multiplied(IMatrix::Translation(-50, -40));
  struct Case
  {
    int extend;
    int y;
    double t; // after the extend mode; -1 transparent
  };
  const Case cases[] = {{kExtendPad, 49, 0.475},     {kExtendPad, 20, 0},        {kExtendPad, 90, 1},
                        {kExtendNone, 20, -1},       {kExtendNone, 90, -1},      {kExtendRepeat, 64, 0.225},
                        {kExtendReflect, 64, 0.775}, {kExtendReflect, 24, 0.775}};
  for (const Case& c : cases)
  {
    Fill(Linear(c.extend, toPattern));
    const Px p = PixelAt(10, c.y);
    if (c.t < 0)
      EXPECT_EQ(p.a, 0) << "extend " << c.extend << " y " << c.y;
    else
      EXPECT_NEAR(p.b, 255 * c.t, 2) << "extend " << c.extend << " y " << c.y;
  }

  IFillPattern radial = Linear(kExtendPad, toPattern);
  radial.mKind = kPatternRadial;
  Fill(radial);
  // Centre (50, 40), radius 20: t is the distance of the pixel centre over 20.
  for (const auto& [x, y] :
       {std::pair{49, 39}, std::pair{59, 39}, std::pair{39, 39}, std::pair{49, 49}, std::pair{49, 79}})
  {
    const double t = std::min(1.0, std::hypot(x + 0.5 - 50, y + 0.5 - 40) / 20);
    EXPECT_NEAR(PixelAt(x, y).b, 255 * t, 2) << x << ", " << y;
  }
}

TEST_F(PatternFill, WeightMultipliesEveryStopsAlphaAndOneStopPaintsSolid)
{
  const IBlendMode half(kBlendSrcOver, 0.5f);
  Fill(Linear(kExtendPad, IMatrix::Scaling(0.01, 0.01)), &half);
  EXPECT_EQ(PixelAt(50, 50).a, 127);
  IFillPattern one;
  one.mKind = kPatternRadial;
  one.AddStop(kColorGreen, 0.7f);
  Fill(one);
  EXPECT_EQ(PixelAt(3, 3).g, 255);
  // A transform that cannot be inverted falls back to the first stop's colour.
  Fill(Linear(kExtendPad, IMatrix(0, 0, 0, 0, 0, 0)));
  EXPECT_EQ(PixelAt(3, 3).r, 255);
}

} // namespace
} // namespace igraphics::test
