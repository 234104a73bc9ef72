#pragma once

#include "IPlug/IPlugAAXView_Interface.h"
#include "graphics/APIBitmap.h"
#include "graphics/IBlendMode.h"
#include "graphics/IBounds.h"
#include "graphics/IFramedBitmap.h"
#include "graphics/IHostViewContainer.h"
#include "graphics/ILayer.h"
#include "graphics/IMatrix.h"
#include "graphics/IMouse.h"
#include "graphics/IPattern.h"
#include "graphics/IPopupMenu.h"
#include "graphics/IResourceStore.h"
#include "graphics/IRgba.h"
#include "graphics/ITextStyle.h"
#include "graphics/PlatformFont.h"
#include "graphics/SharedCache.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace iplug
{
class IGEditorDelegate;
}

namespace igraphics
{

class IControl;

// A vector image. This editor draws none: the vector operations accept it and draw nothing.
struct ISVG
{
  void* mImage = nullptr;
  bool IsValid() const { return mImage != nullptr; }
};

enum EWinding : int
{
  kWindingCW = 0,  // clockwise: sweeps are made positive
  kWindingCCW = 1, // counter-clockwise: sweeps are made negative
};

enum EResizerMode : int
{
  kResizeScale = 0,
  kResizeSize = 1,
};

enum ECursor : int
{
  kCursorArrow = 0,
  kCursorIBeam,
  kCursorWait,
  kCursorCross,
  kCursorUpArrow,
  kCursorSizeNWSE,
  kCursorSizeNESW,
  kCursorSizeWE,
  kCursorSizeNS,
  kCursorSizeAll,
  kCursorNo,
  kCursorHand,
  kCursorAppStarting,
  kCursorHelp,
};

enum EMsgBoxType : int
{
  kMsgBoxOK = 0,
  kMsgBoxOKCancel = 1,
  kMsgBoxAbortRetryIgnore = 2,
  kMsgBoxYesNoCancel = 3,
  kMsgBoxYesNo = 4,
  kMsgBoxRetryCancel = 5,
};

enum EMsgBoxResult : int
{
  kMsgBoxNoResult = 0, // the service is unavailable
  kMsgBoxResultOK = 1,
  kMsgBoxResultCancel = 2,
  kMsgBoxResultAbort = 3,
  kMsgBoxResultRetry = 4,
  kMsgBoxResultIgnore = 5,
  kMsgBoxResultYes = 6,
  kMsgBoxResultNo = 7,
};

enum EFileAction : int
{
  kFileOpen = 0,
  kFileSave = 1,
};

enum ETypefaceStyle : int
{
  kStyleNormal = 0,
  kStyleBold = 1,
  kStyleItalic = 2,
};

// The editor's graphics context: owns the controls, decides what to redraw and draws it, and
// declares the drawing primitives.
//
// Three layers fill it in:
//  - this class: the control list, dirty regions, sizing, the transform stack, resources, and
//    every shape primitive built on the path primitives, input dispatch and prompts;
//  - the drawing backend (derives from IGraphics) MUST implement the pure virtuals marked
//    "backend": BlitImage, ReadPixel, GetDrawContext, GetDrawingAPIStr, ExtensionSupported,
//    UpdateLayer, ShapeReset, ShapeClose, ShapeArc, ShapeMoveTo, ShapeLineTo, ShapeCubicTo,
//    ShapeQuadTo, ShapeStroke, ShapeFill, ShapeSetTransform, ClipTo, RebuildSurface,
//    LoadAPIBitmap (both), CreateAPIBitmap, LoadAPIFont, BackendTextExtent, BackendWriteText;
//    it MAY override OnSurfaceCreated (call RebuildSurface), FinishFrame (present), WriteTextLines,
//    DrawFastDropShadow, the layer shadow operations and FinishRegion;
//    Image decoding (PNG, JPEG) is the backend's: LoadAPIBitmap turns encoded bytes into its
//    bitmap. Layers (StartLayer, UpdateLayer, ClipTo) may be used before RebuildSurface ever ran:
//    LoadFramedBitmap redraws a bitmap at another scale through a layer while the layout runs;
//  - the platform layer (derives from the backend) overrides the operations marked "platform", whose
//    defaults here do nothing or report that the service is unavailable.
//
// Everything runs on the UI thread, except the shared caches which are locked.
class IGraphics : public iplug::IPlugAAXView_Interface
{
public:
  using IControlFunction = std::function<void(IControl&)>;
  // Called as handler(key, isUp) -> handled.
  using IKeyHandlerFunc = std::function<bool(const IKeyPress& key, bool isUp)>;
  using IDisplayTickFunc = std::function<void()>;

  static constexpr float kMinScale = 0.5f;
  static constexpr float kMaxScale = 4.f;
  // Dirty and control rectangles are padded by this (editor units) so anti-aliased edges redraw.
  static constexpr float kPaintPadding = 0.75f;
  static constexpr int kPerfSamples = 100;

