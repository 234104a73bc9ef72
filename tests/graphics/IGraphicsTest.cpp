/*
 * Checks IGraphics through RecordingGraphics, which records each backend call as a text line in
 * mLog. Most tests compare that log against the exact sequence of operations expected. The tests
 * cover adding and dropping controls by tag and group, painting regions with per-control clipping,
 * and collecting dirty regions. They also cover resizing within scale and size limits, monitor
 * scale changes, layers, the shape transform stack and the paths built by each shape primitive.
 * The rest cover frame selection in framed bitmaps, empty text, host highlight colours, and the
 * spread of user-changed values to controls sharing a parameter. Each test gets its own delegate
 * and a 100x50 context.
 */
#include "RecordingGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane::test
{
namespace
{

class IGraphicsTest : public ::testing::Test
{
protected:
  iplug::IGEditorDelegate mDelegate{0};
  // Declared after mDelegate, so it is built after the delegate it is given.
  RecordingGraphics mGraphics{mDelegate, 100, 50};

  // The tag goes to AddControl and the parameter index to the control. The cast holds because Add
  // only ever adds a LoggingControl.
  LoggingControl* Add(const IBounds& r, const char* name, int tag = -1, int paramIdx = -1)
  {
    return static_cast<LoggingControl*>(mGraphics.AddControl(new LoggingControl(r, name, paramIdx), tag));
  }
  // Keeps only the "Paint " entries and strips that six-character prefix, leaving the names of the
  // painted controls in paint order.
  std::vector<std::string> Painted() const
  {
    std::vector<std::string> out;
    for (const auto& s : mGraphics.mLog)
      if (s.rfind("Paint ", 0) == 0)
        out.push_back(s.substr(6));
    return out;
  }
};

TEST_F(IGraphicsTest, AddControlAttachesInOrderAndRejectsADuplicateTag)
{
  LoggingControl* first = Add({0, 0, 10, 10}, "first", 7);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mOrder, "PBZA");
  EXPECT_EQ(first->GetUI(), &mGraphics);
  EXPECT_EQ(first->GetDelegate(), &mDelegate);
  EXPECT_EQ(first->GetGroup(), "");

  bool rejectedDestroyed = false;
  // A second control with tag 7 is refused: AddControl returns nullptr and deletes the control,
  // which sets the flag from its destructor.
  IControl* second = mGraphics.AddControl(new LoggingControl({0, 0, 5, 5}, "second", -1, &rejectedDestroyed), 7);
  EXPECT_EQ(second, nullptr);
  EXPECT_TRUE(rejectedDestroyed) << "a rejected control must not leak";
  EXPECT_EQ(mGraphics.NControls(), 1);
  EXPECT_EQ(mGraphics.FindControlByTag(7), first);

  // Untagged controls never clash; the group is stored.
  EXPECT_NE(mGraphics.AddControl(new LoggingControl({}, "a"), -1, "knobs"), nullptr);
  EXPECT_NE(mGraphics.AddControl(new LoggingControl({}, "b")), nullptr);
  EXPECT_EQ(mGraphics.NControls(), 3);
  EXPECT_EQ(mGraphics.ControlAt(1)->GetGroup(), "knobs");
  // -1 means untagged, so searching for it finds nothing. An index past the last control also
  // returns nullptr.
  EXPECT_EQ(mGraphics.FindControlByTag(-1), nullptr);
  EXPECT_EQ(mGraphics.ControlAt(3), nullptr);
}

TEST_F(IGraphicsTest, DropAllControlsDeletesEverythingAndForgetsTags)
{
  bool destroyed[2] = {false, false};
  mGraphics.AddControl(new LoggingControl({0, 0, 10, 10}, "a", -1, &destroyed[0]), 1);
  mGraphics.AddControl(new LoggingControl({0, 0, 10, 10}, "b", -1, &destroyed[1]), 2);
  // Dropping deletes every control and clears the tag table, which is why tag 1 can be used again
  // below.
  mGraphics.DropAllControls();
  EXPECT_TRUE(destroyed[0] && destroyed[1]);
  EXPECT_EQ(mGraphics.NControls(), 0);
  EXPECT_EQ(mGraphics.FindControlByTag(1), nullptr);
  // The tag is free again.
  EXPECT_NE(Add({0, 0, 1, 1}, "c", 1), nullptr);
}

TEST_F(IGraphicsTest, EmptyRegionListDrawsNothingAtAll)
{
  Add({0, 0, 10, 10}, "a");
  // With no regions nothing is logged, not even the start or finish of a frame.
  mGraphics.PaintRegions(IBoundsList());
  EXPECT_TRUE(mGraphics.mLog.empty());
}

TEST_F(IGraphicsTest, HiddenControlsAreSkippedExceptTheBackground)
{
  // The first control added counts as the background and is painted even while hidden. Other
  // hidden controls are skipped.
  Add({0, 0, 100, 50}, "background")->SetHidden(true);
  Add({10, 10, 20, 20}, "shown");
  Add({30, 10, 40, 20}, "hidden")->SetHidden(true);
  IBoundsList rects;
  rects.Add({0, 0, 100, 50});
  mGraphics.PaintRegions(rects);
  EXPECT_EQ(Painted(), (std::vector<std::string>{"background", "shown"}));
  EXPECT_EQ(mGraphics.mLog.front(), "StartFrame");
  EXPECT_EQ(mGraphics.mLog.back(), "FinishFrame");
}

TEST_F(IGraphicsTest, PaintControlClipsToTheRegionAndThePaddedAlignedControl)
{
  struct Case
  {
    float drawScale;
    IBounds control;
    IBounds region;
    std::string clip; // empty: not drawn
  };
  // The control is padded by 0.75, giving 9.25..20.75, then grown to the pixel grid. At scale 2
  // the grid is 0.5, yet 9.25 still floors to 9. With a left of 10.3 the padded edge is 9.55,
  // which floors to 9.5. A region of 15,0,100,12 trims the clip to 15,9,21,12.
  const Case cases[] = {
      // Padded by 0.75 and aligned to whole pixels: 9.25 -> 9, 20.75 -> 21.
      {1.f, {10, 10, 20, 20}, {0, 0, 100, 50}, "9,9,21,21"},
      // At two pixels per unit the padding aligns to halves.
      {2.f, {10, 10, 20, 20}, {0, 0, 100, 50}, "9,9,21,21"},
      {2.f, {10.3f, 10, 20, 20}, {0, 0, 100, 50}, "9.5,9,21,21"},
      {1.f, {10, 10, 20, 20}, {15, 0, 100, 12}, "15,9,21,12"},
      // No overlap, or only an edge in common.
      {1.f, {10, 10, 20, 20}, {50, 0, 100, 50}, ""},
      {1.f, {10, 10, 20, 20}, {21, 0, 100, 50}, ""},
  };
  for (const auto& c : cases)
  {
    LoggingControl control(c.control, "c");
    mGraphics.ClearLog();
    mGraphics.PaintControl(control, c.region, c.drawScale);
    if (c.clip.empty())
    {
      EXPECT_TRUE(mGraphics.mLog.empty()) << Str(c.region);
      continue;
    }
    ASSERT_FALSE(mGraphics.mLog.empty());
    // A drawn control always produces the same three steps: the path is reset, the clip is set,
    // and the control paints.
    EXPECT_EQ(mGraphics.mLog, (std::vector<std::string>{"Reset", "ClipTo " + c.clip, "Paint c"})) << Str(c.region);
    EXPECT_EQ(Str(mGraphics.ClipRect()), c.clip);
  }
}

TEST_F(IGraphicsTest, PaintControlStaysInsideItsParents)
{
  LoggingControl parent({10, 10, 30, 30}, "parent");
  LoggingControl child({25, 12, 40, 20}, "child");
  child.SetParent(&parent);
  mGraphics.PaintControl(child, {0, 0, 100, 50}, 1.f);
  // The clip 24,11,41,21 is clanked into the parent's 9,9,31,31.
  EXPECT_EQ(Str(mGraphics.ClipRect()), "13,11,30,21");

  LoggingControl outside({50, 12, 60, 20}, "outside");
  outside.SetParent(&parent);
  mGraphics.ClearLog();
  // A child lying wholly outside its parent produces no log entries at all, not even a reset.
  mGraphics.PaintControl(outside, {0, 0, 100, 50}, 1.f);
  EXPECT_TRUE(mGraphics.mLog.empty());
}

TEST_F(IGraphicsTest, RegionsAreOptimisedUnlessDrawingIsStrict)
{
  Add({0, 0, 100, 50}, "bg");
  IBoundsList rects;
  rects.Add({10, 10, 20, 20});
  rects.Add({12, 12, 18, 18}); // inside the first
  rects.Add({60, 10, 70, 20});

  // Optimize drops the rectangle nested inside the first one, leaving two clips in list order.
  mGraphics.PaintRegions(rects);
  std::vector<std::string> clips;
  for (const auto& s : mGraphics.mLog)
    if (s.rfind("ClipTo", 0) == 0)
      clips.push_back(s);
  EXPECT_EQ(clips, (std::vector<std::string>{"ClipTo 10,10,20,20", "ClipTo 60,10,70,20"}));

  mGraphics.ClearLog();
  // With single-clip drawing the regions are not optimised but united into one clip, 10,10,70,20.
  mGraphics.SetSingleClipDrawing(true);
  mGraphics.PaintRegions(rects);
  clips.clear();
  for (const auto& s : mGraphics.mLog)
    if (s.rfind("ClipTo", 0) == 0)
      clips.push_back(s);
  EXPECT_EQ(clips, (std::vector<std::string>{"ClipTo 10,10,70,20"}));
}

TEST_F(IGraphicsTest, CollectDirtyRegionsPadsAndClanksDirtyControls)
{
  int ticks = 0;
  // The frame tick hook runs once for each call to CollectDirtyRegions.
  mGraphics.SetFrameTickHook([&] { ++ticks; });
  LoggingControl* clean = Add({0, 0, 10, 10}, "clean");
  LoggingControl* parent = Add({20, 20, 40, 40}, "parent");
  LoggingControl* child = Add({35, 25, 45, 30}, "child");
  child->SetParent(parent);
  clean->MarkClean();
  parent->MarkClean();

  IBoundsList rects;
  // Controls start out dirty, and here only the child is left dirty, so exactly one region is
  // collected. It is padded and then clanked into its padded parent.
  EXPECT_TRUE(mGraphics.CollectDirtyRegions(rects));
  EXPECT_EQ(ticks, 1);
  ASSERT_EQ(rects.Size(), 1u);
  // 34.25,24.25,45.75,30.75 moved left so that R = 40.75 - 1.
  EXPECT_EQ(Str(rects.Get(0)), "28.25,24.25,39.75,30.75");

  mGraphics.MarkAllClean();
  IBoundsList none;
  // With no dirty controls the call returns false and leaves the list empty.
  EXPECT_FALSE(mGraphics.CollectDirtyRegions(none));
  EXPECT_TRUE(none.Empty());

  // A running animation keeps a control repainting and is called every collection.
  int frames = 0;
  // An animation makes a clean control dirty again on every collection and runs once each time.
  // Its region is padded but not aligned, giving -0.75..10.75.
  clean->SetAnimation([&](IControl&) { ++frames; });
  EXPECT_TRUE(mGraphics.CollectDirtyRegions(none));
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(Str(none.Get(0)), "-0.75,-0.75,10.75,10.75");
}

TEST_F(IGraphicsTest, ResizeEditorClampsTheScaleAndSkipsNoChange)
{
  struct Case
  {
    int w, h;
    float scale;
    bool changes;
    float storedScale;
  };
  // The scale is clamped to 0.5..4, so 10 becomes 4 and 0.1 becomes 0.5. NaN is refused and the
  // scale stays 1. The same size and scale change nothing and log nothing.
  const Case cases[] = {
      {100, 50, 1.f, false, 1.f}, {100, 50, 10.f, true, 4.f}, {100, 50, 0.1f, true, 0.5f},
      {100, 50, NAN, false, 1.f}, {200, 50, 1.f, true, 1.f},  {100, 50, 4.f, true, 4.f},
  };
  for (const auto& c : cases)
  {
    iplug::IGEditorDelegate dlg(0);
    RecordingGraphics g(dlg, 100, 50);
    auto* control = static_cast<LoggingControl*>(g.AddControl(new LoggingControl({0, 0, 10, 10}, "c")));
    // The control is made clean first, so the later IsDirty checks show whether the resize itself
    // dirtied it.
    control->MarkClean();
    const int boundsChanges = control->mBoundsChanges;
    g.ClearLog();
    g.ResizeEditor(c.w, c.h, c.scale);
    EXPECT_EQ(g.ZoomFactor(), c.storedScale) << c.scale;
    EXPECT_EQ(g.Width(), c.w);
    if (!c.changes)
    {
      EXPECT_TRUE(g.mLog.empty()) << c.scale;
      EXPECT_FALSE(control->IsDirty());
      continue;
    }
    EXPECT_EQ(control->mBoundsChanges, boundsChanges + 1);
    EXPECT_TRUE(control->IsDirty());
    ASSERT_EQ(g.mLog.size(), 2u);
    EXPECT_EQ(g.mLog[0], "ResizeHostWindow 0"); // the plain delegate resizes no window
    // The surface is rebuilt at the stored scale, not the requested one. A request of 10 therefore
    // logs "RebuildSurface 100x50@4".
    EXPECT_EQ(g.mLog[1], Fmt("RebuildSurface %dx%d@%g", c.w, c.h, c.storedScale));
  }
}

TEST_F(IGraphicsTest, ResizeEditorKeepsTheSizeWithinTheDelegateLimits)
{
  // The limits read as minimum width 50, maximum width 300, minimum height 40 and maximum height
  // 200. So 1000 is cut to 300 and 10 is raised to 40.
  mDelegate.SetSizeConstraints(50, 300, 40, 200);
  mGraphics.ResizeEditor(1000, 10, 1.f);
  EXPECT_EQ(mGraphics.Width(), 300);
  EXPECT_EQ(mGraphics.Height(), 40);
}

TEST_F(IGraphicsTest, MonitorScaleChangesRebuildTheSurfaceAndZoomControls)
{
  LoggingControl* a = Add({0, 0, 10, 10}, "a");
  mGraphics.MarkAllClean();
  const int zooms = a->mZoomChanges;
  // A valid monitor scale updates the pixel scale, rebuilds the surface at the new scale, and
  // tells each control about the zoom change, which leaves it dirty.
  mGraphics.StoreMonitorScale(2.f);
  EXPECT_EQ(mGraphics.PixelScale(), 2.f);
  EXPECT_EQ(a->mZoomChanges, zooms + 1);
  EXPECT_TRUE(a->IsDirty());
  EXPECT_EQ(mGraphics.mLog.back(), "RebuildSurface 100x50@2");

  // Zero, negative, NaN and infinite scales are ignored: the scale stays 2 and nothing is logged.
  for (const float bad : {0.f, -1.f, NAN, INFINITY})
  {
    mGraphics.ClearLog();
    mGraphics.StoreMonitorScale(bad);
    EXPECT_EQ(mGraphics.ScreenScale(), 2.f) << bad;
    EXPECT_TRUE(mGraphics.mLog.empty()) << bad;
  }
}

TEST_F(IGraphicsTest, LayersStackAndSelectTheirCanvas)
{
  // Ending with no open layer returns nullptr.
  EXPECT_EQ(mGraphics.EndLayer(), nullptr);
  ASSERT_TRUE(mGraphics.StartLayer({10, 10, 30, 20}));
  ASSERT_NE(mGraphics.TopLayer(), nullptr);
  // The layer's bitmap is 20 wide, matching 30 - 10 at scale 1. Starting it switches drawing to
  // the layer and clips to the layer's bounds.
  EXPECT_EQ(mGraphics.TopLayer()->GetAPIBitmap()->Width(), 20);
  EXPECT_EQ(mGraphics.mLog, (std::vector<std::string>{"UpdateLayer layer", "ClipTo 10,10,30,20"}));
  // A layer with no width is refused.
  EXPECT_FALSE(mGraphics.StartLayer({0, 0, 0, 5})) << "a layer of no pixels";
  mGraphics.ClearLog();
  ILayerPtr layer = mGraphics.EndLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->Bounds(), IBounds(10, 10, 30, 20));
  EXPECT_EQ(mGraphics.TopLayer(), nullptr);
  // Ending the layer hands it back with its bounds and switches drawing back to the window.
  EXPECT_EQ(mGraphics.mLog.front(), "UpdateLayer window");
}

