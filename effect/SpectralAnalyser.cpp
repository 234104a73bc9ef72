#include "effect/SpectralAnalyser.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <utility>

namespace orvane
{
namespace
{
// FFTW's planner (plan creation and destruction) is not thread-safe; executing a plan is.
std::mutex& PlannerMutex()
{
  static std::mutex sMutex;
  return sMutex;
}

struct FftwFree
{
  void operator()(float* p) const { fftwf_free(p); }
};
using FftwFloats = std::unique_ptr<float, FftwFree>;

FftwFloats AllocateFrame()
{
  auto* p = static_cast<float*>(fftwf_malloc(sizeof(float) * 2 * SpectralAnalyser::kFrameSize));
  if (!p)
    throw std::bad_alloc();
  std::fill_n(p, 2 * SpectralAnalyser::kFrameSize, 0.0f);
  return FftwFloats(p);
}
} // namespace

// The two frame buffers (8192 interleaved complex floats each, SIMD-aligned by fftwf_malloc) and
// one in-place forward plan, made for frame A and executed on whichever frame is current: both
// buffers have the same alignment, which FFTW's new-array execute requires.
struct SpectralAnalyser::FftState
{
  FftwFloats mA = AllocateFrame();
  FftwFloats mB = AllocateFrame();
  fftwf_plan mPlan = nullptr;

  FftState()
  {
    auto* a = reinterpret_cast<fftwf_complex*>(mA.get());
    std::lock_guard<std::mutex> lock(PlannerMutex());
    // Estimated (deterministic, no trial runs). Without buffering: a buffered in-place plan
    // allocates scratch memory on every execution, which the audio thread must not do.
    mPlan = fftwf_plan_dft_1d(kFrameSize, a, a, FFTW_FORWARD, FFTW_ESTIMATE | FFTW_NO_BUFFERING);
    if (!mPlan)
      throw std::bad_alloc();
  }
  ~FftState()
  {
    std::lock_guard<std::mutex> lock(PlannerMutex());
    fftwf_destroy_plan(mPlan);
  }
  FftState(const FftState&) = delete;
  FftState& operator=(const FftState&) = delete;

