#pragma once

#include "graphics/IGraphics.h"

#include <memory>
#include <vector>

namespace igraphics
{

// A synthetic 650 x 250 editor for tools, tests and benchmarks: a painted backdrop, 40 knob
// bitmaps (frames of one strip), 10 text labels and a few vector shapes. The bitmaps are
// drawn at `bitmapScale` pixels per unit when the scene is made and owned by the scene;
// labels use the font id "Roboto-Regular", which the caller loads (without it they draw
// nothing).
class DemoScene
{
public:
  static constexpr int kWidth = 650;
  static constexpr int kHeight = 250;
  static constexpr int kKnobs = 40;
  static constexpr int kLabels = 10;

  explicit DemoScene(int bitmapScale);
  ~DemoScene();

  // [ui] Attaches the scene's controls to g (backdrop first).
  void Attach(IGraphics& g);
  // The rectangles of knobs i and j, for partial repaints.
  IBounds KnobBounds(int i) const;

private:
  std::vector<std::unique_ptr<APIBitmap>> mBitmaps;
  IFramedBitmap mBackdrop;
  IFramedBitmap mKnobStrip;
};

} // namespace igraphics