  IGraphics(iplug::IGEditorDelegate& dlg, int w, int h, int fps = 0, float scale = 1.f);
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // --- life cycle of a frame and of the surface ----------------------------------------------------
  // [ui] Drops all controls and releases the shared caches.
  ~IGraphics() override;
  // [ui] Sets the highlight colour (0 red, 1 blue, 2 green, 3 yellow; other indices keep it)
  // and flag of every control linked to the parameter and marks it dirty.
  void SetParameterHighlight(int paramIdx, bool isHighlighted, int colorIdx) override;
  // [ui] Records the frame time when a performance display exists.
  virtual void StartFrame();
  // [ui] backend. Default: nothing (a backend sizes its surface here).
  virtual void OnSurfaceCreated() {}
  // [ui] Default: DropAllControls().
  virtual void OnSurfaceDestroyed() { DropAllControls(); }
  // [ui] backend. Presents the finished frame; default nothing.
  virtual void FinishFrame() {}

  // --- images ----------------------------------------------------------------------------------
  // [ui] Vector images are not drawn by this editor: defaults do nothing.
  virtual void PaintVector(const ISVG& /*svg*/, const IBounds& /*bounds*/, const IBlendMode* /*blend*/ = nullptr) {}
  virtual void PaintVectorRotated(const ISVG& /*svg*/, float /*destCentreX*/, float /*destCentreY*/, float /*angle*/,
                                  const IBlendMode* /*blend*/ = nullptr)
  {
  }
  // [ui] backend. Draws the bitmap into dest with (srcX, srcY) (editor units of the bitmap)
  // at dest's top-left; one bitmap unit covers one destination unit.
  virtual void BlitImage(const IFramedBitmap& bitmap, const IBounds& dest, float srcX, float srcY,
                         const IBlendMode* blend) = 0;
  // [ui] Draws the whole bitmap scaled uniformly to fit bounds, at its top-left.
  virtual void BlitFitted(const IFramedBitmap& bitmap, const IBounds& bounds, const IBlendMode* blend = nullptr);
  // [ui] Draws the whole bitmap centred on a point and rotated by angle degrees.
  virtual void BlitRotated(const IFramedBitmap& bitmap, float destCentreX, float destCentreY, double angle,
                           const IBlendMode* blend = nullptr);

  // --- strokes (thickness in editor units) ---------------------------------------------------------
  // [ui] All of them: built on ShapeReset/ShapeMoveTo/.../ShapeStroke.
  virtual void PlotPoint(const IRgba& color, float x, float y, const IBlendMode* blend = nullptr,
                         float thickness = 1.f);
  virtual void StrokeLine(const IRgba& color, float x1, float y1, float x2, float y2, const IBlendMode* blend = nullptr,
                          float thickness = 1.f);
  virtual void StrokeDottedLine(const IRgba& color, float x1, float y1, float x2, float y2,
                                const IBlendMode* blend = nullptr, float thickness = 1.f, float dashLen = 2.f);
  virtual void StrokeTriangle(const IRgba& color, float x1, float y1, float x2, float y2, float x3, float y3,
                              const IBlendMode* blend = nullptr, float thickness = 1.f);
  virtual void StrokeRect(const IRgba& color, const IBounds& bounds, const IBlendMode* blend = nullptr,
                          float thickness = 1.f);
  virtual void StrokeRoundRect(const IRgba& color, const IBounds& bounds, float cornerRadiusTL, float cornerRadiusTR,
                               float cornerRadiusBR, float cornerRadiusBL, const IBlendMode* blend = nullptr,
                               float thickness = 1.f);
  virtual void StrokeRoundRect(const IRgba& color, const IBounds& bounds, float cornerRadius,
                               const IBlendMode* blend = nullptr, float thickness = 1.f);
  // Angles in degrees, 0 at 12 o'clock, clockwise.
  virtual void StrokeArc(const IRgba& color, float cx, float cy, float r, float a1, float a2,
                         const IBlendMode* blend = nullptr, float thickness = 1.f);
  virtual void StrokeCircle(const IRgba& color, float cx, float cy, float r, const IBlendMode* blend = nullptr,
                            float thickness = 1.f);
  virtual void StrokeEllipse(const IRgba& color, float x, float y, float r1, float r2, float angle = 0.f,
                             const IBlendMode* blend = nullptr, float thickness = 1.f);
  virtual void StrokeEllipse(const IRgba& color, const IBounds& bounds, const IBlendMode* blend = nullptr,
                             float thickness = 1.f);
  virtual void StrokeConvexPolygon(const IRgba& color, const float* x, const float* y, int nPoints,
                                   const IBlendMode* blend = nullptr, float thickness = 1.f);
  virtual void StrokeDottedRect(const IRgba& color, const IBounds& bounds, const IBlendMode* blend = nullptr,
                                float thickness = 1.f, float dashLen = 2.f);

