// Bitmap and typeface loading of the graphics context: scale variants, the shared bitmap cache
// and redrawing a bitmap at another scale.
#include "graphics/IGraphics.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace igraphics
{

int IGraphics::ResolveTargetScale(int targetScale) const
{
  if (targetScale > 0)
    return targetScale;
  const int s = static_cast<int>(std::ceil(mScreenScale * mDrawScale));
  return s < 1 ? 1 : s;
}

APIBitmap* IGraphics::SearchBitmapCache(const char* name, int targetScale, int& sourceScale) const
{
  for (const int n : ScaleSearchOrder(targetScale))
    if (APIBitmap* b = BitmapCache().Find(name, n))
    {
      sourceScale = n;
      return b;
    }
  return nullptr;
}

IFramedBitmap IGraphics::FinishBitmapLoad(std::unique_ptr<APIBitmap> fresh, const char* name, int nStates,
                                          bool framesSideBySide, int targetScale)
{
  APIBitmap* source = fresh.get();
  if (!source)
    return {};
  if (source->Scale() == static_cast<float>(targetScale))
    return IFramedBitmap(CacheImage(std::move(fresh), name), nStates, framesSideBySide, name);
  if (APIBitmap* scaled = RescaleImage(*source, name, targetScale))
    return IFramedBitmap(scaled, nStates, framesSideBySide, name);
  // No layer could be made: use the bitmap at its own scale (it still draws at the right size).
  return IFramedBitmap(CacheImage(std::move(fresh), name), nStates, framesSideBySide, name);
}

IFramedBitmap IGraphics::LoadFramedBitmap(const char* fileName, int nStates, bool framesSideBySide, int targetScale)
{
  if (!fileName || !*fileName)
    return {};
  std::lock_guard lock(BitmapCache().Mutex());
  targetScale = ResolveTargetScale(targetScale);
  if (APIBitmap* cached = BitmapCache().Find(fileName, targetScale))
    return IFramedBitmap(cached, nStates, framesSideBySide, fileName);

  const std::string_view name(fileName);
  const auto dot = name.find_last_of('.');
  const std::string ext(dot == std::string_view::npos ? name : name.substr(dot + 1));
  if (!ExtensionSupported(ext.c_str()))
    return {};

  std::string located;
  int sourceScale = targetScale;
  const EResourceLocation location = ResourceStore().FindScaledImage(name, ext, located, targetScale, sourceScale);
  APIBitmap* cached = nullptr;
  if (location != kNotFound)
  {
    if (sourceScale != targetScale)
      cached = BitmapCache().Find(fileName, sourceScale);
    if (!cached)
      return FinishBitmapLoad(LoadAPIBitmap(located.c_str(), sourceScale, location, ext.c_str()), fileName, nStates,
                              framesSideBySide, targetScale);
  }
  else
  {
    cached = SearchBitmapCache(fileName, targetScale, sourceScale);
  }
  if (!cached)
    return {};
  if (APIBitmap* scaled = RescaleImage(*cached, fileName, targetScale))
    return IFramedBitmap(scaled, nStates, framesSideBySide, fileName);
  return IFramedBitmap(cached, nStates, framesSideBySide, fileName);
}

IFramedBitmap IGraphics::LoadFramedBitmap(const char* name, const void* data, int dataSize, int nStates,
                                          bool framesSideBySide, int targetScale)
{
  if (!name || !*name)
    return {};
  std::lock_guard lock(BitmapCache().Mutex());
  targetScale = ResolveTargetScale(targetScale);
  int sourceScale = targetScale;
  if (APIBitmap* cached = SearchBitmapCache(name, targetScale, sourceScale))
  {
    if (sourceScale == targetScale)
      return IFramedBitmap(cached, nStates, framesSideBySide, name);
    if (APIBitmap* scaled = RescaleImage(*cached, name, targetScale))
      return IFramedBitmap(scaled, nStates, framesSideBySide, name);
    return IFramedBitmap(cached, nStates, framesSideBySide, name);
  }
  if (!data || dataSize <= 0)
    return {};
  return FinishBitmapLoad(LoadAPIBitmap(name, data, dataSize, 1), name, nStates, framesSideBySide, targetScale);
}

APIBitmap* IGraphics::RescaleImage(const APIBitmap& bitmap, const char* name, int targetScale)
{
  if (bitmap.Scale() <= 0.f || targetScale < 1)
    return nullptr;
  const float savedScreenScale = mScreenScale;
  const float savedDrawScale = mDrawScale;
  const IMatrix savedTransform = mTransform;
  mScreenScale = static_cast<float>(targetScale);
  mDrawScale = bitmap.DrawScale();
  mTransform = IMatrix();

  const IBounds r(0.f, 0.f, static_cast<float>(bitmap.Width()) / bitmap.Scale(),
                  static_cast<float>(bitmap.Height()) / bitmap.Scale());
  const bool started = StartLayer(r, true);
  if (started)
  {
    // The blit only reads the bitmap; the frame record does not own it.
    BlitImage(IFramedBitmap(const_cast<APIBitmap*>(&bitmap), 1, false), r, 0.f, 0.f, nullptr);
  }

  // Back to the window's scales before the layer ends: ending it puts back the clip and the
  // transform of whatever was being drawn (a load during painting keeps drawing where it was),
  // and those are in the window's pixels, not the target scale's.
  mScreenScale = savedScreenScale;
  mDrawScale = savedDrawScale;
  mTransform = savedTransform;
  ILayerPtr layer = started ? EndLayer() : nullptr;
  if (!started)
    ShapeSetTransform(mTransform);
  if (!layer || !layer->GetAPIBitmap())
    return nullptr;
  return CacheImage(layer->TakeAPIBitmap(), name);
}

APIBitmap* IGraphics::CacheImage(std::unique_ptr<APIBitmap> bitmap, const char* cacheName)
{
  if (!bitmap)
    return nullptr;
  const double scale = bitmap->Scale();
  return BitmapCache().Add(std::move(bitmap), cacheName ? cacheName : "", scale);
}

void IGraphics::UncacheImage(const APIBitmap* bitmap)
{
  BitmapCache().Remove(bitmap);
}

std::vector<std::uint8_t> IGraphics::ReadResourceOrFile(const char* fileNameOrResource, const char* type)
{
  if (!fileNameOrResource || !type)
    return {};
  return ResourceStore().ReadResourceOrFile(fileNameOrResource, type);
}

PlatformFontPtr IGraphics::LoadPlatformFont(const char* fontID, const char* fileNameOrResource)
{
  if (!fontID)
    return nullptr;
  // The bytes of every font file that held a font, by font id, for the life of the process: a
  // later editor makes its typeface from them without reading the file again (which may have
  // gone since), as the typeface caches are emptied whenever the last editor closes.
  static std::mutex sMutex;
  static std::map<std::string, std::vector<std::uint8_t>, std::less<>> sKept;
  std::lock_guard lock(sMutex);
  auto kept = sKept.find(std::string_view(fontID));
  if (kept == sKept.end())
  {
    std::vector<std::uint8_t> bytes = ReadResourceOrFile(fileNameOrResource, "ttf");
    if (bytes.empty() || !FontFileInfo(bytes, 0).IsValid())
      return nullptr;
    kept = sKept.emplace(fontID, std::move(bytes)).first;
  }
  return std::make_unique<MemoryFont>(kept->second);
}

bool IGraphics::LoadTypeface(const char* fontID, const char* fileNameOrResource)
{
  if (!fontID || !*fontID)
    return false;
  PlatformFontPtr font = LoadPlatformFont(fontID, fileNameOrResource);
  if (!font || !LoadAPIFont(fontID, *font))
    return false;
  CachePlatformFont(fontID, *font);
  return true;
}

bool IGraphics::LoadTypeface(const char* fontID, const char* familyName, int style)
{
  if (!fontID || !*fontID)
    return false;
  PlatformFontPtr font = LoadPlatformFont(fontID, familyName, style);
  if (!font || !LoadAPIFont(fontID, *font))
    return false;
  CachePlatformFont(fontID, *font);
  return true;
}

} // namespace igraphics
