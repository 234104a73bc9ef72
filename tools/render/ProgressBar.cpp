/*
 * Draws a kWidth-cell bar of '#' and '.' with a percentage, rewriting one line in place each time
 * the whole percent changes. Finish ends that line and resets the shown percent, so a later Update
 * draws again.
 */
#include "ProgressBar.h"

#include <string>

namespace orvane::render
{
ProgressBar::ProgressBar(std::ostream& out, bool enabled) : mOut(out), mEnabled(enabled) {}

void ProgressBar::Update(size_t done, size_t total)
{
  if (!mEnabled)
    return;
  // Capped at 100, and 100 for a zero total; e.g. 3 of 7 frames gives 300 / 7 = 42, which fills 42
  // * 40 / 100 = 16 cells.
  const int percent = total == 0 ? 100 : static_cast<int>(done >= total ? 100 : (done * 100) / total);
  if (percent == mShownPercent)
    return;
  mShownPercent = percent;
  const int filled = percent * kWidth / 100;
  mOut << "\rrendering [" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] " << percent << "%"
       << std::flush;
}

void ProgressBar::Finish()
{
  if (mEnabled && mShownPercent >= 0)
    mOut << '\n' << std::flush;
  mShownPercent = -1;
}
} // namespace orvane::render
