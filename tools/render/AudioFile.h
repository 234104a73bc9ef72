#pragma once

#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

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

// Reads any file libsndfile reads (WAV, AIFF, FLAC, Ogg Vorbis, ...), mono or stereo,
// a piece at a time.
class AudioFileReader
{
public:
  AudioFileReader();
  ~AudioFileReader();
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  AudioResult Open(const std::string& path);
  double SampleRate() const { return mSampleRate; }
  int ChannelCount() const { return mChannels; }
  // The frames the file holds.
  long long FrameCount() const { return mFrames; }
  // The frames its header announces: more than FrameCount() when the file was cut short.
  long long AnnouncedFrameCount() const { return mAnnouncedFrames; }
  // Reads up to n frames into ChannelCount() planar buffers; returns the frames read (0 at
  // the end), or -1 on a read error (see Error()).
  long long Read(float* const* channels, int n);
  std::string Error() const;

private:
  std::string mPath;
  SNDFILE* mFile = nullptr;
  double mSampleRate = 0.0;
  int mChannels = 0;
  long long mFrames = 0;
  long long mAnnouncedFrames = 0;
  std::vector<float> mInterleaved;
};

// Writes audio in the format an output path's extension names, a piece at a time, into an
// open file descriptor (the caller's temporary, see OutputFile; it stays open).
class AudioFileWriter
{
public:
  AudioFileWriter();
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // `path` chooses the format and names the file in messages.
  AudioResult Open(int fd, const std::string& path, double sampleRate, int channels);
  bool Write(const float* const* channels, int n);
  // Completes the file (headers, flushing); the descriptor stays open.
  AudioResult Finish();
  std::string Error() const;
  // Samples beyond full scale that an integer format had to clip (0 for float formats).
  long long ClippedSamples() const { return mClipped; }

private:
  std::string mPath;
  SNDFILE* mFile = nullptr;
  int mChannels = 0;
  bool mIntegerFormat = false;
  long long mClipped = 0;
  std::vector<float> mInterleaved;
};

// The libsndfile format for an output path, chosen by its extension; 0 for an unknown one.
int OutputFormatForPath(const std::string& path);

// Whole files at once, for short audio; the writer replaces the file only once it is complete.
AudioResult ReadAudioFile(const std::string& path, AudioData& out);
AudioResult WriteAudioFile(const std::string& path, const AudioData& data);
} // namespace orvane::render
