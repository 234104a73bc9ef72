#include "host/HostGuiView.h"

#include "dll/native/HeadlessParentView.h"
#include "host/PngFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace orvane::aaxhost
{
namespace
{
// The host's view: the headless parent, the size the editor asked for, the last frame.
class HeadlessViewContainer : public HostGuiView
{
public:
  HeadlessViewContainer()
  {
    mParent.mUser = this;
    mParent.mPresent = [](void* user, const uint8_t* pixels, int width, int height, int stride)
    {
      auto* self = static_cast<HeadlessViewContainer*>(user);
      self->mWidth = width;
      self->mHeight = height;
      self->mFrame.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
          uint32_t argb = 0;
          std::memcpy(&argb, pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) + x * 4, 4);
          UnpremultiplyARGB(argb, self->mFrame.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4);
        }
      ++self->mFrames;
    };
  }
  void* GetPtr() override { return &mParent; }
  AAX_Result SetViewSize(const AAX_Point& size) override
  {
    mAskedSize = size;
    ++mResizes;
    return AAX_SUCCESS;
  }

  void Wait(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void ReportClosed(std::ostream& out) override { out << "frames presented " << mFrames << "\n"; }
  bool WriteScreenshot(const std::string& path, int& width, int& height, std::string& error) override
  {
    if (mFrame.empty())
    {
      error = "the editor drew nothing (no editor is installed in the library)";
      return false;
    }
    if (!WritePngRGBA(path, mFrame.data(), mWidth, mHeight))
    {
      error = path + ": cannot be written";
      return false;
    }
    width = mWidth;
    height = mHeight;
    return true;
  }

  OrvaneHeadlessParentView mParent;
  std::vector<uint8_t> mFrame; // straight RGBA
  int mWidth = 0;
  int mHeight = 0;
  int mFrames = 0;
  AAX_Point mAskedSize;
  int mResizes = 0;
};
} // namespace

std::unique_ptr<HostGuiView> MakeHostGuiView(int /*width*/, int /*height*/, std::string& /*error*/)
{
  return std::make_unique<HeadlessViewContainer>();
}
} // namespace orvane::aaxhost