  void Forward(float* frame) const
  {
    auto* x = reinterpret_cast<fftwf_complex*>(frame);
    fftwf_execute_dft(mPlan, x, x);
  }
};

SpectralAnalyser::SpectralAnalyser()
    : mFft(std::make_unique<FftState>()), mWindow(kFrameSize), mPower(kBins), mBinFrequency(kBins), mBands(kNumBands)
{
  // Blackman window over 8191 intervals, rounded to single precision.
  for (int i = 0; i < kFrameSize; ++i)
  {
    const double w = 0.42 - 0.5 * std::cos(i * 0.0007670840321303365) + 0.08 * std::cos(i * 0.001534168064260673);
    mWindow[i] = static_cast<float>(w);
  }
  for (int j = 0; j < kNumBands; ++j)
  {
    SpectralBand& b = mBands[j];
    b.mIndex = j;
    b.mCentre = 55.0 * std::pow(2.0, j / 12.0);
    b.mLowerEdge = 55.0 * std::pow(2.0, (j - 0.5) / 12.0);
    b.mUpperEdge = 55.0 * std::pow(2.0, (j + 0.5) / 12.0);
  }
  Reset(44100.0);
}

SpectralAnalyser::~SpectralAnalyser() = default;
SpectralAnalyser::SpectralAnalyser(SpectralAnalyser&&) noexcept = default;
SpectralAnalyser& SpectralAnalyser::operator=(SpectralAnalyser&&) noexcept = default;

void SpectralAnalyser::ComputeBins()
{
  for (int k = 0; k < kBins; ++k)
    mBinFrequency[k] = k * mSampleRate / kFrameSize;

  // The integration reads P[hi + 1], so a usable band ends below bin 4095. Positions at or past it
  // are clamped to 4095 with fraction 0; such a band is ignored (see AnalyseFrame).
  constexpr double kLastPosition = kBins - 1;
  auto split = [](double position, int& bin, double& fraction)
  {
    if (!(position < kLastPosition))
    {
      bin = kBins - 1;
      fraction = 0.0;
      return;
    }
    bin = static_cast<int>(position);
    fraction = position - std::floor(position);
  };
  for (SpectralBand& b : mBands)
  {
    split(b.mLowerEdge * kFrameSize / mSampleRate, b.mLowBin, b.mLowFraction);
    split(b.mUpperEdge * kFrameSize / mSampleRate, b.mHighBin, b.mHighFraction);
  }
}

void SpectralAnalyser::Reset(double sampleRate)
{
  for (SpectralBand& b : mBands)
    b.mEnergy = 0.0;
  mSorted.fill(nullptr);
  if (sampleRate != mSampleRate && sampleRate > 0.0 && std::isfinite(sampleRate))
  {
    mSampleRate = sampleRate;
    ComputeBins();
  }
  std::fill_n(mFft->mA.get(), 2 * kFrameSize, 0.0f);
  std::fill_n(mFft->mB.get(), 2 * kFrameSize, 0.0f);
  std::fill(mPower.begin(), mPower.end(), 0.0);
  mPosition = kHop;
  mCurrent = mFft->mA.get();
  mNext = mFft->mB.get();
}

int SpectralAnalyser::Analyse(const double* inL, const double* inR, int n, double* frequencies, double* amplitudes,
                              int& count, double threshold)
{
  const int wanted = count;
  int split = -1;
  int t = 0;
  while (true)
  {
    // Each sample lands in the second half of the current frame and the first half of the next.
    const int m = std::min(kFrameSize - mPosition, std::max(n - t, 0));
    for (int end = t + m; t < end; ++t, ++mPosition)
    {
      const double w1 = mWindow[mPosition];
      const double w0 = mWindow[mPosition - kHop];
      float* cur = mCurrent + 2 * mPosition;
      float* next = mNext + 2 * (mPosition - kHop);
      cur[0] = static_cast<float>(w1 * inL[t]);
      cur[1] = static_cast<float>(w1 * inR[t]);
      next[0] = static_cast<float>(w0 * inL[t]);
      next[1] = static_cast<float>(w0 * inR[t]);
    }
    if (split < 0)
      split = t;
    if (t >= n)
      return split;

    // The current frame is full and more input follows: analyse it and move on by one hop.
    AnalyseFrame();
    count = PickPeaks(frequencies, amplitudes, wanted, threshold);
    std::swap(mCurrent, mNext);
    mPosition = kHop;
  }
}

void SpectralAnalyser::AnalyseFrame()
{
  mFft->Forward(mCurrent);
  const double* P = mPower.data();
  for (int k = 0; k < kBins; ++k)
  {
    const double re = mCurrent[2 * k];
    const double im = mCurrent[2 * k + 1];
    mPower[k] = re * re + im * im;
  }

  // Integrate the power, linearly interpolated between bins, from lo + fl to hi + fh.
  for (SpectralBand& b : mBands)
  {
    const int lo = b.mLowBin;
    const int hi = b.mHighBin;
    const double fl = b.mLowFraction;
    const double fh = b.mHighFraction;
    double E = 0.0;
    if (hi >= kBins - 1)
      E = 0.0; // needs bins past the spectrum: ignored
    else if (lo == hi)
      E = ((P[lo + 1] - P[lo]) * fl + P[lo] + (P[lo + 1] - P[lo]) * fh + P[lo]) * ((fh - fl) * 0.5);
    else
    {
      E = ((P[lo + 1] - P[lo]) * fl + P[lo] + P[lo + 1]) * ((1 - fl) * 0.5);
      for (int k = lo + 1; k <= hi - 1; ++k)
        E += (P[k] + P[k + 1]) * 0.5;
      E += ((P[hi + 1] - P[hi]) * fh + P[hi] + P[hi]) * (fh * 0.5);
    }
    // Non-finite input must not reach the sort, whose ordering would break: such a band is silent.
    b.mEnergy = std::isfinite(E) ? E : 0.0;
  }

  for (int j = 0; j < kNumBands; ++j)
    mSorted[j] = &mBands[j];
  std::sort(mSorted.begin(), mSorted.end(),
            [](const SpectralBand* a, const SpectralBand* b) { return a->mEnergy > b->mEnergy; });
}

int SpectralAnalyser::PickPeaks(double* frequencies, double* amplitudes, int wanted, double threshold) const
{
  int i = 0;
  int d = 0;
  while (d < wanted && i < kNumBands)
  {
    const SpectralBand* b = mSorted[i];
    if (b->mEnergy == 0.0)
      break;
    int lo = b->mLowBin;
    int hi = b->mHighBin;

    // Merge the adjacent semitones when they rank right after this band (at most one on each side).
    for (int side = 0; side < 2 && i < kNumBands - 1; ++side)
    {
      const SpectralBand* nb = mSorted[i + 1];
      if (nb->mIndex == b->mIndex + 1)
        hi = nb->mHighBin;
      else if (nb->mIndex == b->mIndex - 1)
        lo = nb->mLowBin;
      else
        break;
      ++i;
    }

    double total = 0.0;
    double weighted = 0.0;
    for (int k = lo; k <= hi; ++k)
    {
      total += mPower[k];
      weighted += mPower[k] * mBinFrequency[k];
    }
    // A band whose power lies entirely in the bin after its range has no centre to report.
    if (!(total > 0.0))
      break;
    frequencies[d] = weighted / total;
    amplitudes[d] = std::sqrt(total) * 0.000244140625;
    if (threshold > amplitudes[d])
      break;
    ++d;
    ++i;
  }
  return d;
}
} // namespace orvane
