/*
 * Draws for an IGraphics editor through cairo. It owns a pixel buffer and a window context over
 * it, and points mCanvas at either that context or the bitmap context of the top layer. Path
 * operations are stored in a CairoPath with points already mapped through the path transform. They
 * are appended under the clip matrix and then filled or stroked under the final matrix, with
 * unbounded operators confined through DrawConfined. Bitmaps, layer shadows, fast drop shadows and
 * text use the same canvas. Fonts live in one cache shared by all editors and are looked up only
 * while its mutex is held. The drawing calls return early while there is no canvas.
 */
#include "graphics/backend/IGraphicsCairo.h"

#include "graphics/backend/Bitmap.h"
#include "graphics/backend/CairoBlur.h"
#include "graphics/backend/CairoImageDecoder.h"
#include "graphics/backend/CairoPattern.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

namespace igraphics
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

cairo_matrix_t ToCairo(const IMatrix& m)
{
  return cairo_matrix_t{m.mXX, m.mYX, m.mXY, m.mYY, m.mTX, m.mTY};
}

bool Usable(const IMatrix& m)
{
  // Besides a zero determinant, NaN or infinite entries and an overflowing determinant are refused
  // too.
  return std::isfinite(m.mXX) && std::isfinite(m.mYX) && std::isfinite(m.mXY) && std::isfinite(m.mYY) &&
         std::isfinite(m.mTX) && std::isfinite(m.mTY) && m.Determinant() != 0.0 && std::isfinite(m.Determinant());
}

Bitmap* AsCairoBitmap(APIBitmap* bitmap)
{
  // A bitmap from another backend casts to null, and callers then draw nothing.
  return dynamic_cast<Bitmap*>(bitmap);
}

void SetSourceColour(cairo_t* cr, const IRgba& c)
{
  auto ch = [](int v) { return std::clamp(v, 0, 255) / 255.0; };
  cairo_set_source_rgba(cr, ch(c.R), ch(c.G), ch(c.B), ch(c.A));
}

