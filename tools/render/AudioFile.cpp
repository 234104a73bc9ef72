/*
 * Reads and writes audio through libsndfile, converting between its interleaved frames and planar
 * float buffers. The reader opens a path, or standard input copied to an anonymous temporary so
 * that it can be searched. It accepts only mono or stereo, zeroes and counts non-finite samples,
 * and estimates the frames a truncated file announced. The writer works on a caller's descriptor
 * and counts samples beyond full scale and the peak, and Finish flushes and closes the sndfile
 * handle. ReadAudioFile and WriteAudioFile move kChunkFrames at a time, and the writer commits
 * through an OutputSet only after Finish.
 */
#include "AudioFile.h"

#include "OutputSet.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sndfile.h>
#include <unistd.h>

namespace orvane::render
{
namespace
{
constexpr int kChunkFrames = 8192;

std::string LowerExtension(const std::string& path)
{
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}
// libsndfile reads a file whose data chunk was cut short as far as it goes and notes the
// header's own figure in its log ("data : 32000 (should be 8000)" for WAV, "SSND" for AIFF):
// scale the frames by it.
long long AnnouncedFrames(SNDFILE* file, long long frames)
{
  char log[4096] = {};
  // The log size passed is one byte short of the zeroed buffer, so the text stays null-terminated
  // for strstr.
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof(log) - 1);
  for (const char* chunk : {"data : ", "SSND : "})
  {
    const char* at = std::strstr(log, chunk);
    long long announced = 0, actual = 0;
    // Only a header figure larger than the data present changes the result: a log line "data :
    // 32000 (should be 8000)" with 2000 frames read gives 2000 × 32000 / 8000 = 8000 announced
    // frames.
    if (at && std::sscanf(at + std::strlen(chunk), "%lld (should be %lld)", &announced, &actual) == 2 && actual > 0 &&
        announced > actual)
      return static_cast<long long>(std::llround(static_cast<double>(frames) * announced / actual));
  }
  return frames;
}
} // namespace

AudioFileReader::AudioFileReader() = default;

AudioFileReader::~AudioFileReader()
{
  if (mFile)
    sf_close(mFile);
  if (mStandardInputCopy)
    std::fclose(mStandardInputCopy);
}

AudioResult AudioFileReader::OpenStandardInput()
{
  // An anonymous temporary (gone with the process), so that every format can be searched.
  mStandardInputCopy = std::tmpfile();
  if (!mStandardInputCopy)
    return {AudioStatus::kFileError,
            "cannot read standard input: no temporary file: " + std::string(std::strerror(errno))};
  const int copy = fileno(mStandardInputCopy);
  char buffer[1 << 16];
  for (;;)
  {
    // When a stop signal arrives during the wait, read fails with EINTR (the POSIX stop handlers
    // do not restart calls), and the copy ends with an error.
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0)
      break;
    if (got < 0)
      return {AudioStatus::kFileError, "cannot read standard input: " + std::string(std::strerror(errno))};
    for (ssize_t done = 0; done < got;)
    {
      // Writes to the temporary may be partial or interrupted: EINTR retries, and a short count
      // advances done, so every byte read is copied.
      const ssize_t put = ::write(copy, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno != EINTR)
        return {AudioStatus::kFileError,
                "cannot read standard input: its temporary copy: " + std::string(std::strerror(errno))};
      done += std::max<ssize_t>(put, 0);
    }
  }
  // The copy is rewound so that reading starts at its first byte, not at the end where the writes
  // left it.
  if (::lseek(copy, 0, SEEK_SET) != 0)
    return {AudioStatus::kFileError, "cannot read standard input: " + std::string(std::strerror(errno))};
  return {};
}

