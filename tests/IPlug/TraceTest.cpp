/*
 * Checks that TraceToFile(path) turns tracing on and TraceToFile(nullptr) turns it off, that each
 * trace point writes its tag, a space and the formatted text as one line, and that a path that
 * cannot be opened leaves tracing off.
 */
#include "IPlug/Trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace iplug
{
namespace
{
std::string ReadFile(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int sFormatted = 0;
int CountedArgument()
{
  ++sFormatted;
  return 7;
}

TEST(Trace, WritesTaggedLinesOnlyWhileSwitchedOn)
{
  const std::string path = ::testing::TempDir() + "orvane_trace_test.txt";
  // Removing any leftover file means the comparison sees only this run's lines.
  std::remove(path.c_str());

  ASSERT_TRUE(TraceToFile(path.c_str()));
  EXPECT_TRUE(TraceEnabled());
  ORVANE_TRACE_POINT("iplug::IPluginBase::SerializeParams", "%d %s %f", 3, "resonance", 0.5);
  // This format already ends in a newline, and the expected text has only one, so no second
  // newline may be added.
  ORVANE_TRACE_POINT("iplug::IEditorDelegate::OnParamChange", "idx:%i src:%s\n", 4, "Host");

  TraceToFile(nullptr);
  EXPECT_FALSE(TraceEnabled());
  sFormatted = 0;
  // CountedArgument bumps sFormatted, so a count still at zero proves the argument was never
  // evaluated.
  ORVANE_TRACE_POINT("tag", "%d", CountedArgument());
  EXPECT_EQ(sFormatted, 0) << "a trace point that is off must not evaluate its arguments";

  // The file is read after tracing was switched off, and the off trace point added nothing to it.
  EXPECT_EQ(ReadFile(path), "iplug::IPluginBase::SerializeParams 3 resonance 0.500000\n"
                            "iplug::IEditorDelegate::OnParamChange idx:4 src:Host\n");
  std::remove(path.c_str());
}

TEST(Trace, AnUnwritablePathLeavesTracingOff)
{
  // Opening the file fails here, and tracing must stay off.
  EXPECT_FALSE(TraceToFile("/nonexistent-directory/trace.txt"));
  EXPECT_FALSE(TraceEnabled());
}
} // namespace
} // namespace iplug
