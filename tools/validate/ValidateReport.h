#pragma once

#include <chrono>
#include <exception>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::validate
{
// One case of a category and how it went.
struct CaseResult
{
  std::string category;
  std::string name;
  enum Outcome
  {
    kPassed,
    kFailed,
    kSkipped
  } outcome = kPassed;
  std::string detail; // why it failed or was skipped; empty for a pass
  double seconds = 0.0;
};

// Collects the cases, prints one line per case as it ends ("ok", "FAIL" or "skip", the
// category, the case, and the reason), and the closing line "N passed, M failed".
class ValidateReport
{
public:
  explicit ValidateReport(std::ostream& out) : mOut(out) {}

  void Add(CaseResult result);
  // A whole category that cannot run against this target: one skipped line.
  void Skip(const std::string& category, const std::string& reason);

  int Passed() const;
  int Failed() const;
  const std::vector<CaseResult>& Results() const { return mResults; }

  // "N passed, M failed"; skipped cases count in neither.
  std::string SummaryLine() const;
  // The whole report as JSON: target, level, seed, every case, the totals.
  std::string Json(const std::string& target, int level, unsigned seed) const;

private:
  std::ostream& mOut;
  std::vector<CaseResult> mResults;
};

// Runs one case: `body` returns the failure text, empty when the case passed; its time is
// measured. Exceptions count as failures.
template <typename Body>
void RunCase(ValidateReport& report, const std::string& category, const std::string& name, Body&& body)
{
  const auto start = std::chrono::steady_clock::now();
  CaseResult result{category, name, CaseResult::kPassed, {}, 0.0};
  try
  {
    result.detail = body();
  }
  catch (const std::exception& e)
  {
    result.detail = std::string("exception: ") + e.what();
  }
  result.outcome = result.detail.empty() ? CaseResult::kPassed : CaseResult::kFailed;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  report.Add(std::move(result));
}
} // namespace orvane::validate
