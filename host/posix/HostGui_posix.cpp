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
    // Kept as presented; converted only when a screenshot is written.
    mParent.mPresent = [](void* user, const uint8_t* pixels, int width, int height, int stride)
    {
      auto* self = static_cast<HeadlessViewContainer*>(user);
      const size_t row = static_cast<size_t>(width) * 4;
      self->mWidth = width;
      self->mHeight = height;
      self->mFrame.resize(row * static_cast<size_t>(height));
      for (int y = 0; y < height; ++y)
        std::memcpy(self->mFrame.data() + static_cast<size_t>(y) * row,
                    pixels + static_cast<size_t>(y) * static_cast<size_t>(stride), row);
      ++self->mFrames;
    };
  }
  // [ui] AAX_IViewContainer hooks. No window to resize: every size is accepted.
  void* GetPtr() override { return &mParent; }
  AAX_Result SetViewSize(const AAX_Point&) override { return AAX_SUCCESS; }

  // [ui] HostGuiView hooks; each presented frame is copied, so Capture keeps its default.
  void Wait(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void ReportClosed(std::ostream& out) override { out << "frames presented " << mFrames << "\n"; }
  bool WriteScreenshot(const std::string& path, int& width, int& height, std::string& error) override
  {
    if (mFrame.empty())
    {
      error = "the editor drew nothing (no editor is installed in the library)";
      return false;
    }
    std::vector<uint8_t> rgba(mFrame.size());
    for (size_t i = 0; i < mFrame.size(); i += 4)
    {
      uint32_t argb = 0;
      std::memcpy(&argb, mFrame.data() + i, 4);
      UnpremultiplyARGB(argb, rgba.data() + i);
    }
    if (!WritePngRGBA(path, rgba.data(), mWidth, mHeight))
    {
      error = path + ": cannot be written";
      return false;
    }
    width = mWidth;
    height = mHeight;
    return true;
  }

  OrvaneHeadlessParentView mParent;
  std::vector<uint8_t> mFrame; // premultiplied 0xAARRGGBB words, rows packed
  int mWidth = 0;
  int mHeight = 0;
  int mFrames = 0;
};
} // namespace

std::unique_ptr<HostGuiView> MakeHostGuiView(int /*width*/, int /*height*/, std::string& /*error*/)
{
  return std::make_unique<HeadlessViewContainer>();
}
} // namespace orvane::aaxhost
