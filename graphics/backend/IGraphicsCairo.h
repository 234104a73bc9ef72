#pragma once

#include "graphics/FontFileInfo.h"
#include "graphics/IGraphics.h"
#include "graphics/SharedCache.h"
#include "graphics/backend/CairoPath.h"
#include "graphics/backend/CairoPixelBuffer.h"
#include "graphics/backend/CairoTypeface.h"

#include <cairo.h>

#include <memory>

namespace igraphics
{

// A typeface in the backend font cache: the examined font file and the face made from it.
struct CairoFont
{
  std::unique_ptr<FontFileInfo> mInfo;
  std::unique_ptr<CairoTypeface> mTypeface;
};

// Where one line of text goes: the pen position (x, y on the baseline), its advance width,
// the font's ascent (negative, above the baseline) and descent, and the box the text takes.
struct CairoTextLayout
{
  double x = 0.0, y = 0.0;
  double width = 0.0;
  double ascent = 0.0, descent = 0.0;
  IBounds bounds;
};

// Places text of advance width w, ascent (negative) and descent in bounds by the style's
// alignment and size (editor units).
CairoTextLayout PlaceText(const ITextStyle& style, double width, double ascent, double descent, const IBounds& bounds);

// The drawing backend on cairo. Draws on the CPU into a pixel buffer (40-byte header, then
// premultiplied blue-green-red-alpha rows top-down) that the platform layer presents as it
// is; only the dirty regions the context chooses are redrawn. The platform layer derives
// from this class.
//
// Coordinates: the context draws in editor units; the path transform maps them further; the
// clip matrix then scales by PixelScale() and moves by the open layer's top-left into device
// pixels. cairo holds the final matrix (path transform, then clip matrix) while drawing, so
// stroke widths, dashes and patterns follow the path transform too.
class IGraphicsCairo : public IGraphics
{
public:
  IGraphicsCairo(iplug::IGEditorDelegate& dlg, int w, int h, int fps = 0, float scale = 1.f);
  ~IGraphicsCairo() override;

  // [ui] Sizes the pixel buffer (RebuildSurface).
  void OnSurfaceCreated() override { RebuildSurface(); }
  // [ui] Finishes the frame's drawing into the pixel buffer; a platform that shows a
  // window calls this first and then copies PixelBuffer() to it.
  void FinishFrame() override;

  // [ui] All the drawing slots below. They draw into the current canvas (the top
  // layer's, else the window's) and do nothing before the first RebuildSurface.
  // The bitmap's (srcX, srcY) in its editor units goes to dest's top-left, scaled by
  // 1 / (scale x draw scale), clipped to dest, nearest-pixel sampling, weight as alpha.
  void BlitImage(const IFramedBitmap& bitmap, const IBounds& dest, float srcX, float srcY,
                 const IBlendMode* blend) override;
  // [ui] One line of text through WriteText.
  void WriteTextLines(const ITextStyle& text, const char* str, const IBounds& bounds,
                      const IBlendMode* blend = nullptr) override;
  // [ui] Straight colour of a device pixel of the current canvas; transparent outside it.
  IRgba ReadPixel(int x, int y) override;
  // [ui] The current canvas (a cairo_t*).
  void* GetDrawContext() override { return mCanvas; }
  // [any]
  const char* GetDrawingAPIStr() override { return "CAIRO | CPU"; }
  // [any] True when the lower-cased extension contains "png", "jpg" or "jpeg".
  bool ExtensionSupported(const char* ext) override;
  // [ui] A rounded rectangle moved by the offset, in colour (128, 0, 0, 0) times the weight,
  // blurred by a Gaussian of sigma blur / 2 units that follows the canvas matrix.
  void DrawFastDropShadow(const IBounds& bounds, float xOffset, float yOffset, float roundness, float blur,
                          const IBlendMode* blend = nullptr) override;

  // [ui] The layer's pixels blurred (sigma blur size / 2), coloured by the shadow's pattern under
  // the layer's own drawing.
  void ApplyLayerDropShadow(ILayer& layer, const IShadow& shadow) override;
  // [ui] Premultiplied pixels in rows of (width rounded up to 8) x 4 bytes.
  void GetLayerBitmapData(const ILayer& layer, std::vector<std::uint8_t>& data) override;
  void ApplyShadowMask(ILayer& layer, std::vector<std::uint8_t>& mask, const IShadow& shadow) override;