TEST_F(IGraphicsTest, FinishDragResizeDependsOnTheResizerMode)
{
  LoggingControl* a = Add({0, 0, 10, 10}, "a");
  mGraphics.MarkAllClean();
  const int zooms = a->mZoomChanges;

  // In size mode, finishing a drag only clears the in-progress flag. In scale mode it also
  // notifies controls of the zoom change and dirties them.
  mGraphics.SetResizingInProgress(true);
  mGraphics.SetResizerMode(kResizeSize);
  mGraphics.FinishDragResize();
  EXPECT_FALSE(mGraphics.ResizingInProgress());
  EXPECT_EQ(a->mZoomChanges, zooms);
  EXPECT_FALSE(a->IsDirty());

  mGraphics.SetResizerMode(kResizeScale);
  mGraphics.FinishDragResize();
  EXPECT_EQ(a->mZoomChanges, zooms + 1);
  EXPECT_TRUE(a->IsDirty());
}

TEST_F(IGraphicsTest, TransformStepsActBeforeTheExistingOnes)
{
  // Each new step applies to points before the existing steps. The scale runs first, then the
  // translation, so (1,1) becomes (2,3) and then (12,23).
  mGraphics.ShapeTransformTranslate(10, 20);
  mGraphics.ShapeTransformScale(2, 3);
  double x = 1, y = 1;
  mGraphics.mLastTransform.TransformPoint(x, y);
  EXPECT_DOUBLE_EQ(x, 12);
  EXPECT_DOUBLE_EQ(y, 23);

  mGraphics.ShapeTransformSave();
  // The rotation now acts first: (1,0) turns to (0,1), scales to (0,3) and translates to (10,23).
  mGraphics.ShapeTransformRotate(90);
  x = 1, y = 0;
  mGraphics.mLastTransform.TransformPoint(x, y);
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, 23, 1e-12);

  mGraphics.ShapeTransformRestore();
  EXPECT_EQ(mGraphics.mLastTransform, IMatrix(2, 0, 0, 3, 10, 20));
  // Restoring with nothing saved leaves the transform unchanged.
  mGraphics.ShapeTransformRestore(); // empty stack: nothing
  EXPECT_EQ(mGraphics.mLastTransform, IMatrix(2, 0, 0, 3, 10, 20));

  mGraphics.ShapeTransformSave();
  // Passing true also clears the saved steps, so the stack depth drops to 0.
  mGraphics.ShapeTransformReset(true);
  EXPECT_TRUE(mGraphics.mLastTransform.IsIdentity());
  EXPECT_EQ(mGraphics.ShapeTransformDepth(), 0u);
}

