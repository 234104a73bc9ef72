/*
 * Reads and writes RIFF WAVE audio. ReadWav checks the 12-byte header, then walks the chunks,
 * decoding only "fmt " and the first "data" chunk and skipping others by their padded size; the
 * samples are then converted frame by frame into planar floats. EncodeWavFloat builds a 44-byte
 * header for 32-bit float audio followed by interleaved samples, and WriteWavFloat hands those
 * bytes to the whole-file writer.
 */
#include "WavFile.h"

#include "OutputSet.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace orvane::aaxhost
{
namespace
{
// A RIFF file is its 8-byte header and at most 2^32 - 1 bytes more.
constexpr uint64_t kMaxRiffBytes = 8 + 0xFFFFFFFFull;

uint32_t U32(const uint8_t* p)
{
  // Little-endian; the top byte is widened first so shifting it into bit 31 stays unsigned.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t U16(const uint8_t* p)
{
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
} // namespace

bool ReadWav(const std::string& path, WavAudio& audio, std::string& error)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
  {
    error = path + ": cannot be opened";
    return false;
  }
  // Chunk by chunk, reading only what the chunks we use hold, a piece at a time: a header may
  // claim more than the file has, and a device or a pipe may never end.
  auto read = [&in](uint8_t* to, uint64_t n)
  { return in.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(n)).gcount(); };
  // One buffer serves the 12-byte RIFF header, each 8-byte chunk header and up to 40 bytes of "fmt
  // ".
  uint8_t header[40];
  if (read(header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
  {
    error = in.bad() ? path + ": cannot be read" : path + ": not a WAVE file";
    return false;
  }
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<uint8_t> data;
  bool haveData = false;
  // The walk ends at the RIFF size limit or when a full chunk header can no longer be read, as at
  // end of file.
  for (uint64_t pos = 12; pos < kMaxRiffBytes && read(header, 8) == 8;)
  {
    const uint32_t size = U32(header + 4);
    // Chunks are padded to an even length: size 3 takes 4 bytes.
    const uint64_t padded = static_cast<uint64_t>(size) + (size & 1);
    uint64_t used = 0;
    if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16)
    {
      // Bytes of "fmt " past 40 are skipped by the ignore below.
      used = std::min<uint64_t>(size, 40);
      if (static_cast<uint64_t>(read(header, used)) != used)
        break;
      format = U16(header);
      channels = U16(header + 2);
      rate = U32(header + 4);
      bits = U16(header + 14);
      // An extensible "fmt " shorter than 40 bytes keeps format 0xFFFE, which is rejected as
      // unsupported below.
      if (format == 0xFFFE && used >= 40)
        format = U16(header + 24); // the sub-format's first two bytes
    }
    else if (std::memcmp(header, "data", 4) == 0 && !haveData)
    {
      haveData = true;
      // Read 1 MiB at a time, so a header claiming gigabytes grows the buffer only as far as bytes
      // actually arrive.
      constexpr uint64_t kPiece = 1 << 20;
      while (used < size)
      {
        const uint64_t n = std::min<uint64_t>(kPiece, size - used);
        data.resize(static_cast<size_t>(used + n));
        const uint64_t got = static_cast<uint64_t>(read(data.data() + used, n));
        used += got;
        if (got < n)
          break;
      }
      data.resize(static_cast<size_t>(used)); // a file cut short keeps what it has
    }
    // Skips the rest of the chunk and its pad byte; after a short read the stream has failed, so
    // the walk stops.
    if (!in.ignore(static_cast<std::streamsize>(padded - used)))
      break;
    pos += 8 + padded;
  }
  // Running out of file is not an error here; only a read failure is.
  if (in.bad())
  {
    error = path + ": cannot be read";
    return false;
  }
  const bool isFloat = format == 3 && (bits == 32 || bits == 64);
  const bool isInt = format == 1 && (bits == 16 || bits == 24 || bits == 32);
  if (!haveData || channels == 0 || rate == 0 || (!isFloat && !isInt))
  {
    error = path + ": unsupported WAVE format (16/24/32-bit integer or 32/64-bit float expected)";
    return false;
  }
  const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
  // A trailing partial frame is dropped: 13 bytes of 16-bit stereo (4-byte frames) give 3 frames.
  const size_t frames = data.size() / frameBytes;
  audio.mSampleRate = rate;
  audio.mChannels.assign(channels, std::vector<float>(frames));
  for (size_t f = 0; f < frames; ++f)
    for (size_t c = 0; c < channels; ++c)
    {
      const uint8_t* p = data.data() + f * frameBytes + c * (bits / 8);
      float v = 0.f;
      if (isFloat && bits == 32)
        std::memcpy(&v, p, 4);
      else if (isFloat)
      {
        double d = 0.0;
        std::memcpy(&d, p, 8);
        v = static_cast<float>(d);
      }
      else if (bits == 16)
        v = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.f;
      else if (bits == 24)
        v = static_cast<float>(static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >>
                               8) /
            8388608.f;
      else
        v = static_cast<float>(static_cast<double>(static_cast<int32_t>(U32(p))) / 2147483648.0);
      audio.mChannels[c][f] = v;
    }
  return true;
}

bool EncodeWavFloat(const WavAudio& audio, std::vector<uint8_t>& out)
{
  const uint16_t channels = static_cast<uint16_t>(audio.ChannelCount());
  const size_t frames = audio.FrameCount();
  // The RIFF size field holds 36 + data bytes and must fit in 32 bits.
  if (static_cast<uint64_t>(frames) * channels * 4 + 36 > 0xFFFFFFFFull)
    return false;
  const uint32_t dataSize = static_cast<uint32_t>(frames * channels * 4);
  out.clear();
  out.reserve(44 + dataSize);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put32(out, 36 + dataSize);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 3);
  Put16(out, channels);
  Put32(out, static_cast<uint32_t>(audio.mSampleRate));
  // Byte rate is rate times channels times 4; block align is channels times 4.
  Put32(out, static_cast<uint32_t>(audio.mSampleRate) * channels * 4);
  Put16(out, static_cast<uint16_t>(channels * 4));
  Put16(out, 32);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataSize);
  // Interleaved: for each frame, channel 0 first; every channel is read at index f, so each must
  // hold FrameCount samples.
  for (size_t f = 0; f < frames; ++f)
    for (uint16_t c = 0; c < channels; ++c)
    {
      uint8_t b[4];
      std::memcpy(b, &audio.mChannels[c][f], 4);
      out.insert(out.end(), b, b + 4);
    }
  return true;
}

bool WriteWavFloat(const std::string& path, const WavAudio& audio, std::string& error)
{
  std::vector<uint8_t> bytes;
  if (!EncodeWavFloat(audio, bytes))
  {
    error = path + ": the audio is too long for a WAVE file";
    return false;
  }
  return files::WriteWholeFile("WAVE file", path, bytes.data(), bytes.size(), error);
}
} // namespace orvane::aaxhost
