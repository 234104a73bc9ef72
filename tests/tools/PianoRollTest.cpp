#include "PianoRoll.h"
#include "OrvaneRenderProcessor.h"
#include "RenderTool.h"
#include "TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace orvane::render::test
{
namespace
{
TEST(PianoRoll, WidthFollowsTheLengthWithinBounds)
{
  struct Case
  {
    double seconds;
    int columns;
  };
  for (const Case& c : {Case{0.1, 600}, Case{5.0, 600}, Case{7.0, 840}, Case{19.5, 2340}, Case{3600.0, 2400}})
    EXPECT_EQ(PianoRollRecorder::ColumnsFor(c.seconds), c.columns) << c.seconds;
}

// The "tail" label stays inside the plot, clear of the frequency labels at its right, and
// beside its line, whatever the share of the tail.
TEST(PianoRoll, TheTailLabelStaysInsideThePlot)
{
  struct Case
  {
    double input, tail; // seconds
  };
  for (const Case& c : {Case{6.0, 1.0}, Case{600.0, 1.0}, Case{3600.0, 1.0}, Case{3600.0, 0.01}, Case{1.0, 9.0}})
  {
    PianoRollLayout layout;
    layout.seconds = c.input + c.tail;
    layout.columns = PianoRollRecorder::ColumnsFor(layout.seconds);
    const float x = std::round(layout.TimeX(c.input)) + 0.5f;
    const auto [left, right] = layout.TailLabelSpan(x);
    EXPECT_LE(right, static_cast<float>(PianoRollLayout::kPlotLeft + layout.columns)) << c.input;
    EXPECT_GE(left, static_cast<float>(PianoRollLayout::kPlotLeft)) << c.input;
    EXPECT_TRUE(left > x || right < x) << "the label crosses its line at " << c.input;
    EXPECT_GE(right - left, PianoRollLayout::kTailLabelWidth);
  }
}

// A held A major chord (A3, C#4, E4): its voices are drawn on the rows of those keys and the
// keys are lit, while keys between them stay dark.
TEST(PianoRoll, AChordsVoicesSitOnItsKeys)
{
  TempDir dir;
  constexpr int kRate = 48000;
  const double seconds = 2.5;
  const int chord[] = {24, 28, 31}; // semitones above 55 Hz
  std::vector<float> x(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < x.size(); ++i)
    for (int p : chord)
      x[i] += 0.2f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 55.0 * std::exp2(p / 12.0) * i / kRate));
  WriteWav(dir / "chord.wav", 1, kRate, x);

  std::ostringstream out, err;
  ToolStreams streams{out, err, false, nullptr};
  ASSERT_EQ(RunRenderTool(
                {"--tail", "0", "--piano-roll", dir / "roll.png", dir / "chord.wav", dir / "out.wav"},
                [] { return std::make_unique<OrvaneRenderProcessor>(); }, streams),
            0)
      << err.str();

  cairo_surface_t* png = cairo_image_surface_create_from_png((dir / "roll.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  PianoRollLayout layout;
  layout.columns = PianoRollRecorder::ColumnsFor(seconds);
  layout.seconds = seconds;
  ASSERT_EQ(cairo_image_surface_get_width(png), layout.Width());
  ASSERT_EQ(cairo_image_surface_get_height(png), layout.Height());

  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  auto pixel = [&](float fx, float fy)
  {
    const int px = static_cast<int>(fx), py = static_cast<int>(fy);
    const std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(data + py * stride + px * 4);
    return std::array<int, 3>{static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
                              static_cast<int>(v & 255)};
  };
  // The voices' cyan: green and blue well above red, which the spectrogram's colours and the
  // keys never show.
  auto cyan = [&](float fx, float fy)
  {
    for (float dy : {-1.f, 0.f, 1.f})
    {
      const auto [r, g, b] = pixel(fx, fy + dy);
      if (g > r + 40 && b > r + 40 && g > 100)
        return true;
    }
    return false;
  };
  const float keyX = (PianoRollLayout::kKeysLeft + PianoRollLayout::kPlotLeft) / 2.f;
  for (double t : {1.2, 2.0})
  {
    const float plotX = layout.TimeX(t);
    for (int p : chord)
    {
      EXPECT_TRUE(cyan(plotX, layout.PitchY(p))) << "no voice at pitch " << p << " at " << t << " s";
      EXPECT_TRUE(cyan(keyX, layout.PitchY(p))) << "key " << p << " not lit";
    }
    for (int p : {22, 26, 30, 33})
    {
      EXPECT_FALSE(cyan(plotX, layout.PitchY(p))) << "a voice at pitch " << p << " at " << t << " s";
      EXPECT_FALSE(cyan(keyX, layout.PitchY(p))) << "key " << p << " lit";
    }
  }
  cairo_surface_destroy(png);
}
} // namespace
} // namespace orvane::render::test
