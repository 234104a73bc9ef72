#include "InProcessPlugin.h"

#include "effect/Orvane.h"
#include "tools/host/OfflineHost.h"

#include <charconv>

namespace orvane::validate
{
namespace
{
class InProcessInstance : public PluginInstance
{
public:
  // [host] PluginInstance hooks, through the offline host.
  void Prepare(double sampleRate, int channels, int maxBlock) override { mHost.Start(sampleRate, channels, maxBlock); }

  // [audio] One block through the processing frame.
  void Render(const float* const* inputs, float* const* outputs, int nFrames) override
  {
    mHost.ProcessBlock(inputs, outputs, nFrames);
  }

  // [host] Identifiers "1" .. "N"; a choice or integer parameter has a step per value.
  std::vector<ParameterInfo> Parameters() const override
  {
    std::vector<ParameterInfo> list;
    for (int i = 0; i < Plug().NParams(); ++i)
    {
      const iplug::IParam& param = *Plug().GetParam(i);
      ParameterInfo info;
      info.id = std::to_string(i + 1);
      info.name = param.Name();
      const bool discrete = param.Type() == iplug::IParam::kTypeBool || param.Type() == iplug::IParam::kTypeEnum;
      info.steps = discrete ? param.DisplayTextCount() : 128;
      if (discrete && info.steps < 2)
        info.steps = static_cast<int>(param.Max() - param.Min()) + 1;
      if (param.Type() == iplug::IParam::kTypeInt)
        info.steps = static_cast<int>(param.Max() - param.Min()) + 1;
      info.defaultNormalised = param.ToUnit(param.Default());
      info.automatable = param.CanAutomate();
      list.push_back(info);
    }
    return list;
  }

  // [any] Set as the host adapter sets a value.
  int SetParameterNormalized(const std::string& id, double value) override
  {
    const int index = IndexOf(id);
    if (index < 0)
      return kResultUnknownParameter;
    Orvane& plug = mHost.Plugin();
    plug.GetParam(index)->AssignNormalised(value);
    plug.QueueParamValueForEditor(index, value, true);
    plug.OnParamChange(index, iplug::kHost, -1);
    return kResultOk;
  }
  int GetParameterNormalized(const std::string& id, double& value) const override
  {
    const int index = IndexOf(id);
    if (index < 0)
      return kResultUnknownParameter;
    value = Plug().GetParam(index)->NormalisedValue();
    return kResultOk;
  }

  // [host] The parameter's own formatting and parsing; a read value is clamped to the range.
  int ValueToText(const std::string& id, double normalised, std::string& text) const override
  {
    const int index = IndexOf(id);
    if (index < 0)
      return kResultUnknownParameter;
    Plug().GetParam(index)->FormatValue(normalised, true, text, true);
    return kResultOk;
  }
  int TextToValue(const std::string& id, const std::string& text, double& normalised) const override
  {
    const int index = IndexOf(id);
    if (index < 0)
      return kResultUnknownParameter;
    const iplug::IParam& param = *Plug().GetParam(index);
    normalised = param.ToUnit(param.ClampToRange(param.ParseText(text.c_str())));
    return kResultOk;
  }

  // [any] The plug-in's own state calls.
  int GetChunk(std::vector<std::uint8_t>& data) override
  {
    data = mHost.SaveState();
    return kResultOk;
  }

  // [any] The adapter's SetChunk: load, tell the editor, and succeed even for short data.
  int SetChunk(const std::vector<std::uint8_t>& data) override
  {
    mHost.LoadState(data);
    mHost.Plugin().OnStateRestored();
    return kResultOk;
  }

  // [host] The one chunk is known under the plug-in's unique ID.
  int ChunkIdFromIndex(int index, std::uint32_t& id) const override
  {
    id = index == 0 ? static_cast<std::uint32_t>(Plug().GetUniqueID()) : 0;
    return index == 0 ? kResultOk : kResultInvalidChunkIndex;
  }
  int SetChunkWithId(std::uint32_t id, const std::vector<std::uint8_t>& data) override
  {
    std::uint32_t own = 0;
    ChunkIdFromIndex(0, own);
    return id == own ? SetChunk(data) : kResultInvalidChunkId;
  }

  // [host] The plug-in's factory presets.
  int FactoryPresetCount() const override { return Plug().NPresets(); }
  std::vector<std::uint8_t> FactoryPresetChunk(int index) const override { return mHost.PresetState(index); }

private:
  const Orvane& Plug() const { return mHost.Plugin(); }

  // The host's identifier text "1" .. "N" -> parameter index, -1 for anything else.
  int IndexOf(const std::string& id) const
  {
    int n = 0;
    const char* end = id.data() + id.size();
    const auto [ptr, ec] = std::from_chars(id.data(), end, n);
    if (id.empty() || ec != std::errc() || ptr != end || n < 1 || n > Plug().NParams())
      return -1;
    return n - 1;
  }

  OfflineHost mHost;
};
} // namespace

std::unique_ptr<PluginInstance> InProcessPlugin::CreateInstance()
{
  return std::make_unique<InProcessInstance>();
}

std::unique_ptr<PluginUnderTest> MakeInProcessPlugin()
{
  return std::make_unique<InProcessPlugin>();
}
} // namespace orvane::validate