  // [ui] Selects the canvas and installs the path transform for it.
  void UpdateLayer() override;
  void ShapeReset() override { mPath.Reset(); }
  void ShapeClose() override { mPath.Close(); }
  void ShapeArc(float cx, float cy, float r, float a1, float a2, EWinding winding = kWindingCW) override;
  void ShapeMoveTo(float x, float y) override { mPath.MoveTo(mPathTransform, x, y); }
  void ShapeLineTo(float x, float y) override { mPath.LineTo(mPathTransform, x, y); }
  void ShapeCubicTo(float c1x, float c1y, float c2x, float c2y, float x2, float y2) override
  {
    mPath.CubicTo(mPathTransform, c1x, c1y, c2x, c2y, x2, y2);
  }
  void ShapeQuadTo(float cx, float cy, float x2, float y2) override { mPath.QuadTo(mPathTransform, cx, cy, x2, y2); }
  void ShapeStroke(const IFillPattern& pattern, float thickness, const IStrokeStyle& options,
                   const IBlendMode* blend) override;
  void ShapeFill(const IFillPattern& pattern, const IFillStyle& options, const IBlendMode* blend) override;
  void ShapeSetTransform(const IMatrix& t) override;
  void ClipTo(const IBounds& r) override;

  // [ui] A new pixel buffer of ceil(trunc(size x zoom) x screen scale) pixels.
  void RebuildSurface() override;

  // [ui] PNG or JPEG bytes, a file or a stored resource, decoded to premultiplied pixels.
  std::unique_ptr<APIBitmap> LoadAPIBitmap(const char* name, const void* data, int dataSize, int scale) override;
  std::unique_ptr<APIBitmap> LoadAPIBitmap(const char* fileNameOrResource, int scale, EResourceLocation location,
                                           const char* ext) override;
  std::unique_ptr<APIBitmap> CreateAPIBitmap(int width, int height, float scale, double drawScale,
                                             bool cacheable) override;
  // [ui] Under the font cache's lock, as is all text below.
  bool LoadAPIFont(const char* fontID, PlatformFont& font) override;
  // [ui] The font is sized unitsPerEm / (ascender - descender) x the style's size.
  float BackendTextExtent(const ITextStyle& text, const char* str, IBounds& bounds) override;
  void BackendWriteText(const ITextStyle& text, const char* str, const IBounds& bounds,
                        const IBlendMode* blend) override;

  // The window's pixel buffer (header and pixels), drawn into directly.
  const CairoPixelBuffer& PixelBuffer() const { return mBuffer; }
  // The current path, points already mapped by the path transform.
  const CairoPath& Path() const { return mPath; }
  const IMatrix& ClipMatrix() const { return mClipMatrix; }
  const IMatrix& FinalMatrix() const { return mFinalMatrix; }

  // The process-wide typefaces, keyed by (font id, 1); retained by every backend.
  static SharedCache<CairoFont>& FontCache();

private:
  // Text measured in its font; false for an unknown font id or bad font data.
  bool LayoutText(const ITextStyle& text, const char* str, const IBounds& bounds, CairoTextLayout& layout,
                  CairoFont*& font);
  // Installs a matrix on the canvas, or the identity when cairo would refuse it.
  void InstallMatrix(const IMatrix& m);
  // Draws the current path (fill or stroke, set up by the caller) with the blend's operator.
  void DrawPath(bool stroke);
  void SetSourceFromPattern(const IFillPattern& pattern, const IBlendMode* blend);
  // The device-space bounds of what a canvas can show (the target's size).
  void CanvasSize(int& w, int& h) const;

  CairoPixelBuffer mBuffer;
  cairo_t* mWindowContext = nullptr;
  cairo_t* mCanvas = nullptr;
  CairoPath mPath;
  IMatrix mPathTransform;
  IMatrix mClipMatrix;
  IMatrix mFinalMatrix;
};

} // namespace igraphics
