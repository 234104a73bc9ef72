#pragma once

#include <ostream>

namespace orvane::render
{
// A one-line progress bar redrawn in place with carriage returns. A disabled bar (stdout
// is not a terminal) writes nothing at all.
class ProgressBar
{
public:
  ProgressBar(std::ostream& out, bool enabled);

  // done out of total frames; redraws only when the shown percentage changes.
  void Update(size_t done, size_t total);
  // Ends the line (only if something was drawn).
  void Finish();

private:
  static constexpr int kWidth = 40;
  std::ostream& mOut;
  bool mEnabled;
  int mShownPercent = -1;
};
} // namespace orvane::render
