/*
 * Test helpers shared by the render tests. TempDir creates a unique folder with mkdtemp and
 * removes it recursively when destroyed; operator/ joins a name onto it as a string, and Files
 * lists the entry names. WriteWav writes float WAV files with libsndfile, and ReadText reads a
 * whole file into a string.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sndfile.h>
#include <string>
#include <vector>

namespace orvane::render::test
{
// A fresh folder under the system temp folder, removed with everything in it.
class TempDir
{
public:
  TempDir()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-render-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why the pattern's own buffer is passed.
    mPath = ::mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(mPath); }

  std::string operator/(const std::string& name) const { return (mPath / name).string(); }
  std::vector<std::string> Files() const
  {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(mPath))
      names.push_back(e.path().filename().string());
    return names;
  }

private:
  std::filesystem::path mPath;
};

// Writes a 32-bit float WAV with `channels` interleaved channels.
inline void WriteWav(const std::string& path, int channels, int rate, const std::vector<float>& interleaved)
{
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  // libsndfile counts frames, so the interleaved sample count is divided by the channel count.
  sf_writef_float(f, interleaved.data(), static_cast<sf_count_t>(interleaved.size() / channels));
  sf_close(f);
}

inline std::string ReadText(const std::string& path)
{
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace orvane::render::test