TEST_F(IGraphicsTest, ShapePrimitivesBuildTheirPaths)
{
  using Draw = std::function<void(IGraphics&)>;
  const IBlendMode half(kBlendSrcOver, 0.5f);
  struct Case
  {
    const char* what;
    Draw draw;
    std::vector<std::string> ops;
  };
  // Colours are logged alpha first, so red is 255,255,0,0. "t" gives the stroke thickness, a
  // dotted line adds its dash length, and the half-weight blend shows as w0.5.
  const Case cases[] = {
      {"line",
       [](IGraphics& g) { g.StrokeLine(kColorRed, 1, 2, 3, 4, nullptr, 2); },
       {"Reset", "MoveTo 1,2", "LineTo 3,4", "Stroke 255,255,0,0 t2 m10 w1"}},
      {"dotted line",
       [](IGraphics& g) { g.StrokeDottedLine(kColorBlack, 0, 0, 9, 0, nullptr, 1, 3); },
       {"Reset", "MoveTo 0,0", "LineTo 9,0", "Stroke 255,0,0,0 t1 m10 dash3 w1"}},
      {"rect",
       [&](IGraphics& g) {
         g.PaintRect(kColorBlue, {1, 2, 3, 4}, &half);
       },
       {"Reset", "MoveTo 1,2", "LineTo 3,2", "LineTo 3,4", "LineTo 1,4", "Close", "Fill 255,0,0,255 w0.5"}},
      {"round rect",
       [](IGraphics& g) {
         // The four radii go clockwise from the top left: 2, 3, 4 and 1. In the 20x10 rectangle
         // that places the arc centres at 2,2, 17,3, 16,6 and 1,9.
         g.StrokeRoundRect(kColorWhite, {0, 0, 20, 10}, 2, 3, 4, 1);
       },
       {"Reset", "MoveTo 0,2", "Arc 2,2 r2 270..360", "Arc 17,3 r3 0..90", "Arc 16,6 r4 90..180", "Arc 1,9 r1 180..270",
        "Close", "Stroke 255,255,255,255 t1 m10 w1"}},
      // Radii are limited to half the shorter side.
      {"round rect radius",
       [](IGraphics& g) {
         // A radius of 50 is cut to 5, half the 10-unit height, so the two pairs of arcs share
         // centres at 5,5 and 15,5.
         g.PaintRoundRect(kColorWhite, {0, 0, 20, 10}, 50);
       },
       {"Reset", "MoveTo 0,5", "Arc 5,5 r5 270..360", "Arc 15,5 r5 0..90", "Arc 15,5 r5 90..180", "Arc 5,5 r5 180..270",
        "Close", "Fill 255,255,255,255 w1"}},
      {"zero radius",
       [](IGraphics& g) {
         // Both a zero radius and a NaN radius fall back to the plain four-line rectangle path.
         g.PaintRoundRect(kColorWhite, {0, 0, 2, 2}, 0);
       },
       {"Reset", "MoveTo 0,0", "LineTo 2,0", "LineTo 2,2", "LineTo 0,2", "Close", "Fill 255,255,255,255 w1"}},
      {"radius that is not a number",
       [](IGraphics& g) {
         g.PaintRoundRect(kColorWhite, {0, 0, 2, 2}, std::numeric_limits<float>::quiet_NaN());
       },
       {"Reset", "MoveTo 0,0", "LineTo 2,0", "LineTo 2,2", "LineTo 0,2", "Close", "Fill 255,255,255,255 w1"}},
      {"circle",
       [](IGraphics& g) { g.PaintCircle(kColorGreen, 5, 6, 7); },
       {"Reset", "Arc 5,6 r7 0..360", "Fill 255,0,255,0 w1"}},
      {"arc",
       [](IGraphics& g) { g.StrokeArc(kColorGreen, 5, 6, 7, 350, 10); },
       {"Reset", "Arc 5,6 r7 350..10", "Stroke 255,0,255,0 t1 m10 w1"}},
      {"pie",
       [](IGraphics& g) { g.PaintArc(kColorGreen, 5, 6, 7, 0, 90); },
       {"Reset", "MoveTo 5,6", "Arc 5,6 r7 0..90", "Close", "Fill 255,0,255,0 w1"}},
      {"ellipse",
       [](IGraphics& g) {
         // The ellipse is built from four cubic segments, starting and ending at the right middle
         // point 20,5.
         g.PaintEllipse(kColorBlack, {0, 0, 20, 10});
       },
       {"Reset", "MoveTo 20,5", "CubicTo 10,10", "CubicTo 0,5", "CubicTo 10,0", "CubicTo 20,5", "Close",
        "Fill 255,0,0,0 w1"}},
      {"triangle",
       [](IGraphics& g) { g.StrokeTriangle(kColorBlack, 0, 0, 4, 0, 0, 3); },
       {"Reset", "MoveTo 0,0", "LineTo 4,0", "LineTo 0,3", "Close", "Stroke 255,0,0,0 t1 m10 w1"}},
      {"point",
       [](IGraphics& g) { g.PlotPoint(kColorBlack, 3, 4); },
       {"Reset", "MoveTo 3,4", "LineTo 4,4", "LineTo 4,5", "LineTo 3,5", "Close", "Fill 255,0,0,0 w1"}},
      {"grid",
       [](IGraphics& g) {
         // Spacings of 5 and 3 draw only the interior lines at x = 5 and y = 3, not the outer
         // edges.
         g.StrokeGrid(kColorBlack, {0, 0, 10, 6}, 5, 3);
       },
       {"Reset", "MoveTo 5,0", "LineTo 5,6", "MoveTo 0,3", "LineTo 10,3", "Stroke 255,0,0,0 t1 m10 w1"}},
      {"data",
       [](IGraphics& g)
       {
         const float ys[] = {0.f, 1.f, 0.5f};
         // Values are spread evenly from left to right, and 0 maps to the bottom while 1 maps to
         // the top. So 0, 1 and 0.5 become (0,4), (5,0) and (10,2).
         g.StrokeData(kColorBlack, {0, 0, 10, 4}, ys, 3);
       },
       {"Reset", "MoveTo 0,4", "LineTo 5,0", "LineTo 10,2", "Stroke 255,0,0,0 t1 m10 w1"}},
      {"polygon of no points",
       [](IGraphics& g) { g.PaintConvexPolygon(kColorBlack, nullptr, nullptr, 0); },
       {"Reset", "Fill 255,0,0,0 w1"}},
  };
  for (const auto& c : cases)
  {
    mGraphics.ClearLog();
    c.draw(mGraphics);
    EXPECT_EQ(mGraphics.mLog, c.ops) << c.what;
  }
}

