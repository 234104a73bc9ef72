#pragma once

#include <array>

namespace iplug
{
// Host codes: -1 until a host was named, 0 for a name that matches no entry of kHostTable.
constexpr int kHostUninit = -1;
constexpr int kHostUnknown = 0;

struct HostEntry
{
  const char* mSearch; // lower case; found anywhere in the lower-cased host name
  int mCode;
};

// Tested in this order; the first entry whose text occurs in the name wins, so "wavelab elements"
// precedes "wavelab", and the broad texts "standalone" and "www" come last.
extern const std::array<HostEntry, 45> kHostTable;

// The host code for a host name (nullptr counts as an unknown name). Only the first 255 characters
// take part.
int ClassifyHostName(const char* name);
} // namespace iplug
