#include "PianoRoll.h"

#include <algorithm>
#include <cmath>
#include <fftw3.h>
#include <numbers>

namespace orvane::render
{
namespace
{
constexpr double kPixelsPerSecond = 120.0;
constexpr int kMinColumns = 600;
constexpr int kMaxColumns = 2400;
constexpr float kSilenceDb = -200.0f;

// About 170 ms of audio: enough to tell semitones apart from the second octave up.
int FftSizeFor(double sampleRate)
{
  int n = 1024;
  while (n < sampleRate * 0.17 && n < (1 << 16))
    n *= 2;
  return n;
}

double PitchToHz(double pitch)
{
  return 55.0 * std::exp2(pitch / 12.0);
}
} // namespace

// The transform and, per row of the picture, the FFT bins it gathers.
struct PianoRollRecorder::Fft
{
  explicit Fft(int size, double sampleRate) : n(size), window(size), spectrum(size / 2 + 1)
  {
    in = fftwf_alloc_real(size);
    out = fftwf_alloc_complex(size / 2 + 1);
    plan = fftwf_plan_dft_r2c_1d(size, in, out, FFTW_ESTIMATE);
    double sum = 0.0;
    for (int i = 0; i < size; ++i)
    {
      window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / size));
      sum += window[i];
    }
    // A full-scale sine reads 0 dB.
    scale = static_cast<float>(2.0 / sum);

    const double binHz = sampleRate / size;
    rows.resize(PianoRollData::kRows);
    for (int r = 0; r < PianoRollData::kRows; ++r)
    {
      const double lowPitch = PianoRollData::kLowPitch - 0.5 + static_cast<double>(r) / PianoRollData::kRowsPerSemitone;
      const double highPitch = lowPitch + 1.0 / PianoRollData::kRowsPerSemitone;
      Row& row = rows[r];
      row.first = PitchToHz(lowPitch) / binHz;
      row.last = PitchToHz(highPitch) / binHz;
      row.centre = PitchToHz((lowPitch + highPitch) / 2) / binHz;
    }
  }
  ~Fft()
  {
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
  }

  // Level of one row in dB: the strongest bin inside it, or the spectrum read between bins
  // where the row is narrower than one bin.
  float RowDb(int r) const
  {
    const Row& row = rows[r];
    const int maxBin = n / 2;
    float power = 0.0f;
    if (row.last - row.first < 1.0)
    {
      const double at = std::min(row.centre, static_cast<double>(maxBin));
      const int b = static_cast<int>(at);
      const float frac = static_cast<float>(at - b);
      power = spectrum[b] * (1.0f - frac) + spectrum[std::min(b + 1, maxBin)] * frac;
    }
    else
      for (int b = static_cast<int>(std::ceil(row.first)); b <= std::min(static_cast<int>(row.last), maxBin); ++b)
        power = std::max(power, spectrum[b]);
    if (row.centre > maxBin)
      return kSilenceDb; // above half the sample rate
    return 10.0f * std::log10(power + 1e-20f);
  }

  struct Row
  {
    double first, last, centre; // in bins
  };
  int n;
  std::vector<float> window;
  std::vector<float> spectrum; // power per bin
  std::vector<Row> rows;
  float scale = 1.0f;
  float* in = nullptr;
  fftwf_complex* out = nullptr;
  fftwf_plan plan = nullptr;
};

int PianoRollRecorder::ColumnsFor(double seconds)
{
  return std::clamp(static_cast<int>(std::lround(seconds * kPixelsPerSecond)), kMinColumns, kMaxColumns);
}

PianoRollRecorder::PianoRollRecorder(double sampleRate, int channels, size_t expectedFrames)
    : mFft(std::make_unique<Fft>(FftSizeFor(sampleRate), sampleRate)), mChannels(std::max(channels, 1))
{
  mData.sampleRate = sampleRate;
  mData.columns = ColumnsFor(static_cast<double>(expectedFrames) / sampleRate);
  mHop = std::max(1.0, static_cast<double>(expectedFrames) / mData.columns);
  mData.levelDb.assign(static_cast<size_t>(mData.columns) * PianoRollData::kRows, kSilenceDb);
  mData.voices.assign(mData.columns, BlockVoices{});
  mRing.assign(mFft->n, 0.0f);
}

PianoRollRecorder::~PianoRollRecorder() = default;

void PianoRollRecorder::AddBlock(const float* const* input, long long start, int n, const BlockVoices* voices)
{
  for (int i = 0; i < n; ++i)
  {
    float mono = 0.0f;
    for (int c = 0; c < mChannels; ++c)
      mono += input[c][i];
    Push(mono / static_cast<float>(mChannels));
  }
  // A column shows the voices of the block that holds its middle.
  const double end = static_cast<double>(start + n);
  for (; mNextVoiceColumn < mData.columns && (mNextVoiceColumn + 0.5) * mHop < end; ++mNextVoiceColumn)
    mData.voices[mNextVoiceColumn] = voices ? *voices : BlockVoices{};
}

void PianoRollRecorder::Push(float sample)
{
  mRing[mPushed % mRing.size()] = sample;
  ++mPushed;
  // A column's window is centred on the column's middle.
  while (mNextColumn < mData.columns &&
         static_cast<double>(mPushed) >= (mNextColumn + 0.5) * mHop + static_cast<double>(mRing.size() / 2))
    ComputeColumn(mNextColumn++);
}

void PianoRollRecorder::ComputeColumn(int column)
{
  Fft& f = *mFft;
  const size_t size = mRing.size();
  for (size_t i = 0; i < size; ++i)
    f.in[i] = mRing[(mPushed + i) % size] * f.window[i]; // oldest first
  fftwf_execute(f.plan);
  for (int b = 0; b <= f.n / 2; ++b)
  {
    const float re = f.out[b][0] * f.scale, im = f.out[b][1] * f.scale;
    f.spectrum[b] = re * re + im * im;
  }
  float* levels = mData.levelDb.data() + static_cast<size_t>(column) * PianoRollData::kRows;
  for (int r = 0; r < PianoRollData::kRows; ++r)
    levels[r] = f.RowDb(r);
}

PianoRollData PianoRollRecorder::Finish(size_t renderedFrames, size_t inputFrames, std::string title,
                                        std::string subtitle)
{
  // Columns beyond what was rendered (an input that ended early) are dropped; the rest get
  // their windows filled up with silence.
  const int used =
      std::clamp(static_cast<int>(std::ceil(static_cast<double>(renderedFrames) / mHop)), 1, mData.columns);
  while (mNextColumn < used)
    Push(0.0f);
  mData.columns = used;
  mData.levelDb.resize(static_cast<size_t>(used) * PianoRollData::kRows);
  mData.voices.resize(used);
  mData.frames = renderedFrames;
  mData.inputFrames = inputFrames;
  mData.title = std::move(title);
  mData.subtitle = std::move(subtitle);
  return std::move(mData);
}
} // namespace orvane::render