TEST_F(IGraphicsTest, BlitFrameOffsetsTheSourceByWholeFrames)
{
  FakeBitmap vertical(10, 40, 1.f, 1.f);
  FakeBitmap horizontal(40, 10, 1.f, 1.f);
  struct Case
  {
    APIBitmap* bitmap;
    int frames;
    bool sideBySide;
    int frame;
    const char* expected;
  };
  // Frames are numbered from 1 and clamped to the valid range. In a 40-high strip of 4 frames,
  // frame 3 starts at 20, frame 9 at the last frame's 30, and frame 0 at 0. Side by side, frame 2
  // starts 10 across. With 3 frames, frame 2 starts at the integer 40 / 3 = 13.
  const Case cases[] = {
      {&vertical, 4, false, 1, "src 0,0"},  {&vertical, 4, false, 3, "src 0,20"},  {&vertical, 4, false, 9, "src 0,30"},
      {&vertical, 4, false, 0, "src 0,0"},  {&horizontal, 4, true, 2, "src 10,0"}, {&vertical, 1, false, 5, "src 0,0"},
      {&vertical, 3, false, 2, "src 0,13"}, // integer arithmetic: 40 / 3
  };
  for (const auto& c : cases)
  {
    mGraphics.ClearLog();
    mGraphics.BlitFrame(IFramedBitmap(c.bitmap, c.frames, c.sideBySide, "b"), {0, 0, 10, 10}, c.frame);
    ASSERT_EQ(mGraphics.mLog.size(), 1u);
    EXPECT_NE(mGraphics.mLog[0].find(c.expected), std::string::npos) << mGraphics.mLog[0];
  }
  mGraphics.ClearLog();
  // A default framed bitmap draws nothing.
  mGraphics.BlitFrame(IFramedBitmap(), {0, 0, 10, 10}, 1);
  EXPECT_TRUE(mGraphics.mLog.empty());
}

