/*
 * Keeps every case result, echoes each one to the output stream as it is added, and derives the
 * pass and fail totals by counting the stored outcomes. RunCase builds the results and calls Add,
 * while SummaryLine and Json read the stored list, so they only reflect cases added before they
 * are called.
 */
#include "ValidateReport.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace orvane::validate
{
namespace
{
std::string JsonString(const std::string& text)
{
  std::string out = "\"";
  for (unsigned char c : text)
  {
    switch (c)
    {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      if (c < 0x20)
      {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
      }
      else
        out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

const char* OutcomeText(CaseResult::Outcome outcome)
{
  switch (outcome)
  {
  case CaseResult::kPassed:
    return "passed";
  case CaseResult::kFailed:
    return "failed";
  case CaseResult::kSkipped:
    return "skipped";
  }
  // Reached only for a value outside the three enumerators, which is then reported as a failure.
  return "failed";
}
} // namespace

void ValidateReport::Add(CaseResult result)
{
  // Indexed by the outcome's enumerator value, so this order must match kPassed, kFailed,
  // kSkipped.
  static const char* const kMark[] = {"ok  ", "FAIL", "skip"};
  mOut << kMark[result.outcome] << " " << result.category << ": " << result.name;
  if (!result.detail.empty())
    mOut << " -- " << result.detail;
  mOut << "\n";
  // Flushing makes each line visible before the next case starts running.
  mOut.flush();
  mResults.push_back(std::move(result));
}

void ValidateReport::Skip(const std::string& category, const std::string& reason)
{
  Add({category, "all cases", CaseResult::kSkipped, reason, 0.0});
}

int ValidateReport::Passed() const
{
  return static_cast<int>(std::count_if(mResults.begin(), mResults.end(),
                                        [](const CaseResult& r) { return r.outcome == CaseResult::kPassed; }));
}

int ValidateReport::Failed() const
{
  return static_cast<int>(std::count_if(mResults.begin(), mResults.end(),
                                        [](const CaseResult& r) { return r.outcome == CaseResult::kFailed; }));
}

std::string ValidateReport::SummaryLine() const
{
  return std::to_string(Passed()) + " passed, " + std::to_string(Failed()) + " failed";
}

std::string ValidateReport::Json(const std::string& target, int level, unsigned seed) const
{
  std::ostringstream out;
  out << "{\n  \"target\": " << JsonString(target) << ",\n  \"level\": " << level << ",\n  \"seed\": " << seed
      << ",\n  \"passed\": " << Passed() << ",\n  \"failed\": " << Failed() << ",\n  \"cases\": [";
  // Each case after the first is preceded by a comma, and with no cases the array is written
  // empty.
  for (size_t i = 0; i < mResults.size(); ++i)
  {
    const CaseResult& r = mResults[i];
    char seconds[32];
    // Three decimals, so 0.0123456 seconds is written as 0.012.
    std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
    out << (i ? ",\n" : "\n") << "    {\"category\": " << JsonString(r.category) << ", \"case\": " << JsonString(r.name)
        << ", \"result\": \"" << OutcomeText(r.outcome) << "\", \"detail\": " << JsonString(r.detail)
        << ", \"seconds\": " << seconds << "}";
  }
  out << "\n  ]\n}\n";
  return out.str();
}
} // namespace orvane::validate
