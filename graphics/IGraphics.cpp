/*
 * Runs an editor's graphics context. It owns the listed controls, a tag map into them and three
 * extra kinds (performance display, corner resizer, further controls), and it retains two caches
 * shared by every context. Each frame is two calls in order: CollectDirtyRegions runs animations
 * and gathers padded rectangles of controls that need a repaint, then PaintRegions clips to those
 * rectangles and paints every control in visiting order. Resizing goes through the delegate for
 * clamping and host sizing, then tells controls and rebuilds the surface. A transform stack, a
 * layer stack and text helpers wrap the backend's drawing calls.
 */
#include "graphics/IGraphics.h"

#include "IPlug/IGEditorDelegate.h"
#include "graphics/GraphicsBridge.h"
#include "graphics/IBitmapControl.h"
#include "graphics/IControl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace igraphics
{

// A function-local static, so a single cache serves every context in the process and is built on
// first use.
SharedCache<APIBitmap>& IGraphics::BitmapCache()
{
  static SharedCache<APIBitmap> sCache;
  return sCache;
}

SharedCache<ISVG>& IGraphics::SVGCache()
{
  static SharedCache<ISVG> sCache;
  return sCache;
}

IGraphics::IGraphics(iplug::IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : mDelegate(&dlg), mWidth(w), mHeight(h), mFPS(fps), mDrawScale(scale)
{
  // The delegate reaches (and destroys) a context only through the bridge; a context made
  // before anything installed it would otherwise be dropped alive.
  InstallGraphicsBridge();
  // Lock order: bitmap cache, then vector cache.
  std::lock_guard bitmapLock(BitmapCache().Mutex());
  std::lock_guard svgLock(SVGCache().Mutex());
  // Each context retains both caches once here and releases them once in its destructor, so the
  // counts pair up.
  BitmapCache().Retain();
  SVGCache().Retain();
}

IGraphics::~IGraphics()
{
  // Controls go first, while both caches are still retained, then layers; the releases come last
  // under the same lock order as the constructor.
  DropAllControls();
  mLayers.clear();
  std::lock_guard bitmapLock(BitmapCache().Mutex());
  std::lock_guard svgLock(SVGCache().Mutex());
  BitmapCache().Release();
  SVGCache().Release();
}

void IGraphics::SetParameterHighlight(int paramIdx, bool isHighlighted, int colorIdx)
{
  VisitControlsOfParam(paramIdx,
                       [&](IControl& c)
                       {
                         // colorIdx 0 to 3 picks the highlight colour; any other value keeps the
                         // control's current colour but still sets the highlight flag.
                         switch (colorIdx)
                         {
                         case 0:
                           c.SetHighlightColor(kColorRed);
                           break;
                         case 1:
                           c.SetHighlightColor(kColorBlue);
                           break;
                         case 2:
                           c.SetHighlightColor(kColorGreen);
                           break;
                         case 3:
                           c.SetHighlightColor(kColorYellow);
                           break;
                         default:
                           break;
                         }
                         c.SetHostHighlight(isHighlighted);
                         // Repaints without running actions or sending values back to the
                         // delegate.
                         c.MarkDirty(false);
                       });
}

void IGraphics::StartFrame()
{
  // Frame timing is only measured while a performance display is set.
  if (!mPerfDisplay)
    return;
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // A zero timestamp, set by SetPerfDisplay, means no previous frame, so the first frame records
  // no interval.
  if (mPrevTimestamp > 0.0)
  {
    mFrameTimes[static_cast<std::size_t>(mFrameTimeIdx)] = static_cast<float>(now - mPrevTimestamp);
    // Ring buffer: after kPerfSamples frames the oldest interval is overwritten.
    mFrameTimeIdx = (mFrameTimeIdx + 1) % kPerfSamples;
  }
  mPrevTimestamp = now;
}

// --- control list --------------------------------------------------------------------------------

IControl* IGraphics::AddBackdrop(const char* fileName)
{
  const IFramedBitmap bitmap = LoadFramedBitmap(fileName, 1, false, 0);
  if (!bitmap.IsValid())
    return nullptr;
  // The backdrop gets no tag or group and no OnAdded call, unlike AddControl.
  auto control = std::make_unique<IBitmapControl>(0.f, 0.f, bitmap, -1, kBlendSrcOver);
  control->SetDelegate(*mDelegate);
  control->SetGraphics(this);
  control->OnPrepare();
  control->OnBoundsChanged();
  control->OnZoomChanged();
  IControl* p = control.get();
  // Inserted at the front, so it is painted under everything and every other control's index grows
  // by one; PaintControl also draws the front control while hidden.
  mControls.insert(mControls.begin(), std::move(control));
  return p;
}

IControl* IGraphics::AddControl(IControl* control, int tag, const char* group)
{
  return AddControl(std::unique_ptr<IControl>(control), tag, group);
}

IControl* IGraphics::AddControl(std::unique_ptr<IControl> control, int tag, const char* group)
{
  if (!control)
    return nullptr;
  // Any tag below 0 means untagged. A duplicate tag rejects the control, which is destroyed with
  // its unique_ptr on return; through the raw-pointer overload the caller's object is deleted as
  // well.
  if (tag > -1 && !mCtrlTags.emplace(tag, control.get()).second)
    return nullptr;
  control->SetDelegate(*mDelegate);
  control->SetGraphics(this);
  control->OnPrepare();
  control->OnBoundsChanged();
  control->OnZoomChanged();
  control->SetGroup(group);
  IControl* p = control.get();
  mControls.push_back(std::move(control));
  // OnAdded runs only after the control is in the list, so it can already be found by index.
  p->OnAdded();
  return p;
}

IControl* IGraphics::FindControlByTag(int tag) const
{
  const auto it = mCtrlTags.find(tag);
  return it == mCtrlTags.end() ? nullptr : it->second;
}

IControl* IGraphics::ControlAt(int idx) const
{
  // An out-of-range index gives null.
  return idx >= 0 && idx < NControls() ? mControls[static_cast<std::size_t>(idx)].get() : nullptr;
}

int IGraphics::ControlIndex(const IControl* control) const
{
  for (int i = 0; i < NControls(); ++i)
    if (mControls[static_cast<std::size_t>(i)].get() == control)
      return i;
  return -1;
}

void IGraphics::VisitAllControls(const IControlFunction& f)
{
  // Visiting order is also painting order: listed controls, then the performance display, the
  // corner resizer and further controls, so the extras draw on top.
  VisitListedControls(f);
  for (IControl* c : {mPerfDisplay.get(), mCornerResizer.get()})
    if (c)
      f(*c);
  for (auto& c : mFurtherControls)
    f(*c);
}

void IGraphics::VisitListedControls(const IControlFunction& f)
{
  for (auto& c : mControls)
    f(*c);
}

void IGraphics::VisitControlsOfParam(int paramIdx, const IControlFunction& f)
{
  // Only listed controls are searched; a negative index visits nothing.
  if (paramIdx < 0)
    return;
  for (auto& c : mControls)
    if (c->LinkedToParam(paramIdx))
      f(*c);
}

void IGraphics::MarkAllDirty()
{
  VisitAllControls([](IControl& c) { c.MarkDirty(false, -1); });
}

void IGraphics::MarkAllClean()
{
  VisitAllControls([](IControl& c) { c.MarkClean(); });
}

void IGraphics::DropAllControls()
{
  // Captures and every pointer into the controls are cleared before any control is destroyed, so
  // none dangles.
  ReleaseCapturedControls();
  mMouseOver = nullptr;
  mMouseOverIdx = -1;
  mInTextEntry = nullptr;
  mInPopupMenu = nullptr;
  mCornerResizer.reset();
  mPerfDisplay.reset();
  mFurtherControls.clear();
  mCtrlTags.clear();
  // Popping from the back destroys controls in reverse order of addition.
  while (!mControls.empty())
    mControls.pop_back();
}

bool IGraphics::RemoveControl(IControl* control)
{
  const int idx = ControlIndex(control);
  if (idx < 0)
    return false;
  ForgetControl(control);
  // Every tag mapped to this control is removed, not just the first.
  for (auto it = mCtrlTags.begin(); it != mCtrlTags.end();)
    it = it->second == control ? mCtrlTags.erase(it) : std::next(it);
  // Controls after it move down one index.
  mControls.erase(mControls.begin() + idx);
  return true;
}

void IGraphics::SyncSiblingControls(IControl& source, int valueSlot)
{
  const int paramIdx = source.ParamOfSlot(valueSlot);
  // A slot without a parameter has no siblings to update.
  if (paramIdx < 0)
    return;
  const double value = source.SlotValue(valueSlot);
  VisitControlsOfParam(paramIdx,
                       [&](IControl& c)
                       {
                         // The source already holds the value; skipping it avoids storing it
                         // twice.
                         if (&c == &source)
                           return;
                         for (int slot = 0; slot < c.SlotCount(); ++slot)
                           if (c.ParamOfSlot(slot) == paramIdx)
                             c.ApplyHostValue(value, slot);
                       });
}

void IGraphics::SetTooltipsOn(bool enable)
{
  mEnableTooltips = enable;
  // Tooltips need hover tracking, so enabling forces it on; disabling leaves it as it was.
  if (enable)
    mEnableMouseOver = true;
}

void IGraphics::SetCornerResizer(std::unique_ptr<IControl> control)
{
  // The previous resizer is destroyed; none of the attachment hooks run, unlike AddControl.
  mCornerResizer = std::move(control);
  if (mCornerResizer)
  {
    mCornerResizer->SetDelegate(*mDelegate);
    mCornerResizer->SetGraphics(this);
  }
}

void IGraphics::SetPerfDisplay(std::unique_ptr<IControl> control)
{
  mPerfDisplay = std::move(control);
  if (mPerfDisplay)
  {
    mPerfDisplay->SetDelegate(*mDelegate);
    mPerfDisplay->SetGraphics(this);
  }
  // Restarts timing so the first interval does not span the time before the display existed.
  mPrevTimestamp = 0.0;
}

void IGraphics::AddFurtherControl(std::unique_ptr<IControl> control)
{
  if (!control)
    return;
  control->SetDelegate(*mDelegate);
  control->SetGraphics(this);
  mFurtherControls.push_back(std::move(control));
}

// --- sizing --------------------------------------------------------------------------------------

void IGraphics::StoreMonitorScale(float scale)
{
  // Rejects zero, negative, NaN (the comparison fails) and infinite scales.
  if (!(scale > 0.f) || !std::isfinite(scale))
    return;
  mScreenScale = scale;
  // Physical size is truncated: a scale of 1.5 and a window width of 301 give 451.
  const int pw = static_cast<int>(mScreenScale * static_cast<float>(WindowWidth()));
  const int ph = static_cast<int>(mScreenScale * static_cast<float>(WindowHeight()));
  ResizeHostWindow(mDelegate->ResizeFromEditor(pw, ph, true));
  VisitAllControls([](IControl& c) { c.OnZoomChanged(); });
  MarkAllDirty();
  RebuildSurface();
}

void IGraphics::ResizeEditor(int w, int h, float scale, bool needsPlatformResize)
{
  // The delegate may change w and h first; a non-finite scale keeps the current one, then the
  // scale is held in [mMinScale, mMaxScale].
  mDelegate->ClampEditorSize(w, h);
  if (!std::isfinite(scale))
    scale = mDrawScale;
  scale = std::clamp(scale, mMinScale, mMaxScale);
  // An unchanged size and scale return before any control is told.
  if (w == mWidth && h == mHeight && scale == mDrawScale)
    return;
  // During a drag resize captures stay, so the drag can go on.
  if (!mResizingInProgress)
    ReleaseCapturedControls();

  mWidth = w;
  mHeight = h;
  mDrawScale = scale;
  if (mCornerResizer)
    mCornerResizer->OnZoomChanged();

  const int pw = static_cast<int>(mScreenScale * static_cast<float>(WindowWidth()));
  const int ph = static_cast<int>(mScreenScale * static_cast<float>(WindowHeight()));
  ResizeHostWindow(mDelegate->ResizeFromEditor(pw, ph, needsPlatformResize));

  // All bounds are updated in one pass before any control is marked in the next.
  VisitAllControls([](IControl& c) { c.OnBoundsChanged(); });
  VisitAllControls([](IControl& c) { c.MarkDirty(false, -1); });
  RebuildSurface();
  if (mLayoutOnResize)
    mDelegate->ArrangeEditor(this);
}

void IGraphics::FinishDragResize()
{
  mResizingInProgress = false;
  // In scale mode, zoom notifications wait until the drag ends; otherwise only the resizer
  // repaints.
  if (mResizerMode == kResizeScale)
  {
    VisitAllControls([](IControl& c) { c.OnZoomChanged(); });
    MarkAllDirty();
  }
  else if (mCornerResizer)
  {
    mCornerResizer->MarkDirty(false);
  }
}

// --- drawing cycle -------------------------------------------------------------------------------

bool IGraphics::CollectDirtyRegions(IBoundsList& rects)
{
  // The tick runs before animations, and animations before the dirty scan, so changes they make
  // show in this frame.
  if (mDisplayTickFunc)
    mDisplayTickFunc();

  VisitAllControls(
      [](IControl& c)
      {
        if (const auto& animate = c.GetAnimationFunction())
        {
          // The copy keeps the callable alive while it calls OnAnimationDone or SetAnimation on
          // its own control.
          const auto f = animate; // the function may replace or drop itself
          f(c);
        }
      });

  bool dirty = false;
  VisitAllControls(
      [&](IControl& c)
      {
        if (!c.NeedsRepaint())
          return;
        IBounds r = c.GetRECT().GetPadded(kPaintPadding);
        // A child's region is passed through Clank with its parent's padded rectangle.
        if (const IControl* parent = c.GetParent())
          r.Clank(parent->GetRECT().GetPadded(kPaintPadding));
        rects.Add(r);
        dirty = true;
      });
  return dirty;
}

void IGraphics::PaintRegions(const IBoundsList& rects)
{
  if (rects.Empty())
    return;
  const float scale = PixelScale();
  StartFrame();

  if (mStrict)
  {
    // Strict mode paints once over the union of all regions; otherwise every control is visited
    // once per aligned, optimised region.
    const IBounds r = rects.Bounds().GetPixelAligned(scale);
    VisitAllControls([&](IControl& c) { PaintControl(c, r, scale); });
  }
  else
  {
    IBoundsList regions = rects;
    regions.PixelAlign(scale);
    regions.Optimize();
    for (const IBounds& r : regions)
      VisitAllControls([&](IControl& c) { PaintControl(c, r, scale); });
  }
  FinishFrame();
}

void IGraphics::PaintControl(IControl& control, const IBounds& bounds, float scale)
{
  // A hidden control is skipped unless it is the front of the list, the backdrop's slot.
  if (control.IsHidden() && (mControls.empty() || mControls.front().get() != &control))
    return;
  const IBounds controlBounds = control.GetRECT().GetPadded(kPaintPadding).GetPixelAligned(scale);
  IBounds clip = bounds.Intersect(controlBounds);
  // Controls outside the region paint nothing.
  if (clip.W() <= 0.f || clip.H() <= 0.f)
    return;

  // Walks every ancestor; once the clip leaves one of them the control is not painted.
  for (const IControl* parent = control.GetParent(); parent; parent = parent->GetParent())
  {
    const IBounds parentBounds = parent->GetRECT().GetPadded(kPaintPadding).GetPixelAligned(scale);
    if (!clip.Intersects(parentBounds))
      return;
    clip.Clank(parentBounds);
  }

  // Clearing the stack gives every control an identity transform regardless of what the previous
  // one left.
  ShapeTransformReset(true);
  ShapeReset();
  ClipTo(clip);
  // Recorded so EndLayer can restore this clip after the outermost layer ends.
  mClipRect = clip;
  control.Paint(*this);
  // The highlight dot paints after Paint, inside the same clip.
  control.PaintHostHighlight(*this);
  FinishRegion(clip);
}

// --- path transform --------------------------------------------------------------------------------

void IGraphics::ShapeTransformSave()
{
  mTransformStack.push_back(mTransform);
}

void IGraphics::ShapeTransformRestore()
{
  // Restoring with an empty stack leaves the current transform in place.
  if (mTransformStack.empty())
    return;
  mTransform = mTransformStack.back();
  mTransformStack.pop_back();
  ShapeSetTransform(mTransform);
}

void IGraphics::ShapeTransformReset(bool clearStack)
{
  if (clearStack)
    mTransformStack.clear();
  mTransform = IMatrix();
  ShapeSetTransform(mTransform);
}

void IGraphics::ShapeTransformTranslate(float x, float y)
{
  ShapeTransform(IMatrix::Translation(x, y));
}

void IGraphics::ShapeTransformScale(float sx, float sy)
{
  ShapeTransform(IMatrix::Scaling(sx, sy));
}

void IGraphics::ShapeTransformRotate(float degrees)
{
  ShapeTransform(IMatrix::Rotation(degrees));
}

void IGraphics::ShapeTransform(const IMatrix& m)
{
  // Each call composes onto the current transform and hands the result to the backend.
  mTransform = mTransform.Multiplied(m);
  ShapeSetTransform(mTransform);
}

// --- layers ------------------------------------------------------------------------------------------

bool IGraphics::StartLayer(const IBounds& r, bool cacheable)
{
  const float scale = PixelScale();
  // Pixel sizes round up: 100.2 units wide at scale 2 gives 201 pixels.
  const int w = static_cast<int>(std::ceil(r.W() * scale));
  const int h = static_cast<int>(std::ceil(r.H() * scale));
  // On failure nothing is pushed, so a following EndLayer would pop an outer layer or return null.
  if (w <= 0 || h <= 0)
    return false;
  auto bitmap = CreateAPIBitmap(w, h, mScreenScale, mDrawScale, cacheable);
  if (!bitmap)
    return false;
  mLayers.push_back(std::make_unique<ILayer>(std::move(bitmap), r, cacheable));
  UpdateLayer();
  ClipTo(r);
  ShapeSetTransform(mTransform);
  return true;
}

ILayerPtr IGraphics::EndLayer()
{
  if (mLayers.empty())
    return nullptr;
  ILayerPtr layer = std::move(mLayers.back());
  mLayers.pop_back();
  UpdateLayer();
  // The clip goes back to the next layer's bounds, else the last painted region, else the whole
  // editor.
  if (const ILayer* top = TopLayer())
    ClipTo(top->Bounds());
  else if (!mClipRect.Empty())
    ClipTo(mClipRect);
  else
    ClipTo(GetBounds());
  ShapeSetTransform(mTransform);
  return layer;
}

// --- text ---------------------------------------------------------------------------------------------

float IGraphics::TextExtent(const ITextStyle& text, const char* str, IBounds& bounds)
{
  // Null or empty text measures 0 and leaves bounds untouched.
  if (!str || !*str)
    return 0.f;
  return BackendTextExtent(text, str, bounds);
}

void IGraphics::WriteTextLines(const ITextStyle& text, const char* /*str*/, const IBounds& bounds,
                               const IBlendMode* blend)
{
  BackendWriteText(text, "Unsupported", bounds, blend);
}

void IGraphics::WriteText(const ITextStyle& text, const char* str, const IBounds& bounds, const IBlendMode* blend)
{
  // Null or empty text draws nothing.
  if (!str || !*str)
    return;
  BackendWriteText(text, str, bounds, blend);
}

void IGraphics::AdjustForTextRotation(const ITextStyle& text, IBounds& bounds, float& tx, float& ty) const
{
  tx = bounds.MW();
  ty = bounds.MH();
  // An unrotated style leaves bounds as they are; tx and ty are always the centre.
  if (text.mAngle == 0.f)
    return;
  // The box of the rectangle rotated about its centre.
  const IMatrix m = IMatrix::Translation(tx, ty).Multiplied(IMatrix::Rotation(text.mAngle));
  const double hw = bounds.W() / 2.0;
  const double hh = bounds.H() / 2.0;
  double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
  // The corners, taken relative to the centre, are transformed and their extremes kept: a 20 x 10
  // rectangle at 90 degrees gives a 10 x 20 box.
  for (const auto& [cx, cy] : {std::pair{-hw, -hh}, std::pair{hw, -hh}, std::pair{hw, hh}, std::pair{-hw, hh}})
  {
    double x = cx, y = cy;
    m.TransformPoint(x, y);
    l = std::min(l, x);
    t = std::min(t, y);
    r = std::max(r, x);
    b = std::max(b, y);
  }
  bounds = IBounds(static_cast<float>(l), static_cast<float>(t), static_cast<float>(r), static_cast<float>(b));
}

void IGraphics::BlitFrame(const IFramedBitmap& bitmap, const IBounds& rect, int frame, const IBlendMode* blend)
{
  if (!bitmap.IsValid())
    return;
  int srcX = 0;
  int srcY = 0;
  const int n = bitmap.N();
  if (n >= 2)
  {
    // Frames are numbered from 1 and clamped: 4 stacked frames with H 200 and frame 3 give srcY =
    // 2 * 200 / 4 = 100. A single-frame bitmap ignores frame.
    frame = std::clamp(frame, 1, n);
    if (bitmap.FramesSideBySide())
      srcX = (frame - 1) * bitmap.W() / n;
    else
      srcY = (frame - 1) * bitmap.H() / n;
  }
  BlitImage(bitmap, rect, static_cast<float>(srcX), static_cast<float>(srcY), blend);
}

// --- resources ------------------------------------------------------------------------------------------

const IResourceStore& IGraphics::ResourceStore() const
{
  // Without a store of its own the context uses the default store.
  return mResourceStore ? *mResourceStore : IResourceStore::Default();
}

} // namespace igraphics
