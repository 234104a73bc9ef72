#pragma once

#include "graphics/APIBitmap.h"

#include <string>

namespace igraphics
{

// A light value naming a cached backend bitmap cut into N frames. Copying it does not copy the
// image: the bitmap cache owns the APIBitmap. W and H are the bitmap's size in editor units
// (pixels divided by its scale, truncated). A null bitmap means "not loaded": draw nothing.
class IFramedBitmap
{
public:
  IFramedBitmap() = default;
  IFramedBitmap(APIBitmap* bitmap, int nFrames, bool framesSideBySide, std::string name = {})
      : mAPIBitmap(bitmap), mN(nFrames < 1 ? 1 : nFrames), mFramesSideBySide(framesSideBySide),
        mResourceName(std::move(name))
  {
    if (bitmap && bitmap->Scale() > 0.f)
    {
      mW = static_cast<int>(static_cast<float>(bitmap->Width()) / bitmap->Scale());
      mH = static_cast<int>(static_cast<float>(bitmap->Height()) / bitmap->Scale());
    }
  }

  bool IsValid() const { return mAPIBitmap != nullptr; }
  APIBitmap* GetAPIBitmap() const { return mAPIBitmap; }
  int W() const { return mW; }
  int H() const { return mH; }
  int N() const { return mN; }
  bool FramesSideBySide() const { return mFramesSideBySide; }
  const std::string& ResourceName() const { return mResourceName; }
  float Scale() const { return mAPIBitmap ? mAPIBitmap->Scale() : 1.f; }
  float DrawScale() const { return mAPIBitmap ? mAPIBitmap->DrawScale() : 1.f; }
  int FrameWidth() const { return mFramesSideBySide ? mW / mN : mW; }
  int FrameHeight() const { return mFramesSideBySide ? mH : mH / mN; }

private:
  APIBitmap* mAPIBitmap = nullptr;
  int mW = 0;
  int mH = 0;
  int mN = 1;
  bool mFramesSideBySide = false;
  std::string mResourceName;
};

} // namespace igraphics