  // --- fills -----------------------------------------------------------------------------------
  // [ui] All of them: built on the path primitives and ShapeFill.
  virtual void PaintTriangle(const IRgba& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlendMode* blend = nullptr);
  virtual void PaintRect(const IRgba& color, const IBounds& bounds, const IBlendMode* blend = nullptr);
  virtual void PaintRoundRect(const IRgba& color, const IBounds& bounds, float cornerRadiusTL, float cornerRadiusTR,
                              float cornerRadiusBR, float cornerRadiusBL, const IBlendMode* blend = nullptr);
  virtual void PaintRoundRect(const IRgba& color, const IBounds& bounds, float cornerRadius,
                              const IBlendMode* blend = nullptr);
  virtual void PaintCircle(const IRgba& color, float cx, float cy, float r, const IBlendMode* blend = nullptr);
  virtual void PaintEllipse(const IRgba& color, float x, float y, float r1, float r2, float angle = 0.f,
                            const IBlendMode* blend = nullptr);
  virtual void PaintEllipse(const IRgba& color, const IBounds& bounds, const IBlendMode* blend = nullptr);
  // A pie slice from the centre; angles as for StrokeArc.
  virtual void PaintArc(const IRgba& color, float cx, float cy, float r, float a1, float a2,
                        const IBlendMode* blend = nullptr);
  virtual void PaintConvexPolygon(const IRgba& color, const float* x, const float* y, int nPoints,
                                  const IBlendMode* blend = nullptr);

  // --- text and read-back -----------------------------------------------------------------------
  // [ui] Width of the text; 0 for a null or empty string. bounds receives the text's box.
  virtual float TextExtent(const ITextStyle& text, const char* str, IBounds& bounds);
  // [ui] Multi-line text; the base draws the literal "Unsupported".
  virtual void WriteTextLines(const ITextStyle& text, const char* str, const IBounds& bounds,
                              const IBlendMode* blend = nullptr);
  // [ui] backend. Colour of one device pixel of the current canvas (transparent outside it).
  virtual IRgba ReadPixel(int x, int y) = 0;
  // [ui] backend. The backend's drawing context (its current canvas).
  virtual void* GetDrawContext() = 0;
  // [any] backend. The backend's name.
  virtual const char* GetDrawingAPIStr() = 0;

  // --- bitmaps ---------------------------------------------------------------------------------
  // [ui] Redraws bitmap at targetScale through a layer and caches the copy under
  // (name, targetScale); the caller keeps the source. Null when no layer could be made.
  virtual APIBitmap* RescaleImage(const APIBitmap& bitmap, const char* name, int targetScale);
  // [any] Hands the bitmap to the shared bitmap cache under (cacheName, its scale).
  virtual APIBitmap* CacheImage(std::unique_ptr<APIBitmap> bitmap, const char* cacheName);
  // [any] Removes and destroys a cached bitmap.
  virtual void UncacheImage(const APIBitmap* bitmap);
  // [any] backend. Whether image files with this extension can be decoded.
  virtual bool ExtensionSupported(const char* ext) = 0;
  // [ui] backend. A soft shadow under a rounded rectangle; default nothing.
  virtual void DrawFastDropShadow(const IBounds& /*bounds*/, float /*xOffset*/, float /*yOffset*/, float /*roundness*/,
                                  float /*blur*/, const IBlendMode* /*blend*/ = nullptr)
  {
  }

  // --- grids and data ----------------------------------------------------------------------------
  // [ui] Grid lines every gridSizeH / gridSizeV units inside bounds (no outline).
  virtual void StrokeGrid(const IRgba& color, const IBounds& bounds, float gridSizeH, float gridSizeV,
                          const IBlendMode* blend = nullptr, float thickness = 1.f);
  // [ui] A polyline of normalised points (y 0 at the bottom); x evenly spaced when null.
  virtual void StrokeData(const IRgba& color, const IBounds& bounds, const float* normYPoints, int nPoints,
                          const float* normXPoints = nullptr, const IBlendMode* blend = nullptr, float thickness = 1.f);

  // --- typefaces and layer shadows ---------------------------------------------------------------
  // [ui] An installed family (style 0 regular, 1 bold, 2 italic); true when loaded or known.
  virtual bool LoadTypeface(const char* fontID, const char* familyName, int style);
  // [ui] A font file or resource ("Roboto-Regular.ttf"); true when loaded or known.
  virtual bool LoadTypeface(const char* fontID, const char* fileNameOrResource);
  // [ui] Layer shadows are not used by this editor; defaults do nothing.
  virtual void ApplyLayerDropShadow(ILayer& /*layer*/, const IShadow& /*shadow*/) {}
  virtual void GetLayerBitmapData(const ILayer& /*layer*/, std::vector<std::uint8_t>& data) { data.clear(); }
  virtual void ApplyShadowMask(ILayer& /*layer*/, std::vector<std::uint8_t>& /*mask*/, const IShadow& /*shadow*/) {}

  // --- path primitives (backend) -----------------------------------------------------------------
  // [ui] Selects the canvas to draw into: the top layer's, or the window surface's without a layer.
  virtual void UpdateLayer() = 0;
  virtual void ShapeReset() = 0;
  virtual void ShapeClose() = 0;
  // Angles in degrees, 0 at 12 o'clock, y down. |a2 - a1| >= 360 adds a whole circle as a new
  // contour; otherwise the arc joins the current contour with its sweep made positive (CW) or
  // negative (CCW) by whole turns.
  virtual void ShapeArc(float cx, float cy, float r, float a1, float a2, EWinding winding = kWindingCW) = 0;
  virtual void ShapeMoveTo(float x, float y) = 0;
  virtual void ShapeLineTo(float x, float y) = 0;
  virtual void ShapeCubicTo(float c1x, float c1y, float c2x, float c2y, float x2, float y2) = 0;
  virtual void ShapeQuadTo(float cx, float cy, float x2, float y2) = 0;
  virtual void ShapeStroke(const IFillPattern& pattern, float thickness, const IStrokeStyle& options,
                           const IBlendMode* blend) = 0;
  virtual void ShapeFill(const IFillPattern& pattern, const IFillStyle& options, const IBlendMode* blend) = 0;
  // [ui] The path transform becomes t (points added later and the stroke are mapped through it).
  virtual void ShapeSetTransform(const IMatrix& t) = 0;
  // [ui] Called after each region is drawn; default nothing.
  virtual void FinishRegion(const IBounds& /*r*/) {}
  // [ui] Restricts drawing to r (editor units, not anti-aliased).
  virtual void ClipTo(const IBounds& r) = 0;

