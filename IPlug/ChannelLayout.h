#pragma once

#include <vector>

namespace iplug
{
// Direction of a bus or channel.
enum ERoute
{
  kInput = 0,
  kOutput = 1
};

constexpr int kNumRoutes = 2;

// Channel count that stands for "any number of channels" ("*" in a channel I/O string).
constexpr int kAnyChannelCount = -64;

// One bus: its direction and channel count (kAnyChannelCount for a wildcard).
struct BusSpec
{
  ERoute mDirection = kInput;
  int mNChans = 0;
};

// One entry of a channel I/O string such as "2-2" or "1.1-2": the input buses, then the
// output buses, each in string order.
struct ChannelLayout
{
  std::vector<BusSpec> mBuses[kNumRoutes];

  int NBuses(ERoute dir) const { return static_cast<int>(mBuses[dir].size()); }
  // Channels on one bus; 0 for a bus the entry does not have.
  int NChansOnBus(ERoute dir, int busIdx) const;
  // Sum over the entry's buses; a wildcard bus adds kAnyChannelCount.
  int TotalChannels(ERoute dir) const;
};

// Parses a channel I/O string: entries separated by single spaces, each "inputs-outputs",
// each side a "."-separated list of bus channel counts ("*" for any count). A count of 0 (or
// unreadable text) stands for no bus. Replaces the contents of layouts. The four totals
// are maxima over the entries (not sums), never below 0. Returns the number of entries, or
// -1 when the string has an empty entry (a leading, trailing or repeated space): a set-up
// fault that the host description refuses. The well-formed entries are parsed all the same,
// so a processor made from such a string still has its channels.
int ParseChannelLayouts(const char* text, std::vector<ChannelLayout>& layouts, int& totalNInChans, int& totalNOutChans,
                        int& totalNInBuses, int& totalNOutBuses);
} // namespace iplug
