/*
 * Groups all the outputs of one run and owns them. Prepare inspects every file, rejects any that
 * names an input or repeats another output, and only then opens the temporaries. CommitAll then
 * puts them in place. Destroying the set destroys each file, which discards any temporary not yet
 * committed.
 */
#include "OutputSet.h"

#include "SameFile.h"

#include <algorithm>

namespace orvane::files
{
OutputFile& OutputSet::Add(const std::string& role, const std::string& path)
{
  mFiles.push_back(std::make_unique<OutputFile>(role, path));
  return *mFiles.back();
}

OutputFile& OutputSet::AddStandardOutput(const std::string& role)
{
  mFiles.push_back(OutputFile::StandardOutput(role));
  return *mFiles.back();
}

bool OutputSet::Prepare(const std::vector<std::string>& inputs, std::string& error, bool& refused)
{
  for (auto& file : mFiles)
    if (!file->Inspect(error, refused))
      return false;
  // From here on, a failure is a clash the tool refuses rather than a target it cannot write; the
  // flag goes back to false before opening.
  refused = true;

  for (size_t i = 0; i < mFiles.size(); ++i)
  {
    const OutputFile& file = *mFiles[i];
    for (const std::string& input : inputs)
      if (!input.empty() &&
          (file.IsStandardOutput() || input == "-" ? file.IsInput(input) : IsSameFile(input, file.Path())))
      {
        error = file.Role() + " " + file.Path() + " is the input file " + input + "; choose another name";
        return false;
      }
    for (size_t j = 0; j < i; ++j)
    {
      const OutputFile& earlier = *mFiles[j];
      // Each output is compared only with those added before it, so each pair is checked once. A
      // character device may be shared, so two outputs to /dev/null pass.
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
  // Moves write-through outputs first, keeping the order in which each group was added.
  std::stable_partition(order.begin(), order.end(),
                        [](const OutputFile* f) { return f->GetMode() == OutputFile::Mode::kWriteThrough; });
  for (OutputFile* file : order)
    if (!file->Commit(error, interrupted))
      return false;
  return true;
}

bool WriteWholeFile(const std::string& role, const std::string& path, const void* data, size_t size, std::string& error)
{
  OutputSet outputs;
  OutputFile& file = outputs.Add(role, path);
  bool refused = false, interrupted = false;
  // The empty input list skips the input clash checks.
  if (!outputs.Prepare({}, error, refused))
    return false;
  if (!file.Write(data, size))
  {
    error = "cannot write " + role + " " + path + ": writing its temporary failed";
    return false;
  }
  return outputs.CommitAll(error, interrupted);
}
} // namespace orvane::files
