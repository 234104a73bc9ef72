// orvane-validate itself, run as a user runs it.
#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>

namespace orvane::validate::test
{
namespace
{
using render::test::ProcessResult;
using render::test::RunProcess;
using render::test::TempDir;

// A report that cannot be written is known before any case runs: the run stops at once
// (exit 3, no case line), and the report's folder stays as it was.
TEST(ValidateTool, AnUnwritableReportFailsBeforeAnyCase)
{
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  struct Case
  {
    std::string report, message;
  };
  for (const Case& c : {Case{dir / "missing/r.json", "there is no folder"}, Case{dir / "folder", "it is a folder"}})
  {
    const ProcessResult r = RunProcess({ORVANE_VALIDATE_TOOL, "--level", "1", "--json", c.report});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "cases ran before the report was checked";
  }
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"folder"});
}

TEST(ValidateTool, TheReportAppearsOnceTheRunIsDone)
{
  TempDir dir;
  const ProcessResult r =
      RunProcess({ORVANE_VALIDATE_TOOL, "--level", "1", "--category", "description", "--json", dir / "r.json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(render::test::ReadText(dir / "r.json").find("\"category\": \"description\""), std::string::npos);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"r.json"}) << "a temporary was left behind";
}
} // namespace
} // namespace orvane::validate::test