AudioResult AudioFileReader::Open(const std::string& path)
{
  mPath = path == kStandardStream ? "standard input" : path;
  SF_INFO info{};
  if (path == kStandardStream)
  {
    if (AudioResult copied = OpenStandardInput(); copied.status != AudioStatus::kOk)
      return copied;
    mFile = sf_open_fd(fileno(mStandardInputCopy), SFM_READ, &info, SF_FALSE);
  }
  else
  {
    std::error_code ec;
    // Missing paths and folders are reported before sf_open so the message says which case it is;
    // passing ec keeps these checks from throwing.
    if (!std::filesystem::exists(path, ec))
      return {AudioStatus::kFileError, "cannot read " + path + ": no such file"};
    if (std::filesystem::is_directory(path, ec))
      return {AudioStatus::kFileError, "cannot read " + path + ": it is a folder"};
    mFile = sf_open(path.c_str(), SFM_READ, &info);
  }
  if (!mFile)
    return {AudioStatus::kFileError, "cannot read " + mPath + ": " + sf_strerror(nullptr)};
  // Only one or two channels are accepted, which matches the two-pointer buffer arrays the callers
  // pass.
  if (info.channels < 1 || info.channels > 2)
    return {AudioStatus::kUnsupported, mPath + " has " + std::to_string(info.channels) +
                                           " channels; supported layouts are mono in/mono out (1-1) and "
                                           "stereo in/stereo out (2-2)"};
  if (info.samplerate <= 0)
    return {AudioStatus::kUnsupported, mPath + " has no usable sample rate"};
  mSampleRate = info.samplerate;
  mChannels = info.channels;
  mFrames = info.frames;
  mAnnouncedFrames = AnnouncedFrames(mFile, info.frames);
  return {};
}

long long AudioFileReader::Read(float* const* channels, int n)
{
  mInterleaved.resize(static_cast<size_t>(n) * mChannels);
  const sf_count_t got = sf_readf_float(mFile, mInterleaved.data(), n);
  // A negative count or any error the handle records is a read error, even if some frames arrived.
  if (got < 0 || sf_error(mFile) != SF_ERR_NO_ERROR)
    return -1;
  for (sf_count_t i = 0; i < got; ++i)
    for (int c = 0; c < mChannels; ++c)
    {
      const float v = mInterleaved[static_cast<size_t>(i * mChannels + c)];
      const bool finite = std::isfinite(v);
      // For example, a stereo frame of NaN and 0.5 writes 0 and 0.5 and adds 1 to mNonFinite.
      mNonFinite += !finite;
      channels[c][i] = finite ? v : 0.0f;
    }
  return got;
}

std::string AudioFileReader::Error() const
{
  return "cannot read " + mPath + ": " + sf_strerror(mFile);
}

AudioFileWriter::AudioFileWriter() = default;

AudioFileWriter::~AudioFileWriter()
{
  if (mFile)
    sf_close(mFile);
}

AudioResult AudioFileWriter::Open(int fd, const std::string& path, int format, double sampleRate, int channels)
{
  mPath = path == kStandardStream ? "standard output" : path;
  if (format == 0)
    return {AudioStatus::kUnsupported, "cannot write " + mPath +
                                           ": unknown extension (use .wav, .aif, .aiff, "
                                           ".flac or .ogg, or give --type)"};
  SF_INFO info{};
  info.samplerate = static_cast<int>(sampleRate);
  info.channels = channels;
  info.format = format;
  // sf_format_check rejects a channel count or sample rate the chosen format cannot take, before
  // any byte reaches the descriptor.
  if (!sf_format_check(&info))
    return {AudioStatus::kUnsupported, "cannot write " + mPath + ": its format does not take " +
                                           std::to_string(channels) + " channels at " +
                                           std::to_string(info.samplerate) + " Hz"};
  // SF_FALSE leaves the descriptor open when the handle is closed, so the caller keeps it.
  mFile = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (!mFile)
    return {AudioStatus::kFileError, "cannot write " + mPath + ": " + sf_strerror(nullptr)};
  // Integer formats clip out-of-range samples instead of wrapping them around.
  sf_command(mFile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const int subtype = format & SF_FORMAT_SUBMASK;
  // Only 16-, 24- and 32-bit PCM count as integer formats; the float WAV and Vorbis subtypes do
  // not.
  mIntegerFormat = subtype == SF_FORMAT_PCM_16 || subtype == SF_FORMAT_PCM_24 || subtype == SF_FORMAT_PCM_32;
  mChannels = channels;
  return {};
}

bool AudioFileWriter::Write(const float* const* channels, int n)
{
  mInterleaved.resize(static_cast<size_t>(n) * mChannels);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < mChannels; ++c)
    {
      const float v = channels[c][i];
      const float magnitude = std::fabs(v);
      // Written as !(magnitude <= 1) so that NaN, for which every comparison is false, also
      // counts; -1.5 counts and raises the peak to 1.5, while 1.0 does not count.
      mBeyondFullScale += !(magnitude <= 1.0f);
      if (magnitude > mPeak)
        mPeak = magnitude;
      mInterleaved[static_cast<size_t>(i) * mChannels + c] = v;
    }
  return sf_writef_float(mFile, mInterleaved.data(), n) == n;
}