TEST_F(IGraphicsTest, TextOfNoCharactersIsNeitherMeasuredNorDrawn)
{
  IBounds bounds(0, 0, 50, 20);
  EXPECT_EQ(mGraphics.TextExtent(kDefaultTextStyle, "", bounds), 0.f);
  EXPECT_EQ(mGraphics.TextExtent(kDefaultTextStyle, nullptr, bounds), 0.f);
  // The recording backend measures the four characters as 28.
  EXPECT_EQ(mGraphics.TextExtent(kDefaultTextStyle, "abcd", bounds), 28.f);
  mGraphics.WriteText(kDefaultTextStyle, "", bounds);
  mGraphics.WriteText(kDefaultTextStyle, nullptr, bounds);
  EXPECT_TRUE(mGraphics.mLog.empty());
  mGraphics.WriteTextLines(kDefaultTextStyle, "two\nlines", {0, 0, 50, 20});
  // Multi-line text is logged as a single Text entry reading 'Unsupported' over the whole bounds.
  EXPECT_EQ(mGraphics.mLog, (std::vector<std::string>{"Text 'Unsupported' 0,0,50,20"}));
}

TEST_F(IGraphicsTest, HostHighlightColoursLinkedControls)
{
  LoggingControl* linked = Add({0, 0, 10, 10}, "linked", -1, 3);
  LoggingControl* other = Add({0, 0, 10, 10}, "other", -1, 4);
  mGraphics.MarkAllClean();
  // Highlight index 1 gives blue, 2 gives green, 3 and above give yellow, and 0 gives red. Only
  // the control tied to parameter 3 is highlighted and dirtied.
  const std::pair<int, IRgba> cases[] = {
      {1, kColorBlue}, {2, kColorGreen}, {3, kColorYellow}, {9, kColorYellow}, {0, kColorRed}};
  for (const auto& [index, colour] : cases)
  {
    mGraphics.SetParameterHighlight(3, true, index);
    EXPECT_EQ(linked->HighlightColor(), colour) << index;
  }
  EXPECT_TRUE(linked->HostHighlight());
  EXPECT_TRUE(linked->IsDirty());
  EXPECT_FALSE(other->HostHighlight());
  EXPECT_FALSE(other->IsDirty());

  // The highlight dot sits at the hit rectangle's top-right.
  mGraphics.ClearLog();
  linked->PaintHostHighlight(mGraphics);
  // The last index set was 0, so the dot is filled red.
  EXPECT_EQ(mGraphics.mLog, (std::vector<std::string>{"Reset", "Arc 5,5 r2 0..360", "Fill 255,255,0,0 w1"}));
}

