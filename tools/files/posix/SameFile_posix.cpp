/*
 * Two paths name one file when both stat calls succeed and their device and inode match.
 */
#include "SameFile.h"

#include <sys/stat.h>

namespace orvane::files
{
bool IsSameFile(const std::string& a, const std::string& b)
{
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
} // namespace orvane::files
