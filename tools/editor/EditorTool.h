#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace orvane::editor
{

// Exit codes of orvane-editor.
enum ExitCode : int
{
  kExitOk = 0,
  kExitFileError = 1, // a file could not be read or written
  kExitUsage = 2,     // bad arguments or names, a bad event line, an unsupported audio layout
};

struct EditorOptions
{
  std::optional<std::string> preset;
  std::optional<std::string> loadState;
  std::vector<std::pair<std::string, std::string>> sets; // name, value text, in order
  float zoom = 1.f;
  float screenScale = 1.f;
  std::optional<std::string> audio;
  std::optional<double> atSeconds;
  std::optional<std::string> events; // a file, or "-" for standard input
  std::optional<std::string> snapshot;
  bool printParams = false;
  bool listPresets = false;
  bool logHost = false;
  bool help = false;
  bool window = false; // --window: the editor in an X11 window until it is closed
};

struct EditorParseResult
{
  EditorOptions options;
  std::string error; // non-empty when the arguments are bad
};

// Parses argv[1..]; never exits or prints.
EditorParseResult ParseEditorArguments(const std::vector<std::string>& args);
std::string EditorUsageText();

struct EditorStreams
{
  std::ostream& out;
  std::ostream& err;
  std::istream& in; // events from "-"
};

// The whole of orvane-editor for the arguments after the program name; returns the exit code.
int RunEditorTool(const std::vector<std::string>& args, const EditorStreams& streams);

} // namespace orvane::editor
