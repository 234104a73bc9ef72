/*
 * Stands in for a drawing backend in the graphics tests. RecordingGraphics overrides the backend
 * hooks of IGraphics and turns each path, stroke, fill, clip, blit, text and surface call into one
 * line in mLog, so tests compare strings instead of pixels. Bitmap loads from memory, the store or
 * a file all go through Decode, which counts every attempt and builds a FakeBitmap from the width
 * and height in a PNG header, without reading pixel data. Layers are empty FakeBitmaps unless
 * mLayersAvailable is cleared. LoggingControl paints through the same log and records the order of
 * its lifecycle callbacks.
 */
#pragma once

// A graphics context without a rasteriser: it records the backend calls it receives as text, so
// tests can check what the context asks of a backend. Bitmaps are "decoded" by reading a PNG's
// size from its header.
#include "IPlug/IGEditorDelegate.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace orvane::test
{

using namespace igraphics;

class FakeBitmap : public APIBitmap
{
public:
  using APIBitmap::APIBitmap;
};

// The format attribute makes the compiler check the arguments against the format string, as it
// does for printf.
inline std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Fmt(const char* format, ...)
{
  // Output longer than 255 characters is cut by vsnprintf, which still terminates the buffer.
  char buf[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof(buf), format, args);
  va_end(args);
  return buf;
}

// Prints bounds as "L,T,R,B" with %g, so IBounds(0, 0, 65, 25) becomes "0,0,65,25", the form the
// tests search for in the log.
inline std::string Str(const IBounds& r)
{
  return Fmt("%g,%g,%g,%g", r.L, r.T, r.R, r.B);
}

class RecordingGraphics : public IGraphics
{
public:
  RecordingGraphics(iplug::IGEditorDelegate& dlg, int w = 100, int h = 50, float scale = 1.f)
      : IGraphics(dlg, w, h, 18, scale)
  {
  }
  // Dropping the controls here happens while the overrides are still in effect; once the base
  // destructor runs, virtual calls no longer reach them.
  ~RecordingGraphics() override { DropAllControls(); }

  std::vector<std::string> mLog;
  // Counts every Decode call, including calls that fail.
  int mDecodes = 0;
  std::vector<std::string> mDecodedNames;
  // When false, CreateAPIBitmap returns null, so the context acts as if it has no layers.
  bool mLayersAvailable = true;

  void Log(std::string s) { mLog.push_back(std::move(s)); }
  void ClearLog() { mLog.clear(); }

  void StartFrame() override
  {
    Log("StartFrame");
    // The entry is logged before the base frame setup runs, so it precedes anything that setup
    // logs.
    IGraphics::StartFrame();
  }
  void FinishFrame() override { Log("FinishFrame"); }
  void BlitImage(const IFramedBitmap& bitmap, const IBounds& dest, float srcX, float srcY,
                 const IBlendMode* blend) override
  {
    Log(Fmt("Blit %s %s src %g,%g w%g", bitmap.ResourceName().c_str(), Str(dest).c_str(), srcX, srcY,
            BlendWeight(blend)));
  }
  // There are no pixels, so every read gives transparent.
  IRgba ReadPixel(int, int) override { return kColorTransparent; }
  void* GetDrawContext() override { return nullptr; }
  const char* GetDrawingAPIStr() override { return "RECORDING"; }
  bool ExtensionSupported(const char* ext) override
  {
    // The check is a case-sensitive substring match, so "png" and "jpg" pass and "gif" does not.
    const std::string e(ext);
    return e.find("png") != std::string::npos || e.find("jpg") != std::string::npos;
  }
  void UpdateLayer() override { Log(TopLayer() ? "UpdateLayer layer" : "UpdateLayer window"); }
  void ShapeReset() override { Log("Reset"); }
  void ShapeClose() override { Log("Close"); }
  void ShapeArc(float cx, float cy, float r, float a1, float a2, EWinding winding) override
  {
    Log(Fmt("Arc %g,%g r%g %g..%g%s", cx, cy, r, a1, a2, winding == kWindingCCW ? " ccw" : ""));
  }
  void ShapeMoveTo(float x, float y) override { Log(Fmt("MoveTo %g,%g", x, y)); }
  void ShapeLineTo(float x, float y) override { Log(Fmt("LineTo %g,%g", x, y)); }
  // Only a curve's end point is logged, so tests check where a path goes, not its curvature.
  void ShapeCubicTo(float, float, float, float, float x2, float y2) override { Log(Fmt("CubicTo %g,%g", x2, y2)); }
  void ShapeQuadTo(float, float, float x2, float y2) override { Log(Fmt("QuadTo %g,%g", x2, y2)); }
  void ShapeStroke(const IFillPattern& pattern, float thickness, const IStrokeStyle& options,
                   const IBlendMode* blend) override
  {
    std::string dash;
    // Each dash length is appended in order, so a two-entry dash logs as " dash4 dash2".
    for (int i = 0; i < options.mDashCount; ++i)
      dash += Fmt(" dash%g", options.mDash[static_cast<std::size_t>(i)]);
    // Only the first stop's colour is logged, printed alpha first, so a gradient logs like a plain
    // fill of its first colour.
    const IRgba& c = pattern.mStops[0].mColor;
    Log(Fmt("Stroke %d,%d,%d,%d t%g m%g%s w%g", c.A, c.R, c.G, c.B, thickness, options.mMiterLimit, dash.c_str(),
            BlendWeight(blend)));
  }
  void ShapeFill(const IFillPattern& pattern, const IFillStyle&, const IBlendMode* blend) override
  {
    const IRgba& c = pattern.mStops[0].mColor;
    Log(Fmt("Fill %d,%d,%d,%d w%g", c.A, c.R, c.G, c.B, BlendWeight(blend)));
  }
  // The transform is stored rather than logged, so tests can check which transform the backend was
  // left with.
  void ShapeSetTransform(const IMatrix& t) override { mLastTransform = t; }
  void ClipTo(const IBounds& r) override { Log("ClipTo " + Str(r)); }
  void RebuildSurface() override { Log(Fmt("RebuildSurface %dx%d@%g", Width(), Height(), PixelScale())); }
  std::unique_ptr<APIBitmap> LoadAPIBitmap(const char* name, const void* data, int dataSize, int scale) override
  {
    return Decode(name, static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(dataSize), scale);
  }
  std::unique_ptr<APIBitmap> LoadAPIBitmap(const char* fileNameOrResource, int scale, EResourceLocation location,
                                           const char* ext) override
  {
    if (location == kStoredResource)
    {
      const auto bytes = ResourceStore().ReadModuleResource(fileNameOrResource, ext);
      return Decode(fileNameOrResource, bytes.data(), bytes.size(), scale);
    }
    // Any location other than a stored resource is read by name or path.
    const auto bytes = ReadResourceOrFile(fileNameOrResource, ext);
    return Decode(fileNameOrResource, bytes.data(), bytes.size(), scale);
  }
  std::unique_ptr<APIBitmap> CreateAPIBitmap(int width, int height, float scale, double drawScale, bool) override
  {
    if (!mLayersAvailable)
      return nullptr;
    return std::make_unique<FakeBitmap>(width, height, scale, static_cast<float>(drawScale));
  }
  bool LoadAPIFont(const char* fontID, PlatformFont& font) override
  {
    auto info = font.GetFontData();
    const bool ok = info && info->IsValid();
    Log(Fmt("LoadAPIFont %s %s", fontID, ok ? info->Family().c_str() : "(invalid)"));
    return ok;
  }
  // Width is half the font size per byte, so "abc" at size 14 gives 3 * 14 / 2 = 21 wide and 14
  // tall, anchored at the incoming left and top.
  float BackendTextExtent(const ITextStyle& text, const char* str, IBounds& bounds) override
  {
    const float w = static_cast<float>(std::string(str).size()) * text.mSize / 2.f;
    bounds = IBounds(bounds.L, bounds.T, bounds.L + w, bounds.T + text.mSize);
    return w;
  }
  void BackendWriteText(const ITextStyle&, const char* str, const IBounds& bounds, const IBlendMode*) override
  {
    Log(Fmt("Text '%s' %s", str, Str(bounds).c_str()));
  }
  void ResizeHostWindow(bool delegateResized) override { Log(Fmt("ResizeHostWindow %d", delegateResized ? 1 : 0)); }

  IMatrix mLastTransform;

  // Exposed for the tests.
  using IGraphics::ResolveTargetScale;

private:
  // The count and name are recorded before validation, so rejected input still shows in mDecodes
  // and mDecodedNames. 24 bytes covers the 8-byte signature, the IHDR length and type, and the
  // big-endian width at offset 16 and height at offset 20. A 10 by 40 PNG loaded at scale 2 gives
  // a FakeBitmap of 10 by 40 pixels with scale 2.
  std::unique_ptr<APIBitmap> Decode(const char* name, const std::uint8_t* bytes, std::size_t size, int scale)
  {
    ++mDecodes;
    mDecodedNames.push_back(name);
    static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!bytes || size < 24 || std::memcmp(bytes, kSig, 8) != 0)
      return nullptr;
    auto be32 = [bytes](std::size_t at)
    { return static_cast<int>((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]); };
    return std::make_unique<FakeBitmap>(be32(16), be32(20), static_cast<float>(scale), 1.f);
  }
};

// A control that logs its painting.
class LoggingControl : public IControl
{
public:
  // When given, destroyed is set to true on destruction, so a test can see that the context
  // deleted the control.
  LoggingControl(const IBounds& r, std::string name, int paramIdx = -1, bool* destroyed = nullptr)
      : IControl(r, paramIdx), mName(std::move(name)), mDestroyed(destroyed)
  {
  }
  ~LoggingControl() override
  {
    if (mDestroyed)
      *mDestroyed = true;
  }
  // The cast requires that the control is only painted by a RecordingGraphics.
  void Paint(IGraphics& g) override { static_cast<RecordingGraphics&>(g).Log("Paint " + mName); }
  // Each callback appends one letter to mOrder, so "ZB" means a zoom change came before a bounds
  // change.
  void OnZoomChanged() override
  {
    ++mZoomChanges;
    mOrder += "Z";
  }
  void OnBoundsChanged() override
  {
    ++mBoundsChanges;
    mOrder += "B";
  }
  void OnPrepare() override { mOrder += "P"; }
  void OnAdded() override { mOrder += "A"; }

  std::string mName;
  bool* mDestroyed;
  int mZoomChanges = 0;
  int mBoundsChanges = 0;
  std::string mOrder;
};

} // namespace orvane::test
