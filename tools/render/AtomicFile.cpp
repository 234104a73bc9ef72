/*
 * Writes a file under a temporary name beside it (the path plus ".partial-" and the process id)
 * and renames it over the target on Commit. The destructor removes the temporary unless Commit
 * succeeded. WriteFileAtomically runs that sequence for one buffer of bytes.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace orvane::render
{
AtomicFile::AtomicFile(std::string path)
    : mPath(std::move(path)), mTempPath(mPath + ".partial-" + std::to_string(::getpid()))
{
}

AtomicFile::~AtomicFile()
{
  if (!mCommitted)
    std::remove(mTempPath.c_str());
}

bool AtomicFile::Commit(std::string& error)
{
  if (std::rename(mTempPath.c_str(), mPath.c_str()) != 0)
  {
    error = "cannot write " + mPath + ": " + std::strerror(errno);
    std::remove(mTempPath.c_str());
    return false;
  }
  mCommitted = true;
  return true;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error)
{
  AtomicFile file(path);
  std::FILE* f = std::fopen(file.TempPath().c_str(), "wb");
  if (!f)
  {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(data, 1, size, f) == size;
  // errno is saved before fclose can change it, so a failed write reports the write's own error.
  const int savedErrno = errno;
  if (std::fclose(f) != 0 || !written)
  {
    error = "cannot write " + path + ": " + std::strerror(written ? errno : savedErrno);
    return false;
  }
  return file.Commit(error);
}
} // namespace orvane::render
