#pragma once

#include <cstdio>
#include <optional>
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

// What names standard input for IN and standard output for OUT.
constexpr const char* kStandardStream = "-";

// Reads any file libsndfile reads (WAV, AIFF, FLAC, Ogg Vorbis, ...), mono or stereo,
// a piece at a time. Non-finite samples (NaN, infinity) are read as 0 and counted.
class AudioFileReader
{
public:
  AudioFileReader();
  ~AudioFileReader();
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  // "-" reads standard input: it is taken whole into a private temporary first (a pipe
  // cannot be searched), stopping early with an error when a signal interrupts the wait.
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
  // The non-finite samples read so far (each was read as 0).
  long long NonFiniteSamples() const { return mNonFinite; }

private:
  AudioResult OpenStandardInput();

  std::string mPath;
  SNDFILE* mFile = nullptr;
  std::FILE* mStandardInputCopy = nullptr; // holds standard input's bytes for "-"
  long long mNonFinite = 0;
  double mSampleRate = 0.0;
  int mChannels = 0;
  long long mFrames = 0;
  long long mAnnouncedFrames = 0;
  std::vector<float> mInterleaved;
};

// Writes audio in a format (see OutputFormat), a piece at a time, into an open file descriptor
// (the caller's temporary, see OutputFile; it stays open). Counts the samples beyond full
// scale in every format (integer formats clip them, float formats keep them) and the peak.
class AudioFileWriter
{
public:
  AudioFileWriter();
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // `format` as OutputFormat gives it; `path` names the file in messages.
  AudioResult Open(int fd, const std::string& path, int format, double sampleRate, int channels);
  bool Write(const float* const* channels, int n);
  // Completes the file (headers, flushing); the descriptor stays open.
  AudioResult Finish();
  std::string Error() const;
  // Samples beyond full scale (magnitude above 1, or not finite) and the largest magnitude.
  long long SamplesBeyondFullScale() const { return mBeyondFullScale; }
  float Peak() const { return mPeak; }
  // Whether the format clips samples beyond full scale (the integer formats) rather than
  // keeping them (32-bit float WAV, Ogg Vorbis).
  bool ClipsBeyondFullScale() const { return mIntegerFormat; }

private:
  std::string mPath;
  SNDFILE* mFile = nullptr;
  int mChannels = 0;
  bool mIntegerFormat = false;
  long long mBeyondFullScale = 0;
  float mPeak = 0.f;
  std::vector<float> mInterleaved;
};

// The libsndfile format for an output path, chosen by its extension; 0 for an unknown one.
int OutputFormatForPath(const std::string& path);
// The format of OUT: the one `type` names ("wav", "aiff", "flac", "ogg") when given, else 32-bit
// float WAV for standard output ("-"), else the one the extension names; 0 for none.
int OutputFormat(const std::string& path, const std::optional<std::string>& type);
// The types --type takes, for messages: "wav, aiff, flac or ogg".
std::string OutputTypeList();

// Whole files at once, for short audio; the writer replaces the file only once it is complete.
AudioResult ReadAudioFile(const std::string& path, AudioData& out);
AudioResult WriteAudioFile(const std::string& path, const AudioData& data);
} // namespace orvane::render
