#pragma once

#include "AudioFile.h"

#include <vector>

namespace orvane::render
{
// One chord of the demo: when it is plucked and the frequencies of its strings (Hz).
struct DemoChord
{
  double startSeconds;
  std::vector<double> frequencies;
};

// The demo's chord progression (A minor, F, C, G; 1.5 s each).
const std::vector<DemoChord>& DemoChords();

// The built-in demo input: the progression as plucked strings, strummed low to high,
// with a little noise underneath; stereo, 6 seconds, deterministic.
AudioData MakeDemoInput(double sampleRate = 48000.0);
} // namespace orvane::render