  // --- platform services ----------------------------------------------------------------------
  // [ui] Pointer position in editor units; default (0, 0).
  virtual void GetPointerPosition(float& x, float& y) const
  {
    x = 0.f;
    y = 0.f;
  }
  // [ui] Hides or shows the pointer; with lock, a hidden pointer stays where it was hidden and shows
  // there again. Default: records the state and where the pointer was hidden.
  virtual void SetPointerHidden(bool hide, bool lock);
  // [ui] Default: nothing.
  virtual void WarpPointer(float /*x*/, float /*y*/) {}
  // [ui] Returns the previous kind; the default keeps the kind in a field.
  virtual int SetPointerShape(int kind);
  // [ui] Default: no window (null).
  virtual void* OpenWindow(void* /*parent*/) { return nullptr; }
  virtual void CloseWindow() {}
  virtual void* GetWindow() { return nullptr; }
  virtual bool WindowIsOpen() { return GetWindow() != nullptr; }
  // [ui] Default: nothing.
  virtual void ShowTooltip(const char* /*text*/, float /*x*/, float /*y*/) {}
  virtual void HideTooltip() {}
  // [ui] Default: kMsgBoxNoResult (no message box service).
  virtual int ShowMessageBox(const char* /*str*/, const char* /*title*/, int /*type*/) { return kMsgBoxNoResult; }
  // [ui] Defaults: false and nothing chosen (no chooser service).
  virtual bool PromptForFile(std::string& fileName, std::string& /*path*/, int /*action*/ = kFileOpen,
                             const char* /*extensions*/ = "")
  {
    fileName.clear();
    return false;
  }
  virtual bool PromptForDirectory(std::string& dir)
  {
    dir.clear();
    return false;
  }
  virtual bool PromptForColor(IRgba& /*color*/, const char* /*prompt*/ = "") { return false; }
  // [ui] Defaults: false (no browser, no clipboard, no drag source).
  virtual bool OpenURL(const char* /*url*/, const char* /*msgWindowTitle*/ = nullptr,
                       const char* /*confirmMsg*/ = nullptr, const char* /*errMsgOnFailure*/ = nullptr)
  {
    return false;
  }
  virtual bool GetTextFromClipboard(std::string& str)
  {
    str.clear();
    return false;
  }
  virtual bool SetTextInClipboard(const char* /*str*/) { return false; }
  virtual bool SetFilePathInClipboard(const char* /*path*/) { return false; }
  virtual bool InitiateExternalFileDragDrop(const char* /*path*/, const IBounds& /*iconBounds*/) { return false; }
  // [ui] Platform fonts. Default for a file or resource: the bytes from ReadResourceOrFile(name, "ttf")
  // as a MemoryFont (null when absent or not a font), read once per font id and kept for the
  // process, so a known id loads even if its file has gone. Installed fonts by family: null (none
  // known).
  virtual PlatformFontPtr LoadPlatformFont(const char* fontID, const char* fileNameOrResource);
  virtual PlatformFontPtr LoadPlatformFont(const char* /*fontID*/, const char* /*familyName*/, int /*style*/)
  {
    return nullptr;
  }
  // [ui] Default: nothing (a platform keeps a copy for its text entry).
  virtual void CachePlatformFont(const char* /*fontID*/, PlatformFont& /*font*/) {}
  // [ui] Opens a text entry showing text; when it closes the platform calls ApplyTextFieldResult
  // (or DismissTextField without an answer). Default: nothing (no native text entry).
  virtual void OpenNativeTextField(int /*paramIdx*/, const char* /*text*/, const IBounds& /*bounds*/, int /*length*/,
                                   const ITextStyle& /*style*/)
  {
  }
  // [ui] Shows menu; returns it when it was answered synchronously (its chosen item -1 when
  // dismissed), null when the answer comes later through DeliverMenuChoice. Default (no menu
  // service): dismissed at once.
  virtual IPopupMenu* OpenNativeMenu(IPopupMenu& menu, const IBounds& /*bounds*/, bool /*isAsync*/)
  {
    menu.SetChosenItemIdx(-1);
    return &menu;
  }

