#pragma once

// A small editor of plain controls for the window tests, opened the way a host opens the
// plug-in's editor (through the editor delegate), with the Windows context's test seams.

#include "IPlug/IGEditorDelegate.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"
#include "graphics/windows/IGraphicsWin.h"
#include "graphics/windows/WinUTF.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace igraphics::test
{

// A rectangle in one of two colours by its value (below or from 0.5).
class SwatchControl : public IControl
{
public:
  SwatchControl(const IBounds& r, IRgba off, IRgba on) : IControl(r), mOff(off), mOn(on) {}
  void Paint(IGraphics& g) override
  {
    ++mPaints;
    g.PaintRect(SlotValue() >= 0.5 ? mOn : mOff, mRECT);
  }
  int mPaints = 0;

private:
  IRgba mOff;
  IRgba mOn;
};

inline constexpr int kSwatchA = 1;
inline constexpr int kSwatchB = 2;
// Swatch B sits on fractional units so that its region must be rounded outwards.
inline const IBounds kSwatchABounds{10.f, 10.f, 60.f, 60.f};
inline const IBounds kSwatchBBounds{100.25f, 20.5f, 150.5f, 70.25f};

// Grey backdrop, a red/green swatch (tag 1), a blue/yellow one (tag 2) and an outline.
inline void LayoutPlainControls(IGraphics* g)
{
  g->AddControl(std::make_unique<SwatchControl>(g->GetBounds(), IRgba(255, 90, 90, 90), IRgba(255, 90, 90, 90)));
  g->AddControl(std::make_unique<SwatchControl>(kSwatchABounds, kColorRed, kColorGreen), kSwatchA);
  g->AddControl(std::make_unique<SwatchControl>(kSwatchBBounds, kColorBlue, kColorYellow), kSwatchB);
}

// The Windows context with its seams answered by the test.
class TestGraphicsWin : public IGraphicsWin
{
public:
  using IGraphicsWin::IGraphicsWin;

  // <= 0: the window's real monitor scale.
  float mForcedScale = 0.f;
  bool mConnected = true;
  INT_PTR mShellResult = 42;
  struct ShellCall
  {
    HWND owner;
    std::string file, parameters, directory;
  };
  std::vector<ShellCall> mShellCalls;
  struct Drop
  {
    std::vector<std::string> paths;
    float x, y;
  };
  std::vector<Drop> mDrops;
  // What the next WM_TOUCH reads (Wine has no touch input).
  std::vector<TOUCHINPUT> mTouchInputs;

  bool DeliverDroppedPaths(const std::vector<std::string>& paths, float x, float y) override
  {
    mDrops.push_back({paths, x, y});
    return IGraphicsWin::DeliverDroppedPaths(paths, x, y);
  }

protected:
  float WindowMonitorScale(HWND window) const override
  {
    return mForcedScale > 0.f ? mForcedScale : IGraphicsWin::WindowMonitorScale(window);
  }
  bool InternetConnected() const override { return mConnected; }
  bool ReadTouchInputs(HTOUCHINPUT, UINT n, TOUCHINPUT* out) override
  {
    if (n > mTouchInputs.size())
      return false;
    std::copy(mTouchInputs.begin(), mTouchInputs.begin() + n, out);
    return true;
  }
  INT_PTR ShellOpen(HWND owner, const WCHAR* file, const WCHAR* parameters, const WCHAR* directory) override
  {
    mShellCalls.push_back({owner, ToUTF8(file), ToUTF8(parameters), ToUTF8(directory)});
    return mShellResult;
  }
};

// The editor delegate of the test editor: a w x h editor at the given frame rate and zoom,
// laid out by LayoutPlainControls unless another layout is given; configure runs on each new
// context before its window opens.
class TestEditor : public iplug::IGEditorDelegate
{
public:
  using Configure = std::function<void(TestGraphicsWin&)>;

  explicit TestEditor(int w = 200, int h = 100, int fps = 18, float zoom = 1.f, Configure configure = {},
                      LayoutFunc layout = LayoutPlainControls)
      : IGEditorDelegate(2)
  {
    SetMakeGraphicsFunc(
        [=, this]() -> IGraphics*
        {
          auto* g = new TestGraphicsWin(*this, w, h, fps, zoom);
          if (configure)
            configure(*g);
          return g;
        });
    SetLayoutFunc(std::move(layout));
  }

  HWND Open(HWND parent) { return static_cast<HWND>(OpenEditorView(parent)); }
  void Close() { CloseEditorView(); }
  TestGraphicsWin* UI() const { return static_cast<TestGraphicsWin*>(GetUI()); }
  SwatchControl* Swatch(int tag) const
  {
    return UI() ? static_cast<SwatchControl*>(UI()->FindControlByTag(tag)) : nullptr;
  }

  void OnEditorOpened() override
  {
    ++mOpened;
    IGEditorDelegate::OnEditorOpened();
  }
  bool ResizeFromEditor(int width, int height, bool needsPlatformResize) override
  {
    mResizeRequests.push_back({width, height});
    IGEditorDelegate::ResizeFromEditor(width, height, needsPlatformResize);
    return mParentAlreadyResized;
  }

  int mOpened = 0;
  // What ResizeFromEditor answers: whether the host already resized its own windows.
  bool mParentAlreadyResized = false;
  std::vector<SIZE> mResizeRequests;
};

} // namespace igraphics::test