AudioResult AudioFileWriter::Finish()
{
  // The error state and its text are captured before sf_close frees the handle they come from.
  sf_write_sync(mFile);
  const bool clean = sf_error(mFile) == SF_ERR_NO_ERROR;
  const std::string error = sf_strerror(mFile);
  const bool closed = sf_close(mFile) == 0;
  // Cleared so that the destructor does not close the handle a second time.
  mFile = nullptr;
  if (!clean || !closed)
    return {AudioStatus::kFileError, "cannot write " + mPath + ": " + (clean ? "closing failed" : error)};
  return {};
}

std::string AudioFileWriter::Error() const
{
  return "cannot write " + mPath + ": " + sf_strerror(mFile);
}

int OutputFormatForPath(const std::string& path)
{
  const std::string ext = LowerExtension(path);
  // A path without an extension gets 32-bit float WAV; "mix.AIFF" lowers to ".aiff" and gets
  // 24-bit AIFF, and "mix.mp3" gives 0.
  if (ext.empty() || ext == ".wav" || ext == ".wave")
    return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  if (ext == ".aif" || ext == ".aiff")
    return SF_FORMAT_AIFF | SF_FORMAT_PCM_24;
  if (ext == ".flac")
    return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
  if (ext == ".ogg" || ext == ".oga")
    return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  return 0;
}

int OutputFormat(const std::string& path, const std::optional<std::string>& type)
{
  if (type)
    return OutputFormatForPath("out." + *type);
  return path == kStandardStream ? OutputFormatForPath(".wav") : OutputFormatForPath(path);
}

std::string OutputTypeList()
{
  return "wav, aiff, flac or ogg";
}

AudioResult ReadAudioFile(const std::string& path, AudioData& out)
{
  AudioFileReader reader;
  if (AudioResult r = reader.Open(path); r.status != AudioStatus::kOk)
    return r;
  out.sampleRate = reader.SampleRate();
  out.channels.assign(reader.ChannelCount(), {});
  std::vector<std::vector<float>> chunk(reader.ChannelCount(), std::vector<float>(kChunkFrames));
  // The second pointer stays null for mono, and Read fills only ChannelCount() buffers.
  float* ptrs[2] = {chunk[0].data(), chunk.size() > 1 ? chunk[1].data() : nullptr};
  for (;;)
  {
    const long long got = reader.Read(ptrs, kChunkFrames);
    if (got < 0)
      return {AudioStatus::kFileError, reader.Error()};
    if (got == 0)
      break;
    for (size_t c = 0; c < chunk.size(); ++c)
      out.channels[c].insert(out.channels[c].end(), chunk[c].begin(), chunk[c].begin() + got);
  }
  return {};
}

AudioResult WriteAudioFile(const std::string& path, const AudioData& data)
{
  files::OutputSet outputs;
  files::OutputFile& file = outputs.Add("audio file", path);
  std::string error;
  // An unknown extension fails before Prepare is called.
  if (OutputFormatForPath(path) == 0)
    return {AudioStatus::kUnsupported, "cannot write " + path + ": unknown extension"};
  bool refused = false;
  if (!outputs.Prepare({}, error, refused))
    return {AudioStatus::kFileError, error};
  AudioFileWriter writer;
  if (AudioResult r = writer.Open(file.Fd(), path, OutputFormatForPath(path), data.sampleRate, data.ChannelCount());
      r.status != AudioStatus::kOk)
    return r;
  const size_t frames = data.FrameCount();
  for (size_t start = 0; start < frames; start += kChunkFrames)
  {
    // For example, 20000 frames go out as 8192, 8192 and 3616.
    const int n = static_cast<int>(std::min<size_t>(kChunkFrames, frames - start));
    const float* ptrs[2] = {};
    for (int c = 0; c < data.ChannelCount(); ++c)
      ptrs[c] = data.channels[c].data() + start;
    if (!writer.Write(ptrs, n))
      return {AudioStatus::kFileError, writer.Error()};
  }
  // A failed Finish returns before CommitAll, so an incomplete file is not committed.
  if (AudioResult r = writer.Finish(); r.status != AudioStatus::kOk)
    return r;
  bool interrupted = false;
  if (!outputs.CommitAll(error, interrupted))
    return {AudioStatus::kFileError, error};
  return {};
}
} // namespace orvane::render
