#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::render
{
// Exit codes of orvane-render.
enum ExitCode : int
{
  kExitOk = 0,           // rendered, or listed what was asked
  kExitFileError = 1,    // a file could not be read or written
  kExitUsage = 2,        // bad arguments, unknown names, or an input layout we cannot process
  kExitSignalBase = 128, // + the signal's number: interrupted (130 for SIGINT)
};

constexpr int kDefaultBlockSize = 512;
constexpr int kMaxRandomBlockSize = 4096; // --random-blocks draws from 1..4096
constexpr int kMaxBlockSize = 65536;
constexpr const char* kDemoOutputName = "orvane-demo.wav";

struct RenderOptions
{
  std::string input;               // empty: the built-in demo; "-": standard input
  std::string output;              // empty: derived from the input (or the demo name); "-": standard output
  std::optional<std::string> type; // OUT's format: "wav", "aiff", "flac" or "ogg"
  std::optional<std::string> preset;
  std::optional<std::string> loadState;
  std::optional<std::string> saveState;
  std::vector<std::pair<std::string, std::string>> sets; // name, value text, in order
  std::optional<std::string> voicesCsv;
  std::optional<std::string> pianoRoll;
  int blockSize = kDefaultBlockSize;
  bool randomBlocks = false;
  std::optional<std::uint32_t> seed; // only with randomBlocks
  double tailSeconds = 1.0;
  bool listPresets = false;
  bool printParams = false;
  bool help = false;
};

struct ParseResult
{
  RenderOptions options;
  std::string error; // non-empty when the arguments are bad
};

// An option's value read whole: a decimal integer / a finite decimal number. False for empty
// text, trailing characters or a value out of range (out is then unspecified).
bool ParseInt(const std::string& text, long long& out);
bool ParseDouble(const std::string& text, double& out);

// Parses argv[1..]; never exits or prints.
ParseResult ParseRenderArguments(const std::vector<std::string>& args);

// Where the rendered file goes: OUT if given, else "<IN without extension>-orvane<ext>" next
// to the input, where <ext> is --type's, or IN's own extension when we can write that format,
// and ".wav" otherwise; without IN the demo name in the current directory.
std::string ResolveOutputPath(const RenderOptions& options);

// Whether a picture's file name says PNG: it ends in .png (any letter case) or has no extension.
bool NamesPng(const std::string& path);

// Whether the arguments ask for a render: not when they only ask for the parameters or the
// state (--print-params, or --save-state without IN, OUT or another render output).
bool WantsRender(const RenderOptions& options);

std::string UsageText();
} // namespace orvane::render
