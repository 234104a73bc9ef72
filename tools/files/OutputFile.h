#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

namespace orvane::files
{
// One file the tool was asked to write. Nothing reaches the target before Commit: the
// content goes to a private temporary first, and an uncommitted file removes its temporary
// when it is destroyed, so a failed or interrupted run leaves the target as it was.
//
// How the target is written is decided by Inspect, following symlinks to the file they name:
// - no file yet: the temporary is renamed into place with the usual new-file permissions;
// - a regular file: the temporary takes its permissions and owner and is renamed over it;
//   one with other hard links is overwritten in place instead, so every link sees the result;
// - a character device or a FIFO (/dev/null, a pipe to another program): the finished
//   content is written through it; the temporary then lives in the system's temp folder;
// - anything else (a folder, a block device, a socket) is refused.
// Standard output (see StandardOutput) is written through as it is: a pipe, a terminal, a
// device, a socket, or a regular file the shell has opened (a folder or block device is refused).
class OutputFile
{
public:
  enum class Mode
  {
    kCreate,
    kReplace,
    kOverwrite,
    kWriteThrough,
  };

  // `role` names the file in messages ("OUT", "--voices").
  OutputFile(std::string role, std::string path);
  // The process's standard output, named "-" (its path) and "standard output" in messages.
  static std::unique_ptr<OutputFile> StandardOutput(std::string role);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Looks at the target and decides the mode; false with a message if it cannot be written.
  // `refused` tells a target we will not write (a folder, a block device) from one we
  // cannot (a missing folder, no permission).
  bool Inspect(std::string& error, bool& refused);
  // After Inspect: whether two outputs name the same file (by identity when it exists, by the
  // resolved path when it does not yet).
  bool SameTargetAs(const OutputFile& other) const;
  // After Inspect: whether an input is this output's file (by identity); "-" stands for
  // standard input.
  bool IsInput(const std::string& input) const;

  // Makes the temporary (open for writing as Fd()); false with a message on failure.
  bool Open(std::string& error);
  // Appends to the temporary; false on a write error.
  bool Write(const void* data, size_t size);
  // Puts the content in place; false with a message (and the target as it was, except for a
  // write-through that failed half-way) on failure. `interrupted` is set when a signal broke
  // off a write-through, e.g. while waiting for a FIFO's reader.
  bool Commit(std::string& error, bool& interrupted);
  // Removes the temporary (also done by the destructor).
  void Discard();

  const std::string& Role() const { return mRole; }
  const std::string& Path() const { return mPath; }
  const std::string& TempPath() const { return mTempPath; }
  int Fd() const { return mFd; }
  Mode GetMode() const { return mMode; }
  bool IsCharacterDevice() const { return mCharacterDevice; }
  bool IsStandardOutput() const { return mStandardOutput; }

private:
  bool CopyTempInto(int targetFd, std::string& error, bool& interrupted);
  bool InspectStandardOutput(std::string& error, bool& refused);

  std::string mRole;
  std::string mPath;
  std::string mResolved; // the path with the last component's symlinks followed
  std::string mTempPath;
  int mFd = -1;
  Mode mMode = Mode::kCreate;
  bool mExists = false;
  bool mCharacterDevice = false;
  bool mStandardOutput = false;
  dev_t mDevice = 0;
  ino_t mInode = 0;
  mode_t mPermissions = 0;
  uid_t mOwner = 0;
  gid_t mGroup = 0;
};
} // namespace orvane::files
