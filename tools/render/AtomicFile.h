#pragma once

#include <string>

namespace orvane::render
{
// A file that appears under its final name only once it is complete: everything is
// written to a temporary name in the same folder, and Commit renames it into place.
// Destroying an uncommitted file removes the temporary.
class AtomicFile
{
public:
  explicit AtomicFile(std::string path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::string& TempPath() const { return mTempPath; }
  const std::string& Path() const { return mPath; }
  // Renames the temporary over the final path; false (and the temporary removed) on failure.
  bool Commit(std::string& error);

private:
  std::string mPath;
  std::string mTempPath;
  bool mCommitted = false;
};

// Writes bytes atomically; false with a message on failure.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);
} // namespace orvane::render
