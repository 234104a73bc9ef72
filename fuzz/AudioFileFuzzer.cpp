// The renderer's audio-file reader: any file opens with a clear status and reads to its end
// (or to a read error) without a crash.
#include "FuzzCheck.h"

#include "AudioFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// One private folder for the whole run, holding the file under examination.
const std::string& InputPath()
{
  static const std::string path = []
  {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvane-fuzz-audio-XXXXXX";
    const char* dir = ::mkdtemp(pattern.data());
    ORVANE_FUZZ_CHECK(dir != nullptr);
    return std::string(dir) + "/input";
  }();
  return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string& path = InputPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  ORVANE_FUZZ_CHECK(f != nullptr);
  ORVANE_FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);

  orvane::render::AudioFileReader reader;
  const orvane::render::AudioResult opened = reader.Open(path);
  if (opened.status != orvane::render::AudioStatus::kOk)
  {
    ORVANE_FUZZ_CHECK(!opened.message.empty());
    return 0;
  }
  ORVANE_FUZZ_CHECK(reader.ChannelCount() == 1 || reader.ChannelCount() == 2);
  ORVANE_FUZZ_CHECK(reader.SampleRate() > 0.0);
  float left[256], right[256];
  float* channels[] = {left, right};
  // Bounded: a header may announce far more frames than the file holds.
  for (int piece = 0; piece < 4096; ++piece)
  {
    const long long got = reader.Read(channels, 256);
    ORVANE_FUZZ_CHECK(got >= -1 && got <= 256);
    if (got <= 0)
      break;
  }
  return 0;
}