  // --- scale, surface and loading ------------------------------------------------------------------
  // [ui] The monitor's scale as the platform reports it; base 1.0.
  virtual float MonitorScale() const { return 1.f; }
  // [ui] platform. Resizes the host window after ResizeEditor; default nothing.
  virtual void ResizeHostWindow(bool /*delegateResized*/) {}
  // [ui] backend. Recreates the drawing surface for the current size and scales.
  virtual void RebuildSurface() = 0;
  // [ui] A bitmap from encoded bytes, named for the cache; targetScale 0 = ceil(PixelScale()).
  virtual IFramedBitmap LoadFramedBitmap(const char* name, const void* data, int dataSize, int nStates = 1,
                                         bool framesSideBySide = false, int targetScale = 0);
  // [ui] A bitmap by file or resource name, choosing the "@Nx" variant for targetScale.
  virtual IFramedBitmap LoadFramedBitmap(const char* fileName, int nStates = 1, bool framesSideBySide = false,
                                         int targetScale = 0);
  // [ui] Vector images are not read by this editor: empty results.
  virtual ISVG LoadSVG(const char* /*name*/, const void* /*data*/, int /*dataSize*/) { return {}; }
  virtual ISVG LoadSVG(const char* /*fileNameOrResource*/) { return {}; }
  // [ui] The bytes of a resource or file (empty on failure).
  virtual std::vector<std::uint8_t> ReadResourceOrFile(const char* fileNameOrResource, const char* type);

  // --- backend loaders and text ----------------------------------------------------------------------
  // [ui] backend. Decodes encoded bytes into a bitmap at the given scale; null on failure.
  virtual std::unique_ptr<APIBitmap> LoadAPIBitmap(const char* name, const void* data, int dataSize, int scale) = 0;
  // [ui] backend. Decodes a file path (kAbsolutePath) or a stored resource (kStoredResource, read with
  // ResourceStore().ReadModuleResource) at the given scale; null on failure.
  virtual std::unique_ptr<APIBitmap> LoadAPIBitmap(const char* fileNameOrResource, int scale,
                                                   EResourceLocation location, const char* ext) = 0;
  // [ui] backend. A transparent layer bitmap of width x height pixels.
  virtual std::unique_ptr<APIBitmap> CreateAPIBitmap(int width, int height, float scale, double drawScale,
                                                     bool cacheable) = 0;
  // [ui] backend. Makes a typeface from the platform font's data and caches it under (fontID, 1); an id
  // already cached counts as success.
  virtual bool LoadAPIFont(const char* fontID, PlatformFont& font) = 0;
  // [ui] backend. Measures str in the style, sets bounds to its box placed by the alignment rules, and
  // returns its width; 0 and empty bounds for an unknown font.
  virtual float BackendTextExtent(const ITextStyle& text, const char* str, IBounds& bounds) = 0;
  // [ui] backend. Draws one line of text in bounds by the style's alignment.
  virtual void BackendWriteText(const ITextStyle& text, const char* str, const IBounds& bounds,
                                const IBlendMode* blend) = 0;
  // [ui] Draw scale x screen scale: device pixels per editor unit.
  float PixelScale() const { return mDrawScale * mScreenScale; }

  // --- construction and the control list ------------------------------------------------------------
  // Loads fileName (1 frame, vertical) and puts a bitmap control of its frame size at index 0.
  // Returns the control, or null when the bitmap did not load.
  IControl* AddBackdrop(const char* fileName);
  // Attaches control (taking ownership) with a tag (-1 none) and group. A tag that is already used
  // makes it return null; the rejected control is destroyed, so no caller pointer may outlive it.
  IControl* AddControl(std::unique_ptr<IControl> control, int tag = -1, const char* group = "");
  IControl* AddControl(IControl* control, int tag = -1, const char* group = "");
  IControl* FindControlByTag(int tag) const;
  IControl* ControlAt(int idx) const;
  int NControls() const { return static_cast<int>(mControls.size()); }
  int ControlIndex(const IControl* control) const;

  // Every listed control, then the performance display, corner resizer, text entry and popup
  // controls if present, then the further controls.
  void VisitAllControls(const IControlFunction& f);
  void VisitListedControls(const IControlFunction& f);
  void VisitControlsOfParam(int paramIdx, const IControlFunction& f);
  void MarkAllDirty();
  void MarkAllClean();
  // Releases captures (ending their gestures), forgets mouse-over and prompts, deletes all owned
  // controls (the list last to first) and clears the tag map.
  void DropAllControls();
  // Detaches and deletes one listed control: its captures end as ReleaseCapturedControls ends
  // them, and the context forgets it. False when it is not in the list.
  bool RemoveControl(IControl* control);
  // After a user change of a parameter from source, every other control linked to it follows.
  void SyncSiblingControls(IControl& source, int valueSlot);

  void SetHoverTracking(bool enable) { mEnableMouseOver = enable; }
  // Tooltips need mouse-over: enabling them enables it too.
  void SetTooltipsOn(bool enable);
  void SetSingleClipDrawing(bool strict) { mStrict = strict; }
  void SetRelayoutOnResize(bool relayout) { mLayoutOnResize = relayout; }
  void SetResizerMode(int mode) { mResizerMode = mode; }
  int ResizerMode() const { return mResizerMode; }
  void SetFallbackKeyHandler(IKeyHandlerFunc f) { mKeyHandlerFunc = std::move(f); }
  // The fallback key handler's answer; false when none is set.
  bool CallFallbackKeyHandler(const IKeyPress& key, bool isUp) { return mKeyHandlerFunc && mKeyHandlerFunc(key, isUp); }
  void SetFrameTickHook(IDisplayTickFunc f) { mDisplayTickFunc = std::move(f); }
  void SetMultiTouch(bool enable) { mEnableMultiTouch = enable; }

