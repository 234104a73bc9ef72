#pragma once

#include "graphics/IMatrix.h"

#include <cairo.h>

#include <vector>

namespace igraphics
{

// The current path of the drawing backend. Every point is stored already mapped through
// the path transform in force when it was added; Append() hands the path to a cairo
// context. Arcs use degrees with 0 at 12 o'clock and y growing downwards, so positive
// sweeps run clockwise on screen.
class CairoPath
{
public:
  void Reset();
  bool Empty() const { return mData.empty(); }

  void MoveTo(const IMatrix& t, double x, double y);
  void LineTo(const IMatrix& t, double x, double y);
  void QuadTo(const IMatrix& t, double cx, double cy, double x, double y);
  void CubicTo(const IMatrix& t, double c1x, double c1y, double c2x, double c2y, double x, double y);
  void Close();

  // An arc about (cx, cy) from a1 to a2 degrees. A sweep of 360 or more appends a whole
  // circle as a new contour; otherwise the sweep is brought into one turn in the
  // direction the winding flag asks for (set: counter-clockwise, so the sweep is <= 0;
  // clear: clockwise, >= 0) and the arc is joined to the current contour by a line.
  void Arc(const IMatrix& t, double cx, double cy, double r, double a1, double a2, bool counterClockwise);

  // The sweep in degrees that Arc() draws for a1 -> a2 (360 or more: a whole circle).
  static double NormalisedSweep(double a1, double a2, bool counterClockwise);

  // Replaces the path of cr by this one. cr's matrix must map the stored (already
  // transformed) points to device space when this is called.
  void Append(cairo_t* cr) const;

  // The stored points, for inspection: type and points as cairo lays them out.
  const std::vector<cairo_path_data_t>& Data() const { return mData; }

private:
  void PushOp(cairo_path_data_type_t type, int points);
  void PushPoint(double x, double y);
  void ArcSegments(const IMatrix& t, double cx, double cy, double r, double startRad, double sweepRad);
  void EnsureCurrent(double x, double y);
  // Opens a contour at (x, y), already transformed.
  void StartContour(double x, double y);

  std::vector<cairo_path_data_t> mData;
  bool mHasCurrent = false;
  double mCurX = 0.0, mCurY = 0.0;
  double mStartX = 0.0, mStartY = 0.0;
};

} // namespace igraphics
