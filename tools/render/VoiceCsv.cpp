/*
 * Writes the voice reports as CSV: a header with pitch, frequency and level columns for each slot
 * of BlockVoices, then one row per block carrying its number, start sample, count, and the values
 * of the counted voices.
 */
#include "VoiceCsv.h"

#include <algorithm>
#include <cstdio>

namespace orvane::render
{
namespace
{
void PutNumber(std::ostream& out, double v)
{
  char text[40];
  // Seventeen significant digits let each value read back as the same double.
  std::snprintf(text, sizeof(text), "%.17g", v);
  out << ',' << text;
}
} // namespace

VoiceCsvWriter::VoiceCsvWriter(std::ostream& out) : mOut(out) {}

void VoiceCsvWriter::WriteHeader()
{
  mOut << "block,start_sample,count";
  for (size_t i = 1; i <= BlockVoices{}.voices.size(); ++i)
    mOut << ",pitch" << i << ",frequency" << i << ",level" << i;
  mOut << '\n';
}

void VoiceCsvWriter::WriteBlock(long long block, long long startSample, const BlockVoices& voices)
{
  // The loop is bounded to 0..8 voices, while the count column shows the reported count as given;
  // rows with fewer voices end early.
  const int count = std::clamp(voices.count, 0, static_cast<int>(voices.voices.size()));
  mOut << block << ',' << startSample << ',' << voices.count;
  for (int i = 0; i < count; ++i)
  {
    PutNumber(mOut, voices.voices[i].pitch);
    PutNumber(mOut, voices.voices[i].frequency);
    PutNumber(mOut, voices.voices[i].level);
  }
  mOut << '\n';
}
} // namespace orvane::render
