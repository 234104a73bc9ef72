#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::aaxhost
{
// Planar audio in memory.
struct WavAudio
{
  double mSampleRate = 48000.0;
  std::vector<std::vector<float>> mChannels;

  int ChannelCount() const { return static_cast<int>(mChannels.size()); }
  size_t FrameCount() const { return mChannels.empty() ? 0 : mChannels[0].size(); }
};

// Reads a RIFF WAVE file with 16-, 24- or 32-bit integer or 32- or 64-bit float samples (integer
// samples scaled by 1 / 2^(bits-1)), reading no more than a RIFF file can hold (4 GiB); false
// with a message naming the file otherwise.
bool ReadWav(const std::string& path, WavAudio& audio, std::string& error);
// The WAVE file of 32-bit float samples for this audio, 44 bytes of header first; false when it
// would not fit a RIFF file.
bool EncodeWavFloat(const WavAudio& audio, std::vector<uint8_t>& bytes);
// Writes 32-bit float samples; the file is put in place only once complete (see OutputFile).
// False with a message.
bool WriteWavFloat(const std::string& path, const WavAudio& audio, std::string& error);
} // namespace orvane::aaxhost
