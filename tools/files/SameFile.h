#pragma once

#include <string>

namespace orvane::files
{
// [any] Whether two paths name one existing file, however they reach it: another spelling of
// the path, a symlink, a hard link. False when either does not exist. POSIX compares device
// and inode; Windows compares the volume serial number and file index, and where a file
// cannot be opened to ask, the full paths without regard to case.
bool IsSameFile(const std::string& a, const std::string& b);
} // namespace orvane::files
