/*
 * Owns per-channel input and output sample vectors with fixed pointer arrays for a render call,
 * fills the inputs with a stateless test signal, and checks the outputs for NaN, infinity and
 * subnormal values. Outputs are filled with NaN before a render so that CheckOutputs reports any
 * unwritten sample, and both CheckOutputs and OutputPeak inspect only the first nFrames. Two
 * helpers convert between a vector of doubles and its raw bytes.
 */
#include "HostBuffers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace orvane::validate
{
// Each channel gets at least one frame, even for a zero or negative maxFrames; the pointer arrays
// are taken once here and stay valid because the inner vectors are never resized.
HostBuffers::HostBuffers(int channels, int maxFrames)
    : mIn(channels, std::vector<float>(std::max(maxFrames, 1))),
      mOut(channels, std::vector<float>(std::max(maxFrames, 1)))
{
  for (int c = 0; c < channels; ++c)
  {
    mInPtrs.push_back(mIn[c].data());
    mOutPtrs.push_back(mOut[c].data());
  }
}

void HostBuffers::FillOutputsWithNaN()
{
  for (auto& channel : mOut)
    std::fill(channel.begin(), channel.end(), std::numeric_limits<float>::quiet_NaN());
}

// nFrames must not exceed the frame count given to the constructor, since indexing is unchecked.
void HostBuffers::FillInputs(int nFrames, long long position, double sampleRate, bool silent)
{
  for (int c = 0; c < Channels(); ++c)
    for (int i = 0; i < nFrames; ++i)
      mIn[c][i] = silent ? 0.f : TestSignal(position + i, sampleRate, c);
}

std::string HostBuffers::CheckOutputs(int nFrames) const
{
  for (int c = 0; c < Channels(); ++c)
    for (int i = 0; i < nFrames; ++i)
    {
      const float x = mOut[c][i];
      // Only the first bad sample is reported, scanning channel by channel; NaN is tested before
      // infinity, then subnormal.
      const char* what = std::isnan(x)                        ? "NaN (sample not written, or not a number)"
                         : std::isinf(x)                      ? "infinity"
                         : std::fpclassify(x) == FP_SUBNORMAL ? "subnormal"
                                                              : nullptr;
      if (what)
      {
        char text[128];
        std::snprintf(text, sizeof text, "%s at channel %d, frame %d of %d", what, c, i, nFrames);
        return text;
      }
    }
  return {};
}

float HostBuffers::OutputPeak(int nFrames) const
{
  float peak = 0.f;
  for (const auto& channel : mOut)
    for (int i = 0; i < nFrames; ++i)
      peak = std::max(peak, std::fabs(channel[i]));
  return peak;
}

float TestSignal(long long position, double sampleRate, int channel)
{
  constexpr double kTwoPi = 6.283185307179586;
  // The channel shift of 0.25 / 220 s is a quarter period of the 220 Hz tone; at 48000 Hz that is
  // about 54.5 frames.
  const double t = static_cast<double>(position) / sampleRate + channel * 0.25 / 220.0;
  // A small integer hash of the position gives reproducible noise without state.
  std::uint32_t h = static_cast<std::uint32_t>(position) * 2654435761u + static_cast<std::uint32_t>(channel);
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  // The low 16 bits map to [-1, 1) and are scaled to ±0.01, so the sum of both tones and the noise
  // stays within 0.51 of zero.
  const double noise = (static_cast<double>(h & 0xFFFF) / 32768.0 - 1.0) * 0.01;
  return static_cast<float>(0.3 * std::sin(kTwoPi * 220.0 * t) + 0.2 * std::sin(kTwoPi * 330.0 * t) + noise);
}

std::vector<std::uint8_t> ChunkOfValues(const std::vector<double>& values)
{
  std::vector<std::uint8_t> chunk(values.size() * sizeof(double));
  // Bytes are copied in the machine's byte order; the empty check keeps memcpy away from a data
  // pointer that may be null.
  if (!values.empty())
    std::memcpy(chunk.data(), values.data(), chunk.size());
  return chunk;
}

std::vector<double> ValuesOfChunk(const std::vector<std::uint8_t>& chunk)
{
  // Trailing bytes that do not make a whole double are dropped, so a 20-byte chunk gives 2 values.
  std::vector<double> values(chunk.size() / sizeof(double));
  if (!values.empty())
    std::memcpy(values.data(), chunk.data(), values.size() * sizeof(double));
  return values;
}
} // namespace orvane::validate
