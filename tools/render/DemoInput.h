#pragma once

// Header-only, so that the benchmarks can render the same demo without linking the tool.
#include "AudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace orvane::render
{
// One chord of the demo: when it is plucked and the frequencies of its strings (Hz).
struct DemoChord
{
  double startSeconds;
  std::vector<double> frequencies;
};

namespace demo
{
constexpr double kChordSeconds = 1.5;
constexpr double kStrumSeconds = 0.018; // delay between neighbouring strings
constexpr int kHarmonics = 6;
constexpr double kNoiseAmplitude = 0.004; // about -48 dBFS of white noise
constexpr double kPeak = 0.7;
} // namespace demo

// The demo's chord progression (A minor, F, C, G; 1.5 s each).
inline const std::vector<DemoChord>& DemoChords()
{
  static const std::vector<DemoChord> chords = {
      {0.0, {110.0, 164.814, 220.0, 261.626, 329.628}},    // A minor: A2 E3 A3 C4 E4
      {1.5, {174.614, 261.626, 349.228, 440.0}},           // F: F3 C4 F4 A4
      {3.0, {130.813, 195.998, 261.626, 329.628}},         // C: C3 G3 C4 E4
      {4.5, {97.999, 146.832, 195.998, 246.942, 391.995}}, // G: G2 D3 G3 B3 G4
  };
  return chords;
}

// The built-in demo input: the progression as plucked strings, strummed low to high,
// with a little noise underneath; stereo, 6 seconds, deterministic.
inline AudioData MakeDemoInput(double sampleRate = 48000.0)
{
  const auto& chords = DemoChords();
  const size_t frames =
      static_cast<size_t>(std::lround((chords.back().startSeconds + demo::kChordSeconds) * sampleRate));
  AudioData out;
  out.sampleRate = sampleRate;
  out.channels.assign(2, std::vector<float>(frames, 0.0f));
  std::vector<double> left(frames, 0.0), right(frames, 0.0);

  for (const DemoChord& chord : chords)
  {
    const size_t nStrings = chord.frequencies.size();
    for (size_t s = 0; s < nStrings; ++s)
    {
      const double f = chord.frequencies[s];
      // Low strings lean left, high strings right.
      const double pan = nStrings > 1 ? static_cast<double>(s) / static_cast<double>(nStrings - 1) : 0.5;
      const double gainL = std::cos(pan * std::numbers::pi * 0.5) * 0.8 + 0.2;
      const double gainR = std::sin(pan * std::numbers::pi * 0.5) * 0.8 + 0.2;
      const double start = chord.startSeconds + demo::kStrumSeconds * static_cast<double>(s);
      const size_t first = static_cast<size_t>(std::lround(start * sampleRate));
      // A string rings on into the next chord; stop once it has decayed below -80 dB.
      const size_t last = std::min(frames, first + static_cast<size_t>(3.0 * sampleRate));
      for (size_t i = first; i < last; ++i)
      {
        const double t = static_cast<double>(i - first) / sampleRate;
        const double onset = std::min(1.0, t / 0.002); // 2 ms pick attack
        double v = 0.0;
        for (int h = 1; h <= demo::kHarmonics; ++h)
        {
          const double partial = f * h;
          if (partial >= sampleRate * 0.45)
            break;
          const double amp = std::pow(static_cast<double>(h), -1.3) * std::exp(-t * (1.8 + 1.1 * h));
          v += amp * std::sin(2.0 * std::numbers::pi * partial * t);
        }
        v *= onset;
        left[i] += v * gainL;
        right[i] += v * gainR;
      }
    }
  }

  double peak = 0.0;
  for (size_t i = 0; i < frames; ++i)
    peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
  const double scale = peak > 0.0 ? demo::kPeak / peak : 1.0;

  std::uint32_t noise = 0x2545F491u; // xorshift32, fixed seed: the demo is the same every time
  auto white = [&noise]()
  {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    return static_cast<double>(noise) / 2147483648.0 - 1.0;
  };
  for (size_t i = 0; i < frames; ++i)
  {
    out.channels[0][i] = static_cast<float>(left[i] * scale + white() * demo::kNoiseAmplitude);
    out.channels[1][i] = static_cast<float>(right[i] * scale + white() * demo::kNoiseAmplitude);
  }
  return out;
}
} // namespace orvane::render
