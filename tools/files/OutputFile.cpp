/*
 * Writes one output through a private temporary and decides, at Inspect time, how the result is
 * put in place. Inspect follows symlinks, records the target's identity, permissions and owner,
 * and picks a mode. Open makes the temporary, beside the target or in the temp folder for
 * write-through, and Write appends to it. Commit either renames the temporary over the target or
 * copies it into the existing file or stream. Discard, also run by the destructor, closes and
 * unlinks any temporary left, so an object that never commits leaves the target untouched.
 */
#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::files
{
namespace
{
namespace fs = std::filesystem;

// Follows the symlinks of the last component (a chain of at most 40, as the kernel allows);
// the result may name a file that does not exist yet.
bool FollowLinks(const std::string& path, std::string& resolved, std::string& error)
{
  // A relative link target is joined to the link's own folder, so a link a/out pointing to ../b
  // becomes a/../b. A failing lstat, as for a file not made yet, ends the walk with that path.
  fs::path p(path);
  for (int hops = 0; hops < 40; ++hops)
  {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    {
      resolved = p.string();
      return true;
    }
    std::error_code ec;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec)
    {
      error = "cannot follow the link " + p.string() + ": " + ec.message();
      return false;
    }
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  error = "too many levels of symbolic links";
  return false;
}

std::string Canonical(const std::string& path)
{
  std::error_code ec;
  // If either call fails, the path is kept as given; weakly_canonical accepts a last component
  // that does not exist yet.
  const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? path : p.string();
}

mode_t NewFileMode()
{
  // umask can only be read by setting it, so it is set to 0 and put straight back; with a mask of
  // 022 the result is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
} // namespace

OutputFile::OutputFile(std::string role, std::string path) : mRole(std::move(role)), mPath(std::move(path)) {}

OutputFile::~OutputFile()
{
  Discard();
}

std::unique_ptr<OutputFile> OutputFile::StandardOutput(std::string role)
{
  auto file = std::make_unique<OutputFile>(std::move(role), "-");
  file->mStandardOutput = true;
  return file;
}

// Standard output is always written through, whatever it is, and only a folder or block device is
// refused. Its device and inode are kept so IsInput can tell when the shell redirected it onto an
// input file.
bool OutputFile::InspectStandardOutput(std::string& error, bool& refused)
{
  refused = false;
  const std::string prefix = "cannot write " + mRole + " to standard output: ";
  struct stat st;
  if (::fstat(STDOUT_FILENO, &st) != 0)
  {
    error = prefix + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode) || S_ISBLK(st.st_mode))
  {
    refused = true;
    error = prefix + (S_ISDIR(st.st_mode) ? "it is a folder" : "it is a block device; write to a file instead");
    return false;
  }
  mExists = true;
  mDevice = st.st_dev;
  mInode = st.st_ino;
  mCharacterDevice = S_ISCHR(st.st_mode);
  mMode = Mode::kWriteThrough;
  mResolved = "standard-output";
  return true;
}

bool OutputFile::IsInput(const std::string& input) const
{
  struct stat st;
  // For "-" this checks the file standard input is open on; any other name is looked up through
  // its symlinks. Only a regular file or block device with the same device and inode counts as
  // this output.
  const int got = input == "-" ? ::fstat(STDIN_FILENO, &st) : ::stat(input.c_str(), &st);
  // A terminal or a pipe is no file the output could overwrite.
  return got == 0 && mExists && (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) && st.st_dev == mDevice &&
         st.st_ino == mInode;
}

bool OutputFile::Inspect(std::string& error, bool& refused)
{
  if (mStandardOutput)
    return InspectStandardOutput(error, refused);
  refused = false;
  const std::string prefix = "cannot write " + mRole + " " + mPath + ": ";
  std::string linkError;
  if (!FollowLinks(mPath, mResolved, linkError))
  {
    error = prefix + linkError;
    return false;
  }
  struct stat st;
  if (::stat(mResolved.c_str(), &st) != 0)
  {
    // Any failure other than a missing file, such as no permission on the path, fails without
    // being a refusal.
    if (errno != ENOENT)
    {
      error = prefix + std::strerror(errno);
      return false;
    }
    const fs::path folder = fs::path(mResolved).parent_path();
    std::error_code ec;
    // A missing target is accepted only if its folder exists; a bare name with no folder part is
    // taken as being in the current folder.
    if (!folder.empty() && !fs::is_directory(folder, ec))
    {
      error = prefix + "there is no folder " + folder.string();
      return false;
    }
    mExists = false;
    mMode = Mode::kCreate;
    mPermissions = NewFileMode();
    mResolved = Canonical(mResolved);
    return true;
  }

  mExists = true;
  mDevice = st.st_dev;
  mInode = st.st_ino;
  // All permission bits are kept, including setuid, setgid and sticky, for the temporary to take
  // on.
  mPermissions = st.st_mode & 07777;
  mOwner = st.st_uid;
  mGroup = st.st_gid;
  mCharacterDevice = S_ISCHR(st.st_mode);
  // A regular file with one link is replaced by rename; with more links it is truncated and
  // rewritten in place, so the other names keep sharing the result.
  if (S_ISREG(st.st_mode))
    mMode = st.st_nlink > 1 ? Mode::kOverwrite : Mode::kReplace;
  else if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
    mMode = Mode::kWriteThrough;
  else
  {
    refused = true;
    error = prefix + (S_ISDIR(st.st_mode)   ? "it is a folder"
                      : S_ISBLK(st.st_mode) ? "it is a block device; write to a file instead"
                                            : "it is not a file, a FIFO or a character device");
    return false;
  }
  // Made canonical after the checks, so SameTargetAs compares two targets that do not exist yet by
  // one spelling of the path.
  mResolved = Canonical(mResolved);
  return true;
}

bool OutputFile::SameTargetAs(const OutputFile& other) const
{
  if (mExists != other.mExists)
    return false;
  // Existing files compare by device and inode, so two names for one file through hard links
  // match. Files that do not exist yet compare by path, and an existing file never matches a
  // missing one.
  return mExists ? mDevice == other.mDevice && mInode == other.mInode : mResolved == other.mResolved;
}

bool OutputFile::Open(std::string& error)
{
  // Next to the target, so that the final rename stays within one file system; a device's
  // or FIFO's folder is no place for our files.
  const fs::path folder = mMode == Mode::kWriteThrough ? fs::temp_directory_path() : fs::path(mResolved).parent_path();
  // The temporary is named after the target with a leading dot, and mkstemp replaces the six X's
  // to make the name unique.
  std::string pattern = (folder / ("." + fs::path(mResolved).filename().string() + ".orvane-XXXXXX")).string();
  mFd = ::mkstemp(pattern.data());
  if (mFd < 0)
  {
    error = "cannot write " + mRole + " " + mPath + ": cannot make a temporary file in " + folder.string() + ": " +
            std::strerror(errno);
    return false;
  }
  mTempPath = pattern;
  // Only the renaming modes give the temporary the target's permissions; overwrite and
  // write-through copy bytes into the existing file, which keeps its own.
  if (mMode == Mode::kCreate || mMode == Mode::kReplace)
  {
    // The owner is kept where we may set it (as root); the permissions always.
    const bool ownerKept = mMode != Mode::kReplace || ::fchown(mFd, mOwner, mGroup) == 0;
    (void)ownerKept;
    ::fchmod(mFd, mPermissions);
  }
  return true;
}

bool OutputFile::Write(const void* data, size_t size)
{
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0)
  {
    // Loops because write may take fewer bytes than asked; EINTR is retried, and any other error
    // returns false with the temporary partly written.
    const ssize_t put = ::write(mFd, bytes, size);
    if (put < 0)
    {
      if (errno == EINTR)
        continue;
      return false;
    }
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

bool OutputFile::CopyTempInto(int targetFd, std::string& error, bool& interrupted)
{
  char buffer[1 << 16];
  // Rewinds, because Write left the offset at the end of the temporary, then copies in 64 KiB
  // chunks until read returns 0, looping on short writes.
  if (::lseek(mFd, 0, SEEK_SET) != 0)
  {
    error = std::strerror(errno);
    return false;
  }
  for (;;)
  {
    const ssize_t got = ::read(mFd, buffer, sizeof(buffer));
    if (got == 0)
      return true;
    if (got < 0)
    {
      error = std::strerror(errno);
      return false;
    }
    for (ssize_t done = 0; done < got;)
    {
      const ssize_t put = ::write(targetFd, buffer + done, static_cast<size_t>(got - done));
      if (put < 0)
      {
        // Unlike Write, an EINTR here ends the copy and is reported as interrupted, so a signal
        // while a FIFO waits for its reader stops the commit.
        interrupted = errno == EINTR;
        error = std::strerror(errno);
        return false;
      }
      done += put;
    }
  }
}

bool OutputFile::Commit(std::string& error, bool& interrupted)
{
  interrupted = false;
  const std::string prefix = "cannot write " + mRole + " " + mPath + ": ";
  // Fails when no temporary is open, as before Open or after an earlier Commit or Discard.
  if (mFd < 0)
  {
    error = prefix + "nothing was written";
    return false;
  }
  if (mMode == Mode::kCreate || mMode == Mode::kReplace)
  {
    // The content is flushed to disk before the rename; the descriptor counts as closed even if
    // close fails.
    if (::fsync(mFd) != 0 || ::close(mFd) != 0)
    {
      mFd = -1;
      error = prefix + std::strerror(errno);
      return false;
    }
    mFd = -1;
    if (std::rename(mTempPath.c_str(), mResolved.c_str()) != 0)
    {
      error = prefix + std::strerror(errno);
      return false;
    }
    // Clearing the path keeps Discard from unlinking what is now the target.
    mTempPath.clear();
    return true;
  }

  if (mStandardOutput)
  {
    std::string copyError;
    if (!CopyTempInto(STDOUT_FILENO, copyError, interrupted))
    {
      error = "cannot write " + mRole + " to standard output: " + copyError;
      return false;
    }
    Discard();
    return true;
  }

  // Written through the existing file: it keeps its inode, links and permissions.
  const int flags = O_WRONLY | O_CLOEXEC | (mMode == Mode::kOverwrite ? O_TRUNC : 0);
  const int target = ::open(mResolved.c_str(), flags);
  if (target < 0)
  {
    interrupted = errno == EINTR;
    error = prefix + std::strerror(errno);
    return false;
  }
  std::string copyError;
  const bool copied = CopyTempInto(target, copyError, interrupted);
  // Closes even after a failed copy, so the descriptor is not kept open; when only close failed,
  // errno still holds its error.
  const bool closed = ::close(target) == 0;
  if (!copied || !closed)
  {
    error = prefix + (copied ? std::string(std::strerror(errno)) : copyError);
    return false;
  }
  Discard();
  return true;
}

void OutputFile::Discard()
{
  if (mFd >= 0)
    ::close(mFd);
  mFd = -1;
  if (!mTempPath.empty())
    ::unlink(mTempPath.c_str());
  mTempPath.clear();
}
} // namespace orvane::files
