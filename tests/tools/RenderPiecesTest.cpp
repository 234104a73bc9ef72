/*
 * Tests the tool's building blocks apart from the tool. OutputFormatForPath maps an extension to a
 * libsndfile format value, or 0 for an unwritable one. WriteAudioFile and ReadAudioFile must
 * round-trip every writable format. ProgressBar must draw only when enabled, and MakeDemoInput
 * must give a fixed, bounded stereo signal.
 */
#include "AudioFile.h"
#include "DemoInput.h"
#include "ProgressBar.h"
#include "TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sstream>

namespace orvane::render::test
{
namespace
{
TEST(AudioFile, OutputFormatFollowsTheExtension)
{
  struct Case
  {
    const char* path;
    int format;
  };
  // Extension matching ignores case ("A.WAV"). A name without an extension falls back to float
  // WAV, and "mp3" gives 0.
  const Case cases[] = {
      {"a.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},   {"A.WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"noext", SF_FORMAT_WAV | SF_FORMAT_FLOAT},   {"a.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
      {"a.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_24}, {"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
      {"a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},  {"a.mp3", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OutputFormatForPath(c.path), c.format) << c.path;
}

TEST(AudioFile, EveryOutputFormatReadsBackWithItsLayoutAndRate)
{
  TempDir dir;
  AudioData data;
  data.sampleRate = 22050;
  data.channels.assign(2, std::vector<float>(4000));
  for (size_t i = 0; i < 4000; ++i)
  {
    data.channels[0][i] = 0.5f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    data.channels[1][i] = i == 10 ? 1.5f : 0.0f; // beyond full scale: clipped, not wrapped, by integer formats
  }
  for (const char* name : {"a.wav", "a.aiff", "a.flac", "a.ogg"})
  {
    // Each format is written and read back; channel count, sample rate and frame count must all
    // survive the trip.
    ASSERT_EQ(WriteAudioFile(dir / name, data).status, AudioStatus::kOk) << name;
    AudioData back;
    ASSERT_EQ(ReadAudioFile(dir / name, back).status, AudioStatus::kOk) << name;
    EXPECT_EQ(back.ChannelCount(), 2) << name;
    EXPECT_EQ(back.sampleRate, 22050) << name;
    EXPECT_EQ(back.FrameCount(), 4000u) << name;
    EXPECT_GT(back.channels[1][10], 0.9f) << name;
  }
  EXPECT_EQ(dir.Files().size(), 4u); // no temporaries left
}

TEST(ProgressBar, DrawsOnlyWhenEnabled)
{
  std::ostringstream off, on;
  ProgressBar quiet(off, false), bar(on, true);
  // Updates at 0, 50, 51 and 100 of 100 give four carriage-return redraws in all. The finished bar
  // must end with "] 100%" and a newline.
  for (size_t done : {0, 50, 51, 100})
  {
    quiet.Update(done, 100);
    bar.Update(done, 100);
  }
  quiet.Finish();
  bar.Finish();
  EXPECT_EQ(off.str(), "");
  const std::string drawn = on.str();
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\r'), 4);
  EXPECT_NE(drawn.find("] 100%\n"), std::string::npos);
}

TEST(DemoInput, IsAFewSecondsOfStereoWithinFullScale)
{
  const AudioData demo = MakeDemoInput(48000);
  ASSERT_EQ(demo.ChannelCount(), 2);
  // Six seconds of frames at the requested rate.
  EXPECT_EQ(demo.FrameCount(), 6u * 48000u);
  float peak = 0;
  for (const auto& c : demo.channels)
    for (float v : c)
    {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::abs(v));
    }
  // The peak must lie between 0.5 and 0.75: clearly audible, with headroom below full scale.
  EXPECT_GT(peak, 0.5f);
  EXPECT_LT(peak, 0.75f);
  // Deterministic: the same every time.
  EXPECT_EQ(MakeDemoInput(48000).channels, demo.channels);
}
} // namespace
} // namespace orvane::render::test