TEST_F(IGraphicsTest, UserChangesReachSiblingsButNotCapturedOnes)
{
  LoggingControl* source = Add({0, 0, 10, 10}, "source", -1, 2);
  LoggingControl* sibling = Add({0, 0, 10, 10}, "sibling", -1, 2);
  LoggingControl* captured = Add({0, 0, 10, 10}, "captured", -1, 2);
  IMouseState press;
  press.x = press.y = 5.f;
  // A press at 5,5 captures the topmost of the three overlapping controls, which is the last one
  // added.
  mGraphics.OnPointerDown({press});
  ASSERT_TRUE(mGraphics.ControlIsCaptured(captured)) << "the topmost control takes the press";
  int actions = 0;
  source->SetActionFunction([&](IControl&) { ++actions; });

  // The stored value is clamped to 1. Marking the control dirty with true then copies the value to
  // the sibling sharing parameter 2 and runs the action once. The captured control keeps 0.
  source->StoreValue(1.7);
  source->MarkDirty(true);
  EXPECT_EQ(source->SlotValue(), 1.0) << "user values are clamped";
  EXPECT_EQ(sibling->SlotValue(), 1.0);
  EXPECT_EQ(captured->SlotValue(), 0.0);
  EXPECT_EQ(actions, 1);

  // Once released, the captured control accepts a host value again.
  mGraphics.ReleaseCapturedControls();
  captured->ApplyHostValue(0.25);
  EXPECT_EQ(captured->SlotValue(), 0.25);
}

} // namespace
} // namespace orvane::test