  // The special controls (optional, owned). Setting one replaces (and deletes) the previous.
  void SetCornerResizer(std::unique_ptr<IControl> control);
  void SetPerfDisplay(std::unique_ptr<IControl> control);
  void AddFurtherControl(std::unique_ptr<IControl> control);
  IControl* CornerResizer() const { return mCornerResizer.get(); }

  // --- scales and size ----------------------------------------------------------------------------
  float ZoomFactor() const { return mDrawScale; }
  float ScreenScale() const { return mScreenScale; }
  // Called by the platform when the monitor's scale is known or changes: stores it, has the
  // windows resized, lets every control adapt (OnZoomChanged), marks all dirty and rebuilds the
  // surface. A scale that is not a positive number is ignored.
  void StoreMonitorScale(float scale);
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int WindowWidth() const { return static_cast<int>(static_cast<float>(mWidth) * mDrawScale); }
  int WindowHeight() const { return static_cast<int>(static_cast<float>(mHeight) * mDrawScale); }
  int FrameRate() const { return mFPS; }
  float MinScale() const { return mMinScale; }
  float MaxScale() const { return mMaxScale; }
  IBounds GetBounds() const { return {0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)}; }

  // Resizes the editor, clamping the scale to [0.5, 4.0]; nothing when nothing changes.
  void ResizeEditor(int w, int h, float scale, bool needsPlatformResize = true);
  void SetResizingInProgress(bool inProgress) { mResizingInProgress = inProgress; }
  bool ResizingInProgress() const { return mResizingInProgress; }
  // Ends a drag resize: in scale mode every control hears OnZoomChanged and is marked dirty; in
  // size mode only the corner resizer is marked dirty.
  void FinishDragResize();
  // Set by the corner resizer on mouse-up; OnPointerUp resizes to it and clears it.
  void SetPendingSnapScale(float scale) { mPendingSnapScale = scale; }
  float PendingSnapScale() const { return mPendingSnapScale; }
  void SetShiftDuringResize(bool held) { mShiftDuringResize = held; }
  bool ShiftDuringResize() const { return mShiftDuringResize; }

  // --- drawing cycle ----------------------------------------------------------------------------------
  // Appends the padded rectangle of every control that needs repainting; true if any.
  bool CollectDirtyRegions(IBoundsList& rects);
  // Redraws the given regions (nothing, not even StartFrame, for an empty list).
  void PaintRegions(const IBoundsList& rects);
  // Draws one control clipped to bounds at the given pixel scale.
  void PaintControl(IControl& control, const IBounds& bounds, float scale);
  bool StrictDrawing() const { return mStrict; }
  const IBounds& ClipRect() const { return mClipRect; }

  // --- input dispatch (called by the window host, editor units) -------------------------------------
  // [ui] Every point finds its control and captures it. A host view container is offered a click
  // on a parameter first; a right click on a parameter opens the context menu; otherwise a
  // gesture begins on every parameter of the control and the control hears OnPointerDown.
  void OnPointerDown(const IMouseStateList& points);
  // [ui] The captured controls hear OnPointerUp, their gestures end and the captures go; a
  // drag-resize finishes (at the pending snapped scale, if set); a single mouse point then
  // updates the mouse-over control.
  void OnPointerUp(const IMouseStateList& points);
  // [ui] Resizes while a drag-resize runs; otherwise moves (dX or dY not 0) reach the captured
  // controls.
  void OnPointerDrag(const IMouseStateList& points);
  // [ui] The control's OnDoubleClick, or OnPointerDown for a control that treats double clicks
  // as single clicks. True when a control was hit.
  bool OnDoubleClick(float x, float y, const IMouseKeys& mod);
  // [ui] Tracks the mouse-over control (never the background). True when a control is under it.
  bool OnHover(float x, float y, const IMouseKeys& mod);
  // [ui] The pointer left the editor: arrow cursor, every control hears OnHoverEnd.
  void OnHoverEnd();
  // [ui] delta in wheel notches. True when a control was hit.
  bool OnWheel(float x, float y, const IMouseKeys& mod, float delta);
  // [ui] The control under the point (not the background) gets the key; what it does not handle
  // goes to the fallback key handler. True when handled.
  bool OnKeyDown(float x, float y, const IKeyPress& key);
  bool OnKeyUp(float x, float y, const IKeyPress& key);
  // [ui] The topmost visible control that accepts drops and contains the point, else the control
  // under the point.
  void OnDropText(const char* str, float x, float y);
  void OnDropPaths(const std::vector<std::string>& paths, float x, float y);

  // [ui] The control that receives an event at (x, y), or null: a captured control for pointerId,
  // else the open popup or text-entry control, the corner resizer or performance display under the
  // point, else the topmost listed control hit (skipping hidden, mouse-transparent and disabled
  // ones). A hover scan never returns the background and stores the index found as the
  // mouse-over index; it finds nothing while hover tracking is off. With capture, the control
  // found is captured for pointerId.
  IControl* ControlUnderPointer(float x, float y, bool capture = false, bool hoverScan = false,
                                std::int64_t pointerId = 0);
  // [ui] Ends every capture: the gestures begun by the captured controls end and a hidden pointer
  // is shown again where it was hidden.
  void ReleaseCapturedControls();
  bool ControlIsCaptured(const IControl* control) const;
  IControl* MouseOverControl() const { return mMouseOver; }
  int MouseOverIndex() const { return mMouseOverIdx; }
  // Where the last single-pointer mouse-down happened (-1, -1 before the first).
  float PressX() const { return mPressX; }
  float PressY() const { return mPressY; }

