#include "WavFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace orvane::aaxhost
{
namespace
{
uint32_t U32(const uint8_t* p)
{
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
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
  {
    error = path + ": not a WAVE file";
    return false;
  }
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  for (size_t pos = 12; pos + 8 <= bytes.size();)
  {
    const uint32_t size = U32(bytes.data() + pos + 4);
    const uint8_t* body = bytes.data() + pos + 8;
    const size_t available = bytes.size() - pos - 8;
    if (std::memcmp(bytes.data() + pos, "fmt ", 4) == 0 && size >= 16 && available >= 16)
    {
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      bits = U16(body + 14);
      if (format == 0xFFFE && size >= 40 && available >= 40)
        format = U16(body + 24); // the sub-format's first two bytes
    }
    else if (std::memcmp(bytes.data() + pos, "data", 4) == 0)
    {
      data = body;
      dataSize = std::min<size_t>(size, available);
    }
    pos += 8 + static_cast<size_t>(size) + (size & 1);
  }
  const bool isFloat = format == 3 && (bits == 32 || bits == 64);
  const bool isInt = format == 1 && (bits == 16 || bits == 24 || bits == 32);
  if (!data || channels == 0 || rate == 0 || (!isFloat && !isInt))
  {
    error = path + ": unsupported WAVE format (16/24/32-bit integer or 32/64-bit float expected)";
    return false;
  }
  const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
  const size_t frames = dataSize / frameBytes;
  audio.mSampleRate = rate;
  audio.mChannels.assign(channels, std::vector<float>(frames));
  for (size_t f = 0; f < frames; ++f)
    for (size_t c = 0; c < channels; ++c)
    {
      const uint8_t* p = data + f * frameBytes + c * (bits / 8);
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

bool WriteWavFloat(const std::string& path, const WavAudio& audio, std::string& error)
{
  const uint16_t channels = static_cast<uint16_t>(audio.ChannelCount());
  const size_t frames = audio.FrameCount();
  const uint32_t dataSize = static_cast<uint32_t>(frames * channels * 4);
  std::vector<uint8_t> out;
  out.reserve(44 + dataSize);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put32(out, 36 + dataSize);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 3);
  Put16(out, channels);
  Put32(out, static_cast<uint32_t>(audio.mSampleRate));
  Put32(out, static_cast<uint32_t>(audio.mSampleRate) * channels * 4);
  Put16(out, static_cast<uint16_t>(channels * 4));
  Put16(out, 32);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataSize);
  for (size_t f = 0; f < frames; ++f)
    for (uint16_t c = 0; c < channels; ++c)
    {
      uint8_t b[4];
      std::memcpy(b, &audio.mChannels[c][f], 4);
      out.insert(out.end(), b, b + 4);
    }
  const std::string temp = path + ".part";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size())))
    {
      std::remove(temp.c_str());
      error = path + ": cannot be written";
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0)
  {
    std::remove(temp.c_str());
    error = path + ": cannot be written";
    return false;
  }
  return true;
}
} // namespace orvane::aaxhost
