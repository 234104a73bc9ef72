/*
 * Affine drawing transforms are stored as six coefficients. Composition post-multiplies, so each
 * Translate, Scale or Rotate call acts on coordinates before the transforms already held.
 */
#pragma once

#include <cmath>
#include <numbers>

namespace igraphics
{

// A 2x3 affine transform: x' = mXX x + mXY y + mTX, y' = mYX x + mYY y + mTY.
struct IMatrix
{
  double mXX = 1.0;
  double mYX = 0.0;
  double mXY = 0.0;
  double mYY = 1.0;
  double mTX = 0.0;
  double mTY = 0.0;

  constexpr IMatrix() = default;
  constexpr IMatrix(double xx, double yx, double xy, double yy, double tx, double ty)
      : mXX(xx), mYX(yx), mXY(xy), mYY(yy), mTX(tx), mTY(ty)
  {
  }

  static constexpr IMatrix Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static constexpr IMatrix Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static IMatrix Rotation(double degrees)
  {
    const double rad = degrees / 180.0 * std::numbers::pi;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    // (1, 0) goes to (cos, sin), so 90 degrees sends it to about (0, 1).
    return {c, s, -s, c, 0, 0};
  }

  // this * m: m acts on coordinates first, then this.
  constexpr IMatrix Multiplied(const IMatrix& m) const
  {
    return {mXX * m.mXX + mXY * m.mYX, mYX * m.mXX + mYY * m.mYX,       mXX * m.mXY + mXY * m.mYY,
            mYX * m.mXY + mYY * m.mYY, mXX * m.mTX + mXY * m.mTY + mTX, mYX * m.mTX + mYY * m.mTY + mTY};
  }
  // Identity.Translate(10, 0).Scale(2, 2) sends (1, 0) to (2, 0) by the scale, then to (12, 0).
  IMatrix& Translate(double x, double y) { return *this = Multiplied(Translation(x, y)); }
  IMatrix& Scale(double sx, double sy) { return *this = Multiplied(Scaling(sx, sy)); }
  IMatrix& Rotate(double degrees) { return *this = Multiplied(Rotation(degrees)); }

  constexpr double Determinant() const { return mXX * mYY - mXY * mYX; }
  // The comparison is exact: a rotation by 360 degrees leaves rounding residue and does not count
  // as identity.
  bool IsIdentity() const { return *this == IMatrix{}; }
  // False (and out unchanged) when the matrix cannot be inverted.
  bool Invert(IMatrix& out) const
  {
    const double d = Determinant();
    if (d == 0.0 || !std::isfinite(d))
      return false;
    const double xx = mYY / d, yx = -mYX / d, xy = -mXY / d, yy = mXX / d;
    // The translation becomes minus the inverse linear part applied to it, so Translation(5, 3)
    // inverts to (-5, -3).
    out = {xx, yx, xy, yy, -(xx * mTX + xy * mTY), -(yx * mTX + yy * mTY)};
    return true;
  }
  void TransformPoint(double& x, double& y) const
  {
    // x's new value is held in tx because y still needs the original x.
    const double tx = mXX * x + mXY * y + mTX;
    y = mYX * x + mYY * y + mTY;
    x = tx;
  }

  bool operator==(const IMatrix&) const = default;
};

} // namespace igraphics