  // --- prompts and menus ---------------------------------------------------------------------------------
  // [ui] A value menu for an enumeration (or an integer with display texts) with the current text
  // checked, else a text entry with the current value (and unit, if the control asks for it).
  void AskForValue(IControl& control, const IBounds& bounds, int valueSlot);
  // [ui] Opens a text entry for the control's slot showing str in the given style.
  void OpenTextField(IControl& control, const ITextStyle& text, const IBounds& bounds, const char* str, int valueSlot);
  // [ui] The platform's text entry closed with str: a slot with a parameter takes the value the
  // parameter reads from it (typed text that is not a value leaves it unchanged), otherwise the
  // control hears OnTextFieldDone.
  void ApplyTextFieldResult(const char* str);
  // [ui] The platform's text entry closed without an answer.
  void DismissTextField();
  // [ui] Releases captures and shows menu for the control. A synchronous answer is delivered at
  // once; a platform that answers later calls DeliverMenuChoice.
  void OpenMenuFor(IControl& control, IPopupMenu& menu, const IBounds& bounds, int valueSlot, bool asContextMenu);
  // [ui] Lets the control fill the shared menu and opens it at (x, y) as a context menu; nothing
  // opens for an empty menu.
  void OpenContextMenu(IControl& control, int paramIdx, float x, float y);
  // [ui] The answer to the open menu (the menu, whose chosen item may be -1, or null for none):
  // the control hears OnContextMenuChoice or OnMenuChoice, then the gestures on its parameters end.
  void DeliverMenuChoice(IPopupMenu* menu);
  IControl* ControlInTextEntry() const { return mInTextEntry; }
  IControl* ControlInPopupMenu() const { return mInPopupMenu; }

  // --- text and bitmaps -----------------------------------------------------------------------------
  // One line of text; nothing for a null or empty string.
  void WriteText(const ITextStyle& text, const char* str, const IBounds& bounds, const IBlendMode* blend = nullptr);
  // The text box of a rotated style: bounds rotated about (tx, ty), which are returned for the
  // backend to translate to before rotating. For angle 0 bounds are unchanged.
  void AdjustForTextRotation(const ITextStyle& text, IBounds& bounds, float& tx, float& ty) const;
  // Draws frame (1-based, clamped) of a framed bitmap into rect; nothing when not loaded.
  void BlitFrame(const IFramedBitmap& bitmap, const IBounds& rect, int frame, const IBlendMode* blend = nullptr);

  // --- paths built on the primitives (editor units, mapped by the path transform) -------------------
  void ShapeLine(float x1, float y1, float x2, float y2);
  void ShapeTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
  void ShapeRect(const IBounds& bounds);
  void ShapeRoundRect(const IBounds& bounds, float ctl, float ctr, float cbr, float cbl);
  void ShapeCircle(float cx, float cy, float r);
  void ShapeEllipse(float x, float y, float r1, float r2, float angle = 0.f);
  void ShapeEllipse(const IBounds& bounds);
  void ShapeConvexPolygon(const float* x, const float* y, int nPoints);

  // --- path transform --------------------------------------------------------------------------------
  void ShapeTransformSave();
  // Pops the saved transform and applies it; nothing when the stack is empty.
  void ShapeTransformRestore();
  void ShapeTransformReset(bool clearStack = false);
  // Each multiplies on the right: the new step acts on coordinates before the existing ones.
  void ShapeTransformTranslate(float x, float y);
  void ShapeTransformScale(float sx, float sy);
  void ShapeTransformRotate(float degrees);
  void ShapeTransform(const IMatrix& m);
  const IMatrix& ShapeTransformMatrix() const { return mTransform; }
  std::size_t ShapeTransformDepth() const { return mTransformStack.size(); }

  // --- layers ------------------------------------------------------------------------------------------
  // Opens an offscreen layer covering r (editor units) that receives all drawing until EndLayer.
  // Returns false (and opens nothing) when the backend could not make the bitmap.
  bool StartLayer(const IBounds& r, bool cacheable = false);
  // Closes the top layer and returns it; null when none is open.
  ILayerPtr EndLayer();
  ILayer* TopLayer() const { return mLayers.empty() ? nullptr : mLayers.back().get(); }

  // --- resources -----------------------------------------------------------------------------------------
  // The store bitmaps and fonts are read from (IResourceStore::Default() unless set).
  const IResourceStore& ResourceStore() const;
  void SetResourceStore(const IResourceStore* store) { mResourceStore = store; }
  // The process-wide caches of decoded bitmaps and vector images.
  static SharedCache<APIBitmap>& BitmapCache();
  static SharedCache<ISVG>& SVGCache();

