#pragma once

#include "IPlug/IPlugAPIBase.h"

#include <cstdio>
#include <string>
#include <vector>

namespace iplug::test
{
// A small plug-in that records, in order, the hooks the framework calls on it:
//   "change <idx> <source>"  OnParamChange(idx, source, offset)
//   "editor <idx> <source>"  OnParamChangeForEditor
//   "send <idx> <value>"     SendParamValueToEditor (value normalised)
//   "host <idx> <value>"     HostSetParamNormalized
//   "idle", "recognised", "closed"
// Parameters: 0 "gain" (double, -60..0, step 0.1, default -30, "dB"), 1 "count" (int 1..4,
// default 4), 2 "switch" (bool, default on).
class TestPlugin : public IPlugAPIBase
{
public:
  static PluginSetupRecord Config(int nParams = 3, int nPresets = 4)
  {
    PluginSetupRecord config;
    config.mNParams = nParams;
    config.mNPresets = nPresets;
    config.mPluginName = "Test";
    config.mPlugHasUI = true;
    config.mPlugWidth = 650;
    config.mPlugHeight = 250;
    config.mPlugWidthLimitA = 1950; // given larger first: the smaller must still be the minimum
    config.mPlugWidthLimitB = 216;
    config.mPlugHeightLimitA = 83;
    config.mPlugHeightLimitB = 750;
    return config;
  }

  explicit TestPlugin(const PluginSetupRecord& config = Config()) : IPlugAPIBase(config, kAPIAAX)
  {
    if (NParams() > 0)
      GetParam(0)->SetupDouble("gain", -30.0, -60.0, 0.0, 0.1, "dB");
    if (NParams() > 1)
      GetParam(1)->SetupInt("count", 4, 1, 4);
    if (NParams() > 2)
      GetParam(2)->SetupBool("switch", true);
  }

  using IPlugAPIBase::OnParamChange;
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override
  {
    Record("change", paramIdx, ParamSourceName(source));
    IPlugAPIBase::OnParamChange(paramIdx, source, sampleOffset);
  }
  void OnParamChangeForEditor(int paramIdx, EParamSource source) override
  {
    Record("editor", paramIdx, ParamSourceName(source));
  }
  void SendParamValueToEditor(int paramIdx, double value, bool normalized) override
  {
    if (const IParam* param = GetParam(paramIdx); param && !normalized)
      value = param->ToUnit(value);
    Record("send", paramIdx, Number(value).c_str());
  }
  void HostSetParamNormalized(int paramIdx, double value) override { Record("host", paramIdx, Number(value).c_str()); }
  void OnIdleTick() override { mEvents.push_back("idle"); }
  void OnHostRecognised() override { mEvents.push_back("recognised"); }

  static std::string Number(double value)
  {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }

  std::vector<std::string> mEvents;

private:
  void Record(const char* what, int idx, const char* detail)
  {
    mEvents.push_back(std::string(what) + " " + std::to_string(idx) + " " + detail);
  }
};
} // namespace iplug::test
