#pragma once

#include "RenderProcessor.h"

#include <ostream>

namespace orvane::render
{
// Writes the voice messages of a render as CSV: a header line, then one row per block:
// block,start_sample,count and then pitch,frequency,level for each of the count voices.
// Rows are as long as their voice count; the header names the columns of all 8 slots.
class VoiceCsvWriter
{
public:
  explicit VoiceCsvWriter(std::ostream& out);

  void WriteHeader();
  void WriteBlock(long long block, long long startSample, const BlockVoices& voices);

private:
  std::ostream& mOut;
};
} // namespace orvane::render
