#pragma once

#include "effect/SpectralBand.h"

#include <array>
#include <memory>
#include <vector>

namespace orvane
{
// Finds the strongest pitches of a stereo signal. The input is cut into frames of 8192 samples
// with a hop of 4096; each frame is windowed (Blackman), transformed as one complex FFT (left =
// real, right = imaginary part), its power integrated over 96 semitone bands from 55 Hz, the
// bands sorted by energy, adjacent semitones merged, and the power-weighted centre frequencies of
// the strongest bands returned. Everything is allocated by the constructor; Reset and Analyse
// allocate nothing, lock nothing and may run on the audio thread. Movable, not copyable.
//
// The engine calls, per block of n samples:
//   int count = resonators;                                   // 1..4 wanted
//   int split = analyser.Analyse(inL, inR, n, freqs, amps, count, thresholdGain);
//   render voices over [0, split); if (split < n) { assign freqs[0..count) ...; render [split, n) }
//
// Bands whose integration would need bins past 4095 (the upper bands below about 27 kHz sample
// rate) are ignored: their energy stays 0, so they are never picked, and their bins are clamped to
// 4095 so a neighbour merge never reads past the power spectrum.
class SpectralAnalyser
{
public:
  static constexpr int kFrameSize = 8192;
  static constexpr int kHop = 4096;
  static constexpr int kBins = 4096; // power spectrum length
  static constexpr int kNumBands = 96;

  SpectralAnalyser();
  ~SpectralAnalyser();
  SpectralAnalyser(SpectralAnalyser&&) noexcept;
  SpectralAnalyser& operator=(SpectralAnalyser&&) noexcept;
  SpectralAnalyser(const SpectralAnalyser&) = delete;
  SpectralAnalyser& operator=(const SpectralAnalyser&) = delete;

  // Clears energies, peaks, frames and power; a positive finite rate different from the stored one
  // also recomputes the band bins. The first frame then completes after 4096 samples.
  void Reset(double sampleRate);

  // Consumes n samples of both channels and returns how many were consumed before the first
  // analysis frame completed (n when none did; a frame completes when a sample arrives after it is
  // full). On entry count is the number of peaks wanted; when a frame completed, frequencies (Hz)
  // and amplitudes receive up to that many entries, strongest first, and count is set to the
  // number found. Peaks whose amplitude is below threshold are dropped.
  //
  // A block that completes two frames (more than 4096 samples) reports the first frame's split
  // point and the peaks of the last frame, which is the newer view of the input; every frame picks
  // with the count wanted on entry, so a quiet earlier frame cannot shorten the later one's list.
  int Analyse(const double* inL, const double* inR, int n, double* frequencies, double* amplitudes, int& count,
              double threshold);

  double SampleRate() const { return mSampleRate; }
  const SpectralBand& Band(int j) const { return mBands[j]; }
  // Power of bins 0..4095 of the last analysed frame.
  const double* PowerSpectrum() const { return mPower.data(); }
  double BinFrequency(int k) const { return mBinFrequency[k]; }
  // The analysis window, w[0..8191].
  const double* Window() const { return mWindow.data(); }

private:
  struct FftState;

  void ComputeBins();
  void AnalyseFrame();
  int PickPeaks(double* frequencies, double* amplitudes, int wanted, double threshold) const;

  double mSampleRate = 0.0;
  int mPosition = kHop;           // write position c in the current frame, 4096..8192
  std::unique_ptr<FftState> mFft; // frame buffers A and B and the plan
  float* mCurrent = nullptr;      // interleaved complex, 8192 entries
  float* mNext = nullptr;
  std::vector<double> mWindow;
  std::vector<double> mPower;
  std::vector<double> mBinFrequency;
  std::vector<SpectralBand> mBands;               // band order
  std::array<SpectralBand*, kNumBands> mSorted{}; // by energy, greatest first
};
} // namespace orvane