std::vector<uint8_t> ReadFile(const char* path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return {};
  // An unreadable path gives an empty vector, which LoadAPIBitmap's size check turns into null.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

CairoTextLayout PlaceText(const ITextStyle& style, double width, double ascent, double descent, const IBounds& bounds)
{
  CairoTextLayout layout;
  layout.width = width;
  layout.ascent = ascent;
  layout.descent = descent;
  // With L 0, R 100 and width 30, centring gives x 35 and far alignment gives x 70.
  switch (style.mAlign)
  {
  case kAlignCenter:
    layout.x = (bounds.L + bounds.R) / 2.0 - width / 2.0;
    break;
  case kAlignFar:
    layout.x = bounds.R - width;
    break;
  default:
    layout.x = bounds.L;
    break;
  }
  // y is the baseline, and ascent arrives negative (LayoutText passes -fe.ascent). With T 0, B 40,
  // ascent -12, descent 4 and size 16: top gives 12, bottom gives 36, middle gives 20 - 4 + 8 =
  // 24.
  switch (style.mVAlign)
  {
  case kVAlignMiddle:
    layout.y = (bounds.T + bounds.B) / 2.0 - descent + style.mSize / 2.0;
    break;
  case kVAlignBottom:
    layout.y = bounds.B - descent;
    break;
  default:
    layout.y = bounds.T - ascent;
    break;
  }
  // The box starts at y + ascent, the top of the ascent, and is mSize tall rather than ascent plus
  // descent.
  layout.bounds = IBounds(float(layout.x), float(layout.y + ascent), float(layout.x + width),
                          float(layout.y + ascent + style.mSize));
  return layout;
}

SharedCache<CairoFont>& IGraphicsCairo::FontCache()
{
  // One cache for the process, shared by every editor. The constructor retains it and the
  // destructor releases it, once each.
  static SharedCache<CairoFont> cache;
  return cache;
}

IGraphicsCairo::IGraphicsCairo(iplug::IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphics(dlg, w, h, fps, scale)
{
  FontCache().Retain();
}

IGraphicsCairo::~IGraphicsCairo()
{
  // Layers still open draw into canvases of their own bitmaps; only the window's is ours.
  mCanvas = nullptr;
  if (mWindowContext)
    cairo_destroy(mWindowContext);
  mWindowContext = nullptr;
  FontCache().Release();
}

// --- surface --------------------------------------------------------------------------------------

void IGraphicsCairo::RebuildSurface()
{
  // The size rounds up: 300 units at scale 1.5 gives 450, and 301 gives 452 (451.5 rounded up).
  const int w = int(std::ceil(float(WindowWidth()) * ScreenScale()));
  const int h = int(std::ceil(float(WindowHeight()) * ScreenScale()));
  // Clearing mCanvas first keeps it from pointing at a destroyed context; a layer's context is
  // left in place.
  if (mCanvas == mWindowContext)
    mCanvas = nullptr;
  if (mWindowContext)
    cairo_destroy(mWindowContext);
  mWindowContext = nullptr;
  // On failure mWindowContext stays null, and the canvas stays null unless a layer bitmap supplies
  // one.
  if (mBuffer.Resize(w, h))
  {
    mWindowContext = cairo_create(mBuffer.Surface());
    // The state ClipTo returns to.
    cairo_save(mWindowContext);
  }
  // Picks the canvas again and installs the transform on it.
  UpdateLayer();
}

void IGraphicsCairo::FinishFrame()
{
  // Finishes cairo's pending writes so the window reads complete pixels.
  if (mBuffer.Surface())
    cairo_surface_flush(mBuffer.Surface());
}

void IGraphicsCairo::UpdateLayer()
{
  const ILayer* top = TopLayer();
  Bitmap* layerBitmap = top ? AsCairoBitmap(top->GetAPIBitmap()) : nullptr;
  // With no top layer, or one whose bitmap is not a cairo Bitmap, drawing goes to the window.
  mCanvas = layerBitmap ? layerBitmap->Context() : mWindowContext;
  // The clip matrix depends on which layer is on top, and the chosen context has its own matrix,
  // so both are set again.
  ShapeSetTransform(mPathTransform);
}

void IGraphicsCairo::CanvasSize(int& w, int& h) const
{
  w = h = 0;
  if (!mCanvas)
    return;
  cairo_surface_t* target = cairo_get_target(mCanvas);
  // Only image surfaces report a size; any other target reads as 0 by 0.
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE)
  {
    w = cairo_image_surface_get_width(target);
    h = cairo_image_surface_get_height(target);
  }
}

// --- transforms and clipping ----------------------------------------------------------------------

void IGraphicsCairo::InstallMatrix(const IMatrix& m)
{
  if (!mCanvas)
    return;
  // cairo refuses (and stops drawing for good) on a matrix that cannot be inverted.
  const cairo_matrix_t cm = ToCairo(Usable(m) ? m : (Usable(mClipMatrix) ? mClipMatrix : IMatrix()));
  cairo_set_matrix(mCanvas, &cm);
}

void IGraphicsCairo::ShapeSetTransform(const IMatrix& t)
{
  if (!mCanvas)
    return;
  mPathTransform = t;
  const float s = PixelScale();
  float ox = 0.f, oy = 0.f;
  if (const ILayer* top = TopLayer())
  {
    ox = top->Bounds().L;
    oy = top->Bounds().T;
  }
  // Combines the pixel scale with a shift by the top layer's top-left corner, so drawing into a
  // layer bitmap is placed relative to where that bitmap starts.
  mClipMatrix = IMatrix::Scaling(s, s).Multiplied(IMatrix::Translation(-ox, -oy));
  // The final matrix applies the path transform on top of the clip matrix, and the stored path
  // points already carry that transform.
  mFinalMatrix = mClipMatrix.Multiplied(t);
  InstallMatrix(mFinalMatrix);
}

void IGraphicsCairo::ClipTo(const IBounds& r)
{
  if (!mCanvas)
    return;
  // Restore then save returns to the last saved state, which for the window context is the one
  // saved in RebuildSurface. This drops the previous clip and keeps a saved state for the next
  // call.
  cairo_restore(mCanvas);
  cairo_save(mCanvas);
  InstallMatrix(mClipMatrix);
  // The rectangle is given in editor units under the clip matrix, unaffected by the path
  // transform. It is clipped without anti-aliasing so its edges fall on whole pixels rather than
  // fading.
  cairo_set_antialias(mCanvas, CAIRO_ANTIALIAS_NONE);
  cairo_new_path(mCanvas);
  cairo_rectangle(mCanvas, r.L, r.T, r.W(), r.H());
  cairo_clip(mCanvas);
  cairo_set_antialias(mCanvas, CAIRO_ANTIALIAS_DEFAULT);
  InstallMatrix(mFinalMatrix);
}

// --- paths ------------------------------------------------------------------------------------------

void IGraphicsCairo::ShapeArc(float cx, float cy, float r, float a1, float a2, EWinding winding)
{
  // Arc points are transformed as they are added, like every other path operation.
  mPath.Arc(mPathTransform, cx, cy, r, a1, a2, winding == kWindingCCW);
}

void IGraphicsCairo::SetSourceFromPattern(const IFillPattern& pattern, const IBlendMode* blend)
{
  double extents[4];
  // The clip extents in user space, under the matrix the caller installed, set how far a sweep
  // gradient's mesh must reach.
  cairo_clip_extents(mCanvas, &extents[0], &extents[1], &extents[2], &extents[3]);
  cairo_pattern_t* source = CreateCairoPattern(pattern, BlendWeight(blend), extents);
  cairo_set_source(mCanvas, source);
  // cairo_set_source takes its own reference, so this one can be dropped at once.
  cairo_pattern_destroy(source);
}

namespace
{

// Draws with cr's operator and source where draw() puts ink, in proportion to its coverage.
// IN, OUT, DEST_IN and DEST_ATOP would change everything under the clip in cairo; for them the
// result of the operator over the whole clip is put through the coverage of draw() as a mask.
template <class Draw> void DrawConfined(cairo_t* cr, Draw draw)
{
  const cairo_operator_t op = cairo_get_operator(cr);
  if (!OperatorIsUnbounded(op))
  {
    draw();
    return;
  }
  cairo_pattern_t* source = cairo_get_source(cr);
  // A reference of its own, released at the end, keeps the caller's source for the second group.
  cairo_pattern_reference(source);
  // The first group holds alpha only and is painted opaque with OVER, so it records how much of
  // each pixel draw() covers.
  cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  draw();
  cairo_pattern_t* coverage = cairo_pop_group(cr);

  // The second group starts as a pixel-for-pixel copy of the target, made under identity. The
  // original operator and source are then painted over the whole clip, giving what the operator
  // alone would leave.
  cairo_push_group(cr);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, cairo_get_target(cr), 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_set_operator(cr, op);
  cairo_set_source(cr, source);
  cairo_paint(cr);
  cairo_pattern_t* result = cairo_pop_group(cr);

  cairo_save(cr);
  cairo_set_source(cr, result);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // SOURCE through the coverage mask: full coverage takes the operator's result, no coverage keeps
  // the canvas, and partial coverage blends the two in proportion.
  cairo_mask(cr, coverage);
  cairo_restore(cr);
  // Leaves no path behind for the next shape.
  cairo_new_path(cr);
  cairo_pattern_destroy(result);
  cairo_pattern_destroy(coverage);
  cairo_pattern_destroy(source);
}

} // namespace

void IGraphicsCairo::DrawPath(bool stroke)
{
  cairo_t* cr = mCanvas;
  // The stored points are already in path-transform space: only the clip matrix takes them
  // to pixels. The final matrix is in force while drawing, so the pen and the pattern follow
  // the path transform as well (or, when it cannot be inverted, are drawn untransformed).
  InstallMatrix(mClipMatrix);
  mPath.Append(cr);
  InstallMatrix(mFinalMatrix);
  // The fill or stroke consumes cairo's copy of the path; CairoPath keeps its points until Reset.
  DrawConfined(cr, [cr, stroke] { stroke ? cairo_stroke(cr) : cairo_fill(cr); });
}

void IGraphicsCairo::ShapeFill(const IFillPattern& pattern, const IFillStyle& options, const IBlendMode* blend)
{
  if (mCanvas)
  {
    // Operator, fill rule and source are set between save and restore so none of them carries into
    // later drawing.
    cairo_save(mCanvas);
    cairo_set_operator(mCanvas, CairoOperator(blend));
    cairo_set_fill_rule(mCanvas,
                        options.mFillRule == kFillEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // Installed before the source so the clip extents and the pattern are read in path-transform
    // space.
    InstallMatrix(mFinalMatrix);
    SetSourceFromPattern(pattern, blend);
    DrawPath(false);
    cairo_restore(mCanvas);
  }
  // mPreserve keeps the path for a following fill or stroke. Otherwise the path is dropped, even
  // with no canvas.
  if (!options.mPreserve)
    mPath.Reset();
}

void IGraphicsCairo::ShapeStroke(const IFillPattern& pattern, float thickness, const IStrokeStyle& options,
                                 const IBlendMode* blend)
{
  if (mCanvas)
  {
    cairo_t* cr = mCanvas;
    cairo_save(cr);
    cairo_set_operator(cr, CairoOperator(blend));
    static constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    // Clamping makes an out-of-range cap or join pick an end of the table instead of reading past
    // it.
    cairo_set_line_cap(cr, kCaps[std::clamp(options.mCap, 0, 2)]);
    cairo_set_line_join(cr, kJoins[std::clamp(options.mJoin, 0, 2)]);
    // A negative thickness becomes 0, and so does a NaN or infinite one.
    cairo_set_line_width(cr, std::isfinite(thickness) ? std::max(thickness, 0.f) : 0.0);
    cairo_set_miter_limit(cr, std::isfinite(options.mMiterLimit) ? options.mMiterLimit : 10.0);

    // An odd count is doubled by repeating the values (3 values give 6 intervals). A
    // pattern cairo would refuse (a negative or non-finite value, or all zero) strokes solid.
    const int count = std::clamp(options.mDashCount, 0, IStrokeStyle::kMaxDashes);
    if (count > 0)
    {
      double dashes[2 * IStrokeStyle::kMaxDashes];
      const int n = count % 2 ? 2 * count : count;
      bool valid = std::isfinite(options.mDashOffset);
      bool anyPositive = false;
      for (int i = 0; i < n; ++i)
      {
        // i % count walks the values a second time, so 4, 2, 1 becomes 4, 2, 1, 4, 2, 1 and on and
        // off swap on the second pass.
        dashes[i] = options.mDash[size_t(i % count)];
        valid = valid && std::isfinite(dashes[i]) && dashes[i] >= 0.0;
        anyPositive = anyPositive || dashes[i] > 0.0;
      }
      if (valid && anyPositive)
      {
        InstallMatrix(mFinalMatrix);
        cairo_set_dash(cr, dashes, n, options.mDashOffset);
      }
    }
    InstallMatrix(mFinalMatrix);
    SetSourceFromPattern(pattern, blend);
    DrawPath(true);
    cairo_restore(cr);
  }
  if (!options.mPreserve)
    mPath.Reset();
}

// --- bitmaps -----------------------------------------------------------------------------------------

void IGraphicsCairo::BlitImage(const IFramedBitmap& bitmap, const IBounds& dest, float srcX, float srcY,
                               const IBlendMode* blend)
{
  Bitmap* b = AsCairoBitmap(bitmap.GetAPIBitmap());
  if (!b || !b->Surface() || !mCanvas)
    return;
  // s is bitmap pixels per editor unit: scale 2 with draw scale 1 gives 2.
  const double s = double(b->Scale()) * double(b->DrawScale());
  if (!(s > 0.0) || !std::isfinite(s))
    return;
  cairo_t* cr = mCanvas;
  cairo_save(cr);
  // The destination clip is drawn without anti-aliasing so its edges fall on whole pixels.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr);
  cairo_rectangle(cr, dest.L, dest.T, dest.W(), dest.H());
  cairo_clip(cr);
  // cairo applies these to a point last first, so image pixel (px, py) lands at (px/s - srcX +
  // dest.L, py/s - srcY + dest.T). With s 2 and srcX 10, pixel 20 lands at dest.L.
  cairo_translate(cr, dest.L, dest.T);
  cairo_scale(cr, 1.0 / s, 1.0 / s);
  cairo_translate(cr, -srcX * s, -srcY * s);
  // The image's own rectangle as well: a paint is unbounded, and the kinds that change the
  // destination where the source is empty (source-in, source-out, destination-in and -atop)
  // would otherwise clear what lies beyond the image.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0.0, 0.0, b->Width(), b->Height());
  cairo_clip(cr);
  cairo_set_source_surface(cr, b->Surface(), 0.0, 0.0);
  // Nearest sampling keeps pixels sharp when they are scaled.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, CairoOperator(blend));
  cairo_paint_with_alpha(cr, BlendAlpha(blend));
  cairo_restore(cr);
}

bool IGraphicsCairo::ExtensionSupported(const char* ext)
{
  // A null extension gives false.
  return ext && IsSupportedImageExtension(ext);
}

std::unique_ptr<APIBitmap> IGraphicsCairo::LoadAPIBitmap(const char* /*name*/, const void* data, int dataSize,
                                                         int scale)
{
  if (!data || dataSize <= 0)
    return nullptr;
  cairo_surface_t* image = DecodeImage(static_cast<const uint8_t*>(data), size_t(dataSize));
  if (!image)
    return nullptr;
  return std::make_unique<Bitmap>(image, float(scale), 1.f, false);
}

std::unique_ptr<APIBitmap> IGraphicsCairo::LoadAPIBitmap(const char* fileNameOrResource, int scale,
                                                         EResourceLocation location, const char* ext)
{
  if (!fileNameOrResource)
    return nullptr;
  if (location == kAbsolutePath)
  {
    // An unreadable file arrives as zero bytes and gives null.
    const std::vector<uint8_t> bytes = ReadFile(fileNameOrResource);
    return LoadAPIBitmap(fileNameOrResource, bytes.data(), int(std::min<size_t>(bytes.size(), INT32_MAX)), scale);
  }
  if (location == kStoredResource)
  {
    std::string type = ext ? ext : "";
    // A leading dot is dropped, so ".png" and "png" look up the same resource type.
    if (!type.empty() && type[0] == '.')
      type.erase(0, 1);
    const auto bytes = ResourceStore().ReadModuleResource(fileNameOrResource, type);
    return LoadAPIBitmap(fileNameOrResource, bytes.data(), int(std::min<size_t>(bytes.size(), INT32_MAX)), scale);
  }
  return nullptr;
}

std::unique_ptr<APIBitmap> IGraphicsCairo::CreateAPIBitmap(int width, int height, float scale, double drawScale,
                                                           bool /*cacheable*/)
{
  // cairo's image surfaces top out at 32767 pixels a side, so larger sizes are refused before
  // asking.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
    return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // cairo returns an error surface rather than null, so the status is checked and that surface
  // destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return std::make_unique<Bitmap>(surface, scale, float(drawScale), true);
}

IRgba IGraphicsCairo::ReadPixel(int x, int y)
{
  if (!mCanvas)
    return kColorTransparent;
  cairo_surface_t* target = cairo_get_target(mCanvas);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
    return kColorTransparent;
  // Flushing makes cairo's pending drawing visible in the raw memory read below.
  cairo_surface_flush(target);
  const int w = cairo_image_surface_get_width(target);
  const int h = cairo_image_surface_get_height(target);
  if (x < 0 || y < 0 || x >= w || y >= h)
    return kColorTransparent;
  // Rows step by cairo's stride, not by width x 4.
  const uint8_t* p =
      cairo_image_surface_get_data(target) + size_t(y) * size_t(cairo_image_surface_get_stride(target)) + size_t(x) * 4;
  const int a = p[3];
  if (a == 0)
    return kColorTransparent;
  // Premultiplied to straight, rounding to nearest.
  auto straight = [a](int v) { return std::min(255, (v * 255 + a / 2) / a); };
  // On a little-endian machine an ARGB32 pixel's bytes are B, G, R, A, so p[2] is red and p[0]
  // blue.
  return IRgba(a, straight(p[2]), straight(p[1]), straight(p[0]));
}

// --- layers and shadows ----------------------------------------------------------------------------------

void IGraphicsCairo::GetLayerBitmapData(const ILayer& layer, std::vector<std::uint8_t>& data)
{
  data.clear();
  Bitmap* b = AsCairoBitmap(layer.GetAPIBitmap());
  if (!b || !b->Surface())
    return;
  cairo_surface_flush(b->Surface());
  const int w = b->Width(), h = b->Height();
  // Rows are padded to a multiple of 8 pixels: width 13 gives 16 pixels, or 64 bytes. The padding
  // stays zero, and the two shadow functions use the same row size.
  const size_t rowBytes = size_t((w + 7) / 8 * 8) * 4;
  const int stride = cairo_image_surface_get_stride(b->Surface());
  const uint8_t* src = cairo_image_surface_get_data(b->Surface());
  data.assign(rowBytes * size_t(h), 0);
  for (int y = 0; y < h; ++y)
    std::memcpy(data.data() + size_t(y) * rowBytes, src + size_t(y) * size_t(stride), size_t(w) * 4);
}

void IGraphicsCairo::ApplyShadowMask(ILayer& layer, std::vector<std::uint8_t>& mask, const IShadow& shadow)
{
  Bitmap* b = AsCairoBitmap(layer.GetAPIBitmap());
  if (!b || !b->Surface() || !b->Context())
    return;
  const int w = b->Width(), h = b->Height();
  const int rowBytes = (w + 7) / 8 * 8 * 4;
  // A mask shorter than h padded rows is refused.
  if (mask.size() < size_t(rowBytes) * size_t(h))
    return;
  // The mask bytes are wrapped, not copied, so mask must outlive maskImage, which is destroyed at
  // the end.
  cairo_surface_t* maskImage = cairo_image_surface_create_for_data(mask.data(), CAIRO_FORMAT_ARGB32, w, h, rowBytes);
  if (cairo_surface_status(maskImage) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(maskImage);
    return;
  }
  cairo_t* cr = b->Context();
  const double s = double(b->Scale()) * double(b->DrawScale());

  cairo_surface_t* foreground = nullptr;
  // The layer's pixels are copied aside before the clear below, to be painted back over the
  // shadow.
  if (shadow.mDrawForeground)
  {
    cairo_surface_flush(b->Surface());
    foreground = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* copy = cairo_create(foreground);
    cairo_set_source_surface(copy, b->Surface(), 0, 0);
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    cairo_paint(copy);
    cairo_destroy(copy);
  }

  cairo_save(cr);
  // The clip and matrix are reset so the clear covers the whole bitmap in pixels.
  cairo_reset_clip(cr);
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // The shadow offsets are in editor units, and s turns them into pixels.
  cairo_set_source_surface(cr, maskImage, shadow.mXOffset * s, shadow.mYOffset * s);
  cairo_paint_with_alpha(cr, std::clamp(double(shadow.mOpacity), 0.0, 1.0));
  // Colour only where the mask is.
  cairo_scale(cr, s, s);
  // cairo applies the later translate first, so the point (L + 10, T + 5) lands at pixel (10s,
  // 5s): made relative to the layer, then scaled.
  cairo_translate(cr, -layer.Bounds().L, -layer.Bounds().T);
  double extents[4];
  cairo_clip_extents(cr, &extents[0], &extents[1], &extents[2], &extents[3]);
  cairo_pattern_t* source = CreateCairoPattern(shadow.mPattern, 1.f, extents);
  cairo_set_source(cr, source);
  cairo_pattern_destroy(source);
  // IN keeps the pattern only where the painted mask has alpha, in proportion to it, so the shadow
  // takes the pattern's colour in the mask's shape.
  cairo_set_operator(cr, CAIRO_OPERATOR_IN);
  cairo_paint(cr);
  if (foreground)
  {
    // Back to pixels so the foreground copy lines up with the bitmap.
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, foreground, 0, 0);
    cairo_paint(cr);
  }
  cairo_restore(cr);
  cairo_surface_flush(b->Surface());
  cairo_surface_destroy(maskImage);
  if (foreground)
    cairo_surface_destroy(foreground);
}

void IGraphicsCairo::ApplyLayerDropShadow(ILayer& layer, const IShadow& shadow)
{
  Bitmap* b = AsCairoBitmap(layer.GetAPIBitmap());
  if (!b)
    return;
  std::vector<std::uint8_t> mask;
  GetLayerBitmapData(layer, mask);
  if (mask.empty())
    return;
  const double s = double(b->Scale()) * double(b->DrawScale());
  const int rowBytes = (b->Width() + 7) / 8 * 8 * 4;
  // The blur size is in editor units; the mask is in pixels.
  BlurPixels(mask.data(), b->Width(), b->Height(), rowBytes, 4, shadow.mBlurSize * s / 2.0);
  ApplyShadowMask(layer, mask, shadow);
}

void IGraphicsCairo::DrawFastDropShadow(const IBounds& bounds, float xOffset, float yOffset, float roundness,
                                        float blur, const IBlendMode* blend)
{
  if (!mCanvas)
    return;
  cairo_t* cr = mCanvas;
  const IBounds r = bounds.GetTranslated(xOffset, yOffset);
  // A NaN width or height fails these tests too.
  if (!(r.W() > 0.f) || !(r.H() > 0.f))
    return;

  // The rectangle's box in device pixels, grown by three sigmas of the blur, within the canvas.
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  // The square root of the determinant is the mean scale of the two axes: 2 by 2 gives 2, and 2 by
  // 1 gives about 1.41.
  const double ctmScale = std::sqrt(std::fabs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
  // Half the blur in pixels: blur 6 at scale 2 gives sigma 6.
  const double sigma = std::isfinite(blur) ? std::max(0.0, blur / 2.0 * ctmScale) : 0.0;
  double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
  for (int corner = 0; corner < 4; ++corner)
  {
    double x = (corner & 1) ? r.R : r.L, y = (corner & 2) ? r.B : r.T;
    cairo_user_to_device(cr, &x, &y);
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
  }
  int cw = 0, ch = 0;
  CanvasSize(cw, ch);
  // sigma 6 gives a margin of 18 + 1 = 19 pixels. The box is then cut to the canvas.
  const double margin = std::ceil(3.0 * sigma) + 1.0;
  const int ix1 = int(std::max(0.0, std::floor(x1 - margin)));
  const int iy1 = int(std::max(0.0, std::floor(y1 - margin)));
  const int ix2 = int(std::min(double(cw), std::ceil(x2 + margin)));
  const int iy2 = int(std::min(double(ch), std::ceil(y2 + margin)));
  // Nothing is drawn when the grown box misses the canvas.
  if (ix2 <= ix1 || iy2 <= iy1)
    return;

  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, ix2 - ix1, iy2 - iy1);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(mask);
    return;
  }
  // With this offset the canvas matrix draws straight into the mask: device pixel (ix1, iy1) is
  // the mask's first pixel.
  cairo_surface_set_device_offset(mask, -ix1, -iy1);
  cairo_t* m = cairo_create(mask);
  cairo_set_matrix(m, &ctm);
  // Roundness 50 on a 40 by 60 box becomes 20, so the short sides become full semicircles.
  const double rad = std::clamp(double(roundness), 0.0, std::min(r.W(), r.H()) / 2.0);
  if (rad > 0.0)
  {
    cairo_new_sub_path(m);
    // Corner arcs run clockwise on a y-down screen: top-right, bottom-right, bottom-left,
    // top-left.
    cairo_arc(m, r.R - rad, r.T + rad, rad, -kPi / 2, 0);
    cairo_arc(m, r.R - rad, r.B - rad, rad, 0, kPi / 2);
    cairo_arc(m, r.L + rad, r.B - rad, rad, kPi / 2, kPi);
    cairo_arc(m, r.L + rad, r.T + rad, rad, kPi, 3 * kPi / 2);
    cairo_close_path(m);
  }
  else
  {
    cairo_rectangle(m, r.L, r.T, r.W(), r.H());
  }
  cairo_fill(m);
  cairo_destroy(m);
  BlurImageSurface(mask, sigma);

  cairo_save(cr);
  // Identity so that the mask position below is in pixels.
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CairoOperator(blend));
  // A fixed black at alpha 128, weighted by the blend.
  SetSourceColour(cr, IRgba(128, 0, 0, 0).WithAlphaWeight(BlendWeight(blend)));
  // The offset is cleared so that ix1 and iy1 in cairo_mask_surface place the mask instead.
  cairo_surface_set_device_offset(mask, 0, 0);
  DrawConfined(cr, [cr, mask, ix1, iy1] { cairo_mask_surface(cr, mask, ix1, iy1); });
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

