#pragma once

#include <string>
#include <vector>

namespace orvane::render
{
// Planar 32-bit audio: one vector per channel, all of the same length.
struct AudioData
{
  double sampleRate = 48000.0;
  std::vector<std::vector<float>> channels;

  int ChannelCount() const { return static_cast<int>(channels.size()); }
  size_t FrameCount() const { return channels.empty() ? 0 : channels[0].size(); }
};

enum class AudioStatus
{
  kOk,
  kFileError,   // missing, unreadable or unwritable
  kUnsupported, // readable, but a layout or format we do not handle
};

struct AudioResult
{
  AudioStatus status = AudioStatus::kOk;
  std::string message; // for the user, naming the file
};

// Reads any file libsndfile reads (WAV, AIFF, FLAC, Ogg Vorbis, ...). Mono and stereo only.
AudioResult ReadAudioFile(const std::string& path, AudioData& out);

// The libsndfile format for an output path, chosen by its extension; 0 for an unknown one.
int OutputFormatForPath(const std::string& path);

// Writes to a temporary file next to `path` and renames it into place only when every
// sample was written, so a failure leaves no partial file behind.
AudioResult WriteAudioFile(const std::string& path, const AudioData& data);
} // namespace orvane::render
