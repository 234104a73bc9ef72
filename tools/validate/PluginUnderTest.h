#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvane::validate
{
// Result codes as a host sees them.
constexpr int kResultOk = 0;
constexpr int kResultUnknownParameter = -20001;
constexpr int kResultNullObject = -20004;
constexpr int kResultInvalidChunkIndex = -20006;
constexpr int kResultInvalidChunkId = -20007;

// One parameter as a host sees it: identifier text, name, how many steps the host may offer
// (0 for continuous), and the normalised default.
struct ParameterInfo
{
  std::string id;
  std::string name;
  int steps = 0;
  double defaultNormalised = 0.0;
  bool automatable = true;
};

// Why an editor did not open.
struct EditorProblem
{
  std::string text;
  bool broken = false; // the target's fault, not the machine's
};

// One instance of the plug-in, driven as a host drives it. The validator knows nothing else
// about the plug-in: every category works through this surface, so the same checks run
// against an instance built in this process from the framework and against one created
// through the plug-in library's exported entry points.
//
// Threads: Render runs on the validator's render thread; parameter updates and chunk calls
// may come from another thread at the same time, as hosts do. Everything else is called from
// one thread while nothing renders.
class PluginInstance
{
public:
  virtual ~PluginInstance() = default;

  // [host] Sets the rate and the channel count (1 or 2) and resets the processing; blocks up
  // to maxBlock frames follow. Called again before another rate or layout.
  virtual void Prepare(double sampleRate, int channels, int maxBlock) = 0;
  // [audio] One host block: channels pointers each way, nFrames 32-bit samples each.
  virtual void Render(const float* const* inputs, float* const* outputs, int nFrames) = 0;

  // [host] The parameters in the order the host lists them, the master bypass left out.
  virtual std::vector<ParameterInfo> Parameters() const = 0;
  // [any] Host automation; kResultUnknownParameter for an identifier the plug-in lacks.
  virtual int SetParameterNormalized(const std::string& id, double value) = 0;
  virtual int GetParameterNormalized(const std::string& id, double& value) const = 0;
  // [host] The plug-in's display text of a normalised value, and its reading of a text typed
  // by the user.
  virtual int ValueToText(const std::string& id, double normalised, std::string& text) const = 0;
  virtual int TextToValue(const std::string& id, const std::string& text, double& normalised) const = 0;

  // [any] The state chunk (one chunk, index 0) as the host stores it and restores it.
  virtual int GetChunk(std::vector<std::uint8_t>& data) = 0;
  virtual int SetChunk(const std::vector<std::uint8_t>& data) = 0;
  // [host] The chunk requests a host may get wrong: identifier of a chunk index, and a chunk
  // call under a foreign identifier (expected to fail with the stated codes).
  virtual int ChunkIdFromIndex(int index, std::uint32_t& id) const = 0;
  virtual int SetChunkWithId(std::uint32_t id, const std::vector<std::uint8_t>& data) = 0;

  // [host] Factory presets, where the target can reach them (hosts have no call for them):
  // their count and stored chunks. Default: none.
  virtual int FactoryPresetCount() const { return 0; }
  virtual std::vector<std::uint8_t> FactoryPresetChunk(int /*index*/) const { return {}; }
  // [host] The host's bypass switch, when the target has the host adapter's bypass (the
  // crossfade is the adapter's). Default: no bypass, false.
  virtual bool SupportsBypass() const { return false; }
  virtual void SetBypass(bool /*bypassed*/) {}
  // [ui] Opens and closes the editor (headless where there is no window system); false when
  // the target has no editor to open. Default: none.
  virtual bool OpenEditor() { return false; }
  virtual void CloseEditor() {}
  // [ui] Why OpenEditor failed: a broken editor (the editor category fails), or one that cannot
  // open here (no display, none declared: the category is skipped). Default: none to open.
  virtual EditorProblem WhyNoEditor() const { return {"the target has no editor to open", false}; }
  // [ui] The host makes the open editor's window scale times its size at opening and idles;
  // what went wrong, or empty when the editor took the size. Default: the host never resizes.
  virtual std::string HostResizesEditor(float /*scale*/) { return {}; }
  // [ui] One tick of the editor timer, as the host's idle loop would deliver it. Default: none.
  virtual void EditorIdle() {}
};

// What the plug-in declares before any instance exists. The in-process target has no
// host-facing description.
struct PluginDescription
{
  bool available = false;
  std::vector<std::string> missingEntryPoints;
  std::vector<std::string> lines; // one declared item per line, in declaration order
  int result = kResultOk;         // the description routine's answer
};

// The plug-in as a whole: its description and a factory of instances.
class PluginUnderTest
{
public:
  virtual ~PluginUnderTest() = default;
  // [host] A short name of the target for the report.
  virtual std::string Name() const = 0;
  // [host] Asks the plug-in to describe itself.
  virtual PluginDescription Describe() = 0;
  // [host] Load and unload the plug-in (for targets that load a library); default: nothing
  // to do, true.
  virtual bool Reload() { return true; }
  virtual std::unique_ptr<PluginInstance> CreateInstance() = 0;
};

// The framework instance built into the program (an Orvane object driven through its
// processing frame), or null in builds without it (the Windows build checks the DLL only).
std::unique_ptr<PluginUnderTest> MakeInProcessPlugin();
// The plug-in library at path, loaded through its exported entry points; null with a message
// when it cannot be loaded or described, or when the build has no loader.
std::unique_ptr<PluginUnderTest> LoadPluginLibrary(const std::string& path, std::string& error);
} // namespace orvane::validate
