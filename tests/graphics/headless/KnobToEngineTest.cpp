// One knob turn, end to end: a drag on a bitmap knob of a headless editor on a real plug-in
// instance reaches the parameter, the plug-in's change hook (source "UI") and the next block.
#include "IPlug/Trace.h"
#include "effect/Orvane.h"
#include "graphics/IBKnobControl.h"
#include "graphics/headless/IGraphicsHeadless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvane
{
namespace
{
using namespace igraphics;

std::string ReadFile(const std::string& path)
{
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

IMouseState At(float x, float y, float dX = 0, float dY = 0)
{
  IMouseState p;
  p.x = x;
  p.y = y;
  p.dX = dX;
  p.dY = dY;
  return p;
}

TEST(KnobToEngine, AKnobDragReachesTheParameterTheChangeHookAndTheNextBlock)
{
  const std::string tracePath = ::testing::TempDir() + "orvane-knob-to-engine-trace.txt";
  std::remove(tracePath.c_str());

  Orvane plugin;
  plugin.SetSampleRate(48000.0);
  plugin.MarkChannelsConnected(iplug::kInput, 0, 2, true);
  plugin.MarkChannelsConnected(iplug::kOutput, 0, 2, true);
  plugin.ResizeBlockBuffers(512);
  plugin.OnProcessReset();
  std::vector<double> in(256, 0.0), left(256), right(256);
  double* inputs[2] = {in.data(), in.data()};
  double* outputs[2] = {left.data(), right.data()};
  plugin.RenderBlock(inputs, outputs, 256);
  ASSERT_DOUBLE_EQ(plugin.Engine().FxLevel(), 0.75);

  // The editor: one knob on "fx level", 48 x 76 units, gearing 2, showing the parameter's value
  // as an opening editor would.
  IGraphicsHeadless editor(plugin, kEditorWidth, kEditorHeight, kEditorFps);
  auto* knob = new IBKnobControl(100, 50, IFramedBitmap(), kFxLevel, kVertical, 2.0);
  knob->SetTargetAndDrawRECTs({100, 50, 148, 126});
  ASSERT_EQ(editor.AddControl(knob), knob);
  knob->ApplyHostValue(plugin.GetParam(kFxLevel)->NormalisedValue());

  ASSERT_TRUE(iplug::TraceToFile(tracePath.c_str()));
  editor.OnPointerDown({At(124, 88)});
  editor.OnPointerDrag({At(124, 68, 0, -20)}); // 20 up: 20 / (76 x 2) of the range
  editor.OnPointerUp({At(124, 68)});
  iplug::TraceToFile(nullptr);

  const double expected = 0.75 + 20.0 / 152.0;
  EXPECT_NEAR(knob->SlotValue(), expected, 1e-12);
  EXPECT_NEAR(plugin.GetParam(kFxLevel)->CurrentValue(), expected, 1e-12);
  EXPECT_NE(ReadFile(tracePath).find("iplug::IEditorDelegate::OnParamChange idx:0 src:UI"), std::string::npos)
      << ReadFile(tracePath);
  std::remove(tracePath.c_str());

  EXPECT_NEAR(plugin.ReadSnapshot().mFxLevel, expected, 1e-12);
  plugin.RenderBlock(inputs, outputs, 256);
  EXPECT_NEAR(plugin.Engine().FxLevel(), expected, 1e-12) << "the next block hears the new value";
}

} // namespace
} // namespace orvane