  iplug::IGEditorDelegate* GetDelegate() const { return mDelegate; }
  // The menu shared by value prompts and context menus.
  IPopupMenu& PromptMenu() { return mPromptMenu; }
  // The host's view container (null when the host gave none); not owned.
  // (Hides the host adapter's SetViewContainer, which the adapter reaches through its base.)
  void SetViewContainer(IHostViewContainer* container) { mViewContainer = container; }
  IHostViewContainer* ViewContainer() const { return mViewContainer; }
  int CursorKind() const { return mCursorKind; }
  bool CursorHidden() const { return mCursorHidden; }
  // Where the pointer was when it was hidden (editor units; -1, -1 before it ever was).
  void GetHiddenPointerPosition(float& x, float& y) const
  {
    x = mHiddenCursorX;
    y = mHiddenCursorY;
  }
  bool TooltipsEnabled() const { return mEnableTooltips; }
  bool HoverTracking() const { return mEnableMouseOver; }
  // Seconds between the last frames, a ring written by StartFrame while a performance display
  // exists.
  const std::array<float, kPerfSamples>& FrameTimes() const { return mFrameTimes; }

protected:
  // Resolves a requested bitmap scale: 0 means ceil(screen scale x draw scale).
  int ResolveTargetScale(int targetScale) const;
  // Frames the bitmap at targetScale: caches a fresh bitmap at that scale, or redraws it there.
  IFramedBitmap FinishBitmapLoad(std::unique_ptr<APIBitmap> bitmap, const char* name, int nStates,
                                 bool framesSideBySide, int targetScale);
  // Looks for name cached at any scale, in the search order for targetScale.
  APIBitmap* SearchBitmapCache(const char* name, int targetScale, int& sourceScale) const;
  void SetScales(float screenScale, float drawScale)
  {
    mScreenScale = screenScale;
    mDrawScale = drawScale;
  }

private:
  // A pointer's hold on a control, with the parameters whose gesture its mouse-down began (each
  // ends when the capture does, however it ends).
  struct Capture
  {
    IControl* mControl = nullptr;
    std::vector<int> mGestures;
  };

  // Ends the capture's gestures (in the order they began).
  void EndGestures(const Capture& capture);
  // Forgets every reference to a control that is about to go.
  void ForgetControl(const IControl* control);
  // Offers a click on paramIdx to the host view container; true when the host took it.
  bool OfferClickToHost(int paramIdx, const IMouseKeys& mod);
  bool SkippedByScan(const IControl& control, bool hoverScan) const;
  template <typename Drop> void DispatchDrop(float x, float y, const Drop& drop);

protected:
  // The editor delegate, and the host's view container (null when the host gave none).
  iplug::IGEditorDelegate* mDelegate;
  IHostViewContainer* mViewContainer = nullptr;

  // Controls: the list (index 0 is the background, later ones drawn later and hit first), their
  // tags, and the optional special controls drawn after the list.
  std::vector<std::unique_ptr<IControl>> mControls;
  std::unordered_map<int, IControl*> mCtrlTags;
  std::unique_ptr<IControl> mCornerResizer;
  std::unique_ptr<IControl> mPerfDisplay;
  std::vector<std::unique_ptr<IControl>> mFurtherControls;

  // Size (editor units), frame rate and scales.
  int mWidth;
  int mHeight;
  int mFPS;
  float mScreenScale = 1.f;
  float mDrawScale;
  float mMinScale = kMinScale;
  float mMaxScale = kMaxScale;

  // Drawing options.
  bool mStrict = false;
  bool mLayoutOnResize = false;

  // Pointer input: captures by pointer id, hover tracking, the last single mouse-down.
  std::unordered_map<std::int64_t, Capture> mCaptures;
  bool mEnableMouseOver = false;
  bool mEnableTooltips = false;
  bool mEnableMultiTouch = false;
  IControl* mMouseOver = nullptr;
  int mMouseOverIdx = -1;
  float mPressX = -1.f;
  float mPressY = -1.f;

  // Keys and frame ticks.
  IKeyHandlerFunc mKeyHandlerFunc;
  IDisplayTickFunc mDisplayTickFunc;

  // Prompts: the shared menu, the control (and slot) in text entry and in a popup menu.
  IPopupMenu mPromptMenu;
  IControl* mInTextEntry = nullptr;
  int mTextEntryValIdx = -1;
  IControl* mInPopupMenu = nullptr;
  int mPopupMenuValIdx = -1;
  bool mIsContextMenu = false;

  // Drag-resize by the corner handle.
  bool mResizingInProgress = false;
  int mResizerMode = kResizeScale;
  float mPendingSnapScale = 0.f; // 0 = none
  bool mShiftDuringResize = false;

  // Cursor: its kind, and whether (and where, editor units) it was hidden.
  int mCursorKind = kCursorArrow;
  bool mCursorHidden = false;
  float mHiddenCursorX = -1.f;
  float mHiddenCursorY = -1.f;

  // Performance display timing.
  double mPrevTimestamp = 0.0;
  std::array<float, kPerfSamples> mFrameTimes{};
  int mFrameTimeIdx = 0;

  // Path state.
  std::vector<IMatrix> mTransformStack;
  IMatrix mTransform;
  IBounds mClipRect;

  std::vector<ILayerPtr> mLayers;
  const IResourceStore* mResourceStore = nullptr;
};

} // namespace igraphics
