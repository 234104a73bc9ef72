#include "host/HostGui.h"

#include "aax/AAX_IEffectGUI.h"
#include "aax/AAX_IViewContainer.h"
#include "dll/native/HeadlessParentView.h"
#include "host/AAXHostTool.h"
#include "host/AAXPluginLibrary.h"
#include "host/HostInstance.h"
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
class HeadlessViewContainer : public AAX_IViewContainer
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

  bool WritePNG(const std::string& path) const { return WritePngRGBA(path, mFrame.data(), mWidth, mHeight); }

  OrvaneHeadlessParentView mParent;
  std::vector<uint8_t> mFrame; // straight RGBA
  int mWidth = 0;
  int mHeight = 0;
  int mFrames = 0;
  AAX_Point mAskedSize;
  int mResizes = 0;
};
} // namespace

int RunGui(const AAXPluginLibrary& library, const HostComponent& component, const GuiArgs& args, std::ostream& out,
           std::ostream& err)
{
  HostInstance instance(library, component);
  std::string error;
  if (!instance.Create(48000.0, error))
  {
    err << "orvane-aaxhost: " << error << "\n";
    return kAAXHostFailed;
  }
  std::unique_ptr<AAX_IEffectGUI> gui(library.CreateEffectGUI());
  if (!gui || gui->Initialize(&instance) != AAX_SUCCESS)
  {
    err << "orvane-aaxhost: the library made no GUI object\n";
    return kAAXHostFailed;
  }
  AAX_Point size;
  gui->GetViewSize(&size);
  out << "view size " << size.horz << "x" << size.vert << "\n";
  HeadlessViewContainer view;
  gui->SetViewContainer(&view);
  for (int i = 0; i < args.mTicks; ++i)
  {
    gui->TimerWakeup();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  gui->SetViewContainer(nullptr);
  gui->Uninitialize();
  gui.reset();
  out << "frames presented " << view.mFrames << "\n";
  if (!args.mScreenshot.empty())
  {
    if (view.mFrame.empty())
    {
      err << "orvane-aaxhost: the editor drew nothing (no editor is installed in the library)\n";
      return kAAXHostFailed;
    }
    if (!view.WritePNG(args.mScreenshot))
    {
      err << "orvane-aaxhost: " << args.mScreenshot << ": cannot be written\n";
      return kAAXHostFailed;
    }
    out << "screenshot " << args.mScreenshot << " " << view.mWidth << "x" << view.mHeight << "\n";
  }
  return kAAXHostOk;
}
} // namespace orvane::aaxhost
