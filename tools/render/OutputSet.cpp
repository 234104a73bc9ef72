/*
 * Gathers a render's output files and checks them as a group before any is opened, then commits
 * them in a set order. Prepare inspects each file, refuses an output that is the input file or
 * that shares its target with an earlier output, and only then opens them all. CommitAll runs once
 * rendering is done.
 */
#include "OutputSet.h"

#include <algorithm>
#include <sys/stat.h>

namespace orvane::render
{
OutputFile& OutputSet::Add(const std::string& role, const std::string& path)
{
  // Each file is held by unique_ptr, so the returned reference stays valid as more files are
  // added.
  mFiles.push_back(std::make_unique<OutputFile>(role, path));
  return *mFiles.back();
}

bool OutputSet::Prepare(const std::string& input, std::string& error, bool& refused)
{
  for (auto& file : mFiles)
    if (!file->Inspect(error, refused))
      return false;
  // From here on, a failure means the names given are refused rather than that inspecting failed;
  // refused is cleared again just before opening.
  refused = true;

  struct stat in;
  // The input is identified by device and inode, so a different spelling of the same path is still
  // caught.
  const bool inputExists = !input.empty() && ::stat(input.c_str(), &in) == 0;
  for (size_t i = 0; i < mFiles.size(); ++i)
  {
    const OutputFile& file = *mFiles[i];
    if (inputExists && file.Is(in.st_dev, in.st_ino))
    {
      error = file.Role() + " " + file.Path() + " is the input file " + input + "; choose another name";
      return false;
    }
    for (size_t j = 0; j < i; ++j)
    {
      const OutputFile& earlier = *mFiles[j];
      // Character devices are exempt, so two outputs may name the same device.
      if (file.SameTargetAs(earlier) && !file.IsCharacterDevice())
      {
        error = file.Role() + " " + file.Path() + " is the same file as " + earlier.Role() + " " + earlier.Path() +
                "; give each output its own name";
        return false;
      }
    }
  }

  refused = false;
  for (auto& file : mFiles)
    if (!file->Open(error))
      return false;
  return true;
}

bool OutputSet::CommitAll(std::string& error, bool& interrupted)
{
  std::vector<OutputFile*> order;
  for (auto& file : mFiles)
    order.push_back(file.get());
  // Write-through files commit first and the rest after them, each group keeping the order in
  // which files were added.
  std::stable_partition(order.begin(), order.end(),
                        [](const OutputFile* f) { return f->GetMode() == OutputFile::Mode::kWriteThrough; });
  for (OutputFile* file : order)
    if (!file->Commit(error, interrupted))
      return false;
  return true;
}
} // namespace orvane::render