// --- text -------------------------------------------------------------------------------------------------

bool IGraphicsCairo::LoadAPIFont(const char* fontID, PlatformFont& font)
{
  if (!fontID)
    return false;
  // The lock is held across the lookup and the add, so two editors loading the same ID cannot both
  // add it.
  std::lock_guard lock(FontCache().Mutex());
  // Fonts are stored and looked up at scale 1.0 only, the same key LayoutText uses.
  if (FontCache().Find(fontID, 1.0))
    return true;
  std::unique_ptr<FontFileInfo> info = font.GetFontData();
  if (!info || !info->IsValid())
    return false;
  std::unique_ptr<CairoTypeface> typeface =
      CairoTypeface::Create(info->Data().data(), info->Data().size(), info->FaceIndex());
  if (!typeface)
    return false;
  auto entry = std::make_unique<CairoFont>();
  entry->mInfo = std::move(info);
  entry->mTypeface = std::move(typeface);
  FontCache().Add(std::move(entry), fontID, 1.0);
  return true;
}

bool IGraphicsCairo::LayoutText(const ITextStyle& text, const char* str, const IBounds& bounds, CairoTextLayout& layout,
                                CairoFont*& font)
{
  // (The caller holds the font cache lock.)
  font = FontCache().Find(text.mFont, 1.0);
  if (!font || !font->mInfo || !font->mInfo->IsValid() || !font->mTypeface || !std::isfinite(text.mSize))
    return false;
  const double size = font->mInfo->EMScaledSize(text.mSize);
  cairo_matrix_t fontMatrix, identity;
  cairo_matrix_init_scale(&fontMatrix, size, size);
  cairo_matrix_init_identity(&identity);
  // An identity CTM makes the extents come out in font-size units, whatever the canvas transform.
  cairo_scaled_font_t* sf =
      cairo_scaled_font_create(font->mTypeface->FontFace(), &fontMatrix, &identity, CairoTypeface::Options());
  if (cairo_scaled_font_status(sf) != CAIRO_STATUS_SUCCESS)
  {
    cairo_scaled_font_destroy(sf);
    return false;
  }
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(sf, &fe);
  double width = 0.0;
  const std::string utf8 = SanitizedUTF8(str ? str : "");
  if (!utf8.empty())
  {
    cairo_glyph_t* glyphs = nullptr;
    int n = 0;
    if (cairo_scaled_font_text_to_glyphs(sf, 0, 0, utf8.data(), int(utf8.size()), &glyphs, &n, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS)
    {
      cairo_text_extents_t te;
      cairo_scaled_font_glyph_extents(sf, glyphs, n, &te);
      // The advance of the whole run, so trailing spaces count towards the width.
      width = te.x_advance;
    }
    cairo_glyph_free(glyphs);
  }
  cairo_scaled_font_destroy(sf);
  // cairo reports ascent as a positive distance above the baseline, and PlaceText takes it as a
  // negative offset.
  layout = PlaceText(text, width, -fe.ascent, fe.descent, bounds);
  return true;
}

float IGraphicsCairo::BackendTextExtent(const ITextStyle& text, const char* str, IBounds& bounds)
{
  std::lock_guard lock(FontCache().Mutex());
  CairoTextLayout layout;
  CairoFont* font = nullptr;
  if (!LayoutText(text, str, bounds, layout, font))
  {
    // On failure bounds is emptied and the width is 0.
    bounds = IBounds();
    return 0.f;
  }
  bounds = layout.bounds;
  float tx = 0.f, ty = 0.f;
  AdjustForTextRotation(text, bounds, tx, ty);
  // The width is read after AdjustForTextRotation has changed the bounds.
  return bounds.W();
}

void IGraphicsCairo::BackendWriteText(const ITextStyle& text, const char* str, const IBounds& bounds,
                                      const IBlendMode* blend)
{
  if (!mCanvas)
    return;
  std::lock_guard lock(FontCache().Mutex());
  CairoTextLayout layout;
  CairoFont* font = nullptr;
  if (!LayoutText(text, str, bounds, layout, font))
    return;
  // Sanitised again, since LayoutText's copy is local to it.
  const std::string utf8 = SanitizedUTF8(str ? str : "");
  if (utf8.empty())
    return;
  cairo_t* cr = mCanvas;
  cairo_save(cr);
  // Rotates about the point AdjustForTextRotation gives: move there, turn by the angle converted
  // from degrees, move back.
  if (text.mAngle != 0.f && std::isfinite(text.mAngle))
  {
    IBounds rotated = layout.bounds;
    float tx = 0.f, ty = 0.f;
    AdjustForTextRotation(text, rotated, tx, ty);
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, text.mAngle * kPi / 180.0);
    cairo_translate(cr, -tx, -ty);
  }
  cairo_set_operator(cr, CairoOperator(blend));
  SetSourceColour(cr, text.mFGColor.WithAlphaWeight(BlendWeight(blend)));
  cairo_set_font_face(cr, font->mTypeface->FontFace());
  cairo_set_font_size(cr, font->mInfo->EMScaledSize(text.mSize));
  cairo_set_font_options(cr, CairoTypeface::Options());
  cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int n = 0;
  // Glyphs start at PlaceText's baseline point.
  if (cairo_scaled_font_status(sf) == CAIRO_STATUS_SUCCESS &&
      cairo_scaled_font_text_to_glyphs(sf, layout.x, layout.y, utf8.data(), int(utf8.size()), &glyphs, &n, nullptr,
                                       nullptr, nullptr) == CAIRO_STATUS_SUCCESS)
    DrawConfined(cr, [cr, glyphs, n] { cairo_show_glyphs(cr, glyphs, n); });
  // Freed whether or not the glyph conversion succeeded.
  cairo_glyph_free(glyphs);
  cairo_restore(cr);
}

void IGraphicsCairo::WriteTextLines(const ITextStyle& text, const char* str, const IBounds& bounds,
                                    const IBlendMode* blend)
{
  // Passes the same arguments on to WriteText; no line splitting happens here.
  WriteText(text, str, bounds, blend);
}

} // namespace igraphics
