/*
 * Turns a channel I/O string into one ChannelLayout per space-separated entry. ParseChannelLayouts
 * splits the entries and each entry's dash, and ParseBuses splits each side on dots into BusSpecs.
 * The totals are updated after every entry, so they end as the largest value any single entry
 * reached.
 */
#include "IPlug/ChannelLayout.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace iplug
{
namespace
{
// Adds the buses of one side of an entry ("1.1", "*", "") to the layout.
void ParseBuses(std::string_view part, ERoute dir, ChannelLayout& layout)
{
  while (!part.empty())
  {
    const std::size_t dot = part.find('.');
    const std::string piece(part.substr(0, dot));
    // Without a further dot, substr(0, npos) takes the whole rest and the loop ends. "1..2" yields
    // the pieces "1", "" and "2", and the empty piece adds no bus.
    part = dot == std::string_view::npos ? std::string_view() : part.substr(dot + 1);

    int count = 0;
    if (piece == "*")
      count = kAnyChannelCount;
    else if (std::sscanf(piece.c_str(), "%d", &count) != 1)
      count = 0;

    // A zero count drops the bus, so "0-2" has no input bus at all.
    if (count != 0)
      layout.mBuses[dir].push_back(BusSpec{dir, count});
  }
}
} // namespace

int ChannelLayout::NChansOnBus(ERoute dir, int busIdx) const
{
  if (busIdx < 0 || busIdx >= NBuses(dir))
    return 0;
  return mBuses[dir][busIdx].mNChans;
}

int ChannelLayout::TotalChannels(ERoute dir) const
{
  int total = 0;
  // A wildcard adds -64, so "*.2" totals -62.
  for (const BusSpec& bus : mBuses[dir])
    total += bus.mNChans;
  return total;
}

int ParseChannelLayouts(const char* text, std::vector<ChannelLayout>& layouts, int& totalNInChans, int& totalNOutChans,
                        int& totalNInBuses, int& totalNOutBuses)
{
  layouts.clear();
  totalNInChans = totalNOutChans = totalNInBuses = totalNOutBuses = 0;
  if (!text)
    return 0;

  bool emptyEntry = false;
  std::string_view rest(text);
  while (!rest.empty())
  {
    const std::size_t space = rest.find(' ');
    const std::string_view entry = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    // A space that ends the string also separates an empty entry from it.
    if (space != std::string_view::npos && rest.empty())
      emptyEntry = true;
    if (entry.empty())
    {
      emptyEntry = true;
      continue;
    }

    const std::size_t dash = entry.find('-');
    ChannelLayout layout;
    ParseBuses(entry.substr(0, dash), kInput, layout);
    // Without a dash the entry has inputs only: "2" gives one 2-channel input bus and no output
    // bus.
    if (dash != std::string_view::npos)
      ParseBuses(entry.substr(dash + 1), kOutput, layout);

    totalNInChans = std::max(totalNInChans, layout.TotalChannels(kInput));
    totalNOutChans = std::max(totalNOutChans, layout.TotalChannels(kOutput));
    totalNInBuses = std::max(totalNInBuses, layout.NBuses(kInput));
    totalNOutBuses = std::max(totalNOutBuses, layout.NBuses(kOutput));
    layouts.push_back(std::move(layout));
  }
  return emptyEntry ? -1 : static_cast<int>(layouts.size());
}
} // namespace iplug
