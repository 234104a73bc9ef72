#include "AudioFile.h"

#include "AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sndfile.h>

namespace orvane::render
{
namespace
{
constexpr sf_count_t kChunkFrames = 8192;

struct SndFileCloser
{
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

std::string LowerExtension(const std::string& path)
{
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}
} // namespace

AudioResult ReadAudioFile(const std::string& path, AudioData& out)
{
  std::error_code ec;
  if (!std::filesystem::exists(path, ec))
    return {AudioStatus::kFileError, "cannot read " + path + ": no such file"};
  if (std::filesystem::is_directory(path, ec))
    return {AudioStatus::kFileError, "cannot read " + path + ": it is a folder"};

  SF_INFO info{};
  SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file)
    return {AudioStatus::kFileError, "cannot read " + path + ": " + sf_strerror(nullptr)};
  if (info.channels < 1 || info.channels > 2)
    return {AudioStatus::kUnsupported, path + " has " + std::to_string(info.channels) +
                                           " channels; supported layouts are mono in/mono out (1-1) and "
                                           "stereo in/stereo out (2-2)"};
  if (info.samplerate <= 0)
    return {AudioStatus::kUnsupported, path + " has no usable sample rate"};

  out.sampleRate = info.samplerate;
  out.channels.assign(info.channels, {});
  if (info.frames > 0 && info.frames < (sf_count_t{1} << 32))
    for (auto& c : out.channels)
      c.reserve(static_cast<size_t>(info.frames));

  std::vector<float> chunk(static_cast<size_t>(kChunkFrames * info.channels));
  for (;;)
  {
    const sf_count_t got = sf_readf_float(file.get(), chunk.data(), kChunkFrames);
    if (got <= 0)
      break;
    for (sf_count_t i = 0; i < got; ++i)
      for (int c = 0; c < info.channels; ++c)
        out.channels[c].push_back(chunk[static_cast<size_t>(i * info.channels + c)]);
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR)
    return {AudioStatus::kFileError, "cannot read " + path + ": " + sf_strerror(file.get())};
  return {};
}

int OutputFormatForPath(const std::string& path)
{
  const std::string ext = LowerExtension(path);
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

AudioResult WriteAudioFile(const std::string& path, const AudioData& data)
{
  const int format = OutputFormatForPath(path);
  if (format == 0)
    return {AudioStatus::kUnsupported, "cannot write " + path +
                                           ": unknown extension (use .wav, .aif, .aiff, "
                                           ".flac or .ogg)"};
  SF_INFO info{};
  info.samplerate = static_cast<int>(data.sampleRate);
  info.channels = data.ChannelCount();
  info.format = format;
  if (!sf_format_check(&info))
    return {AudioStatus::kUnsupported, "cannot write " + path + ": the format of its extension does not take " +
                                           std::to_string(info.channels) + " channels at " +
                                           std::to_string(info.samplerate) + " Hz"};

  AtomicFile target(path);
  {
    SndFilePtr file(sf_open(target.TempPath().c_str(), SFM_WRITE, &info));
    if (!file)
      return {AudioStatus::kFileError, "cannot write " + path + ": " + sf_strerror(nullptr)};
    // Integer formats clip out-of-range samples instead of wrapping them around.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

    const int nc = info.channels;
    const size_t frames = data.FrameCount();
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames * nc));
    for (size_t start = 0; start < frames; start += kChunkFrames)
    {
      const size_t n = std::min<size_t>(kChunkFrames, frames - start);
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < nc; ++c)
          chunk[i * nc + c] = data.channels[c][start + i];
      if (sf_writef_float(file.get(), chunk.data(), static_cast<sf_count_t>(n)) != static_cast<sf_count_t>(n))
        return {AudioStatus::kFileError, "cannot write " + path + ": " + sf_strerror(file.get())};
    }
    sf_write_sync(file.get());
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
      return {AudioStatus::kFileError, "cannot write " + path + ": " + sf_strerror(file.get())};
    if (sf_close(file.release()) != 0)
      return {AudioStatus::kFileError, "cannot write " + path + ": closing failed"};
  }
  std::string error;
  if (!target.Commit(error))
    return {AudioStatus::kFileError, error};
  return {};
}
} // namespace orvane::render
