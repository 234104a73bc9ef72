#pragma once

#include "RenderProcessor.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvane::render
{
// What the piano roll shows, gathered while rendering: the input's spectrogram, one column
// per pixel, on a log-frequency axis of kRowsPerSemitone rows per semitone from kLowPitch
// to kHighPitch, and the voices sounding at each column's middle.
struct PianoRollData
{
  // Pitches in semitones above 55 Hz, as the voices report them: C2 (65.4 Hz) to C8 (4186 Hz).
  static constexpr int kLowPitch = 3;
  static constexpr int kHighPitch = 75;
  static constexpr int kRowsPerSemitone = 10;
  static constexpr int kRows = (kHighPitch - kLowPitch + 1) * kRowsPerSemitone;

  double sampleRate = 48000.0;
  size_t frames = 0;      // rendered, tail included
  size_t inputFrames = 0; // of the input
  int columns = 0;
  std::vector<float> levelDb;      // columns x kRows, column after column, row 0 lowest
  std::vector<BlockVoices> voices; // one per column
  std::string title;               // the input's name
  std::string subtitle;            // preset and format

  float LevelDb(int column, int row) const { return levelDb[static_cast<size_t>(column) * kRows + row]; }
};

// Listens to a render block by block. Columns are laid out for `expectedFrames` (input and
// tail): about 120 per second, at least 600 and at most 2400 whatever the length, so memory
// stays bounded.
class PianoRollRecorder
{
public:
  PianoRollRecorder(double sampleRate, int channels, size_t expectedFrames);
  ~PianoRollRecorder();
  PianoRollRecorder(const PianoRollRecorder&) = delete;
  PianoRollRecorder& operator=(const PianoRollRecorder&) = delete;

  // One block of input (the tail as silence) starting at frame `start`, and the voices the
  // effect reported after it (null if none).
  void AddBlock(const float* const* input, long long start, int n, const BlockVoices* voices);
  // Completes the columns of what was rendered and hands over the data.
  PianoRollData Finish(size_t renderedFrames, size_t inputFrames, std::string title, std::string subtitle);

  static int ColumnsFor(double seconds);

private:
  void Push(float sample);
  void ComputeColumn(int column);

  struct Fft;
  std::unique_ptr<Fft> mFft;
  PianoRollData mData;
  int mChannels;
  double mHop;              // frames per column
  std::vector<float> mRing; // the last FFT-size mono samples
  size_t mPushed = 0;       // mono samples heard
  int mNextColumn = 0;      // next spectrum column to compute
  int mNextVoiceColumn = 0; // next column to take voices for
};

// Where things are in the picture, in pixels.
struct PianoRollLayout
{
  static constexpr int kLaneLeft = 8;  // note names from here
  static constexpr int kKeysLeft = 46; // keyboard from here
  static constexpr int kPlotLeft = 88; // spectrogram from here
  static constexpr int kPlotTop = 64;
  static constexpr int kRightMargin = 64;  // frequency labels
  static constexpr int kBottomMargin = 44; // time axis

  int columns = 0;
  double seconds = 0.0;

  int Width() const { return kPlotLeft + columns + kRightMargin; }
  int Height() const { return kPlotTop + PianoRollData::kRows + kBottomMargin; }
  int PlotBottom() const { return kPlotTop + PianoRollData::kRows; }
  // Centre of a pitch's band (semitones above 55 Hz; fractional pitches allowed).
  float PitchY(double pitch) const;
  // Left edge of the column that shows this moment.
  float TimeX(double secondsFromStart) const;
  // Left and right edge of the "tail" label beside the line at x where the tail begins:
  // right of the line where it fits inside the plot, else left of it (a short tail of a long
  // render would otherwise reach into the frequency labels).
  std::pair<float, float> TailLabelSpan(float x) const;
  static constexpr float kTailLabelWidth = 30.f;
};

PianoRollLayout LayoutFor(const PianoRollData& data);

// Draws the picture with the graphics backend and writes it as a PNG file to `path` (which
// the caller has prepared; see OutputFile). False with a message on failure.
bool WritePianoRoll(const PianoRollData& data, const std::string& path, std::string& error);
} // namespace orvane::render
