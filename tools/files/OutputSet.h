#pragma once

#include "OutputFile.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace orvane::files
{
// Every file one run was asked to write. Check looks at all of them before any work is done;
// CommitAll puts them in place only once everything was rendered; destroyed uncommitted (a
// failure, an interruption), it removes every temporary and leaves the targets as they were.
class OutputSet
{
public:
  // Adds an output; the returned file stays owned by the set.
  OutputFile& Add(const std::string& role, const std::string& path);
  // Adds the process's standard output as an output.
  OutputFile& AddStandardOutput(const std::string& role);

  // Inspects every output and refuses one that names an input (empty names are skipped; "-"
  // is standard input) or another output, through symlinks and hard links alike. A character device (/dev/null)
  // may take several outputs. Then opens every temporary. False with a message on failure;
  // `refused` when an output was refused rather than found unwritable (see OutputFile).
  bool Prepare(const std::vector<std::string>& inputs, std::string& error, bool& refused);

  // Commits every output, those written through devices and FIFOs first (they may wait for a
  // reader). False with a message on failure; `interrupted` when a signal broke it off.
  bool CommitAll(std::string& error, bool& interrupted);

  bool Empty() const { return mFiles.empty(); }

private:
  std::vector<std::unique_ptr<OutputFile>> mFiles;
};

// Writes one whole file of these bytes as an OutputSet of one would (`role` names it in
// messages); false with a message, and the target as it was, on failure.
bool WriteWholeFile(const std::string& role, const std::string& path, const void* data, size_t size,
                    std::string& error);
} // namespace orvane::files
