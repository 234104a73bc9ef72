#pragma once

#include "IPlug/AAX/IPlugAAX.h"
#include "IPlug/AAX/IPlugAAX_Describe.h"
#include "host/HostDescription.h"
#include "host/HostInstance.h"

#include <memory>
#include <stdexcept>

namespace iplug::test
{
// A small plug-in on the AAX adapter with one parameter of each kind and a plain render
// (every output is mGain times its input, half by default), counting the hooks the adapter calls:
//   0 "time" double 0..100 ms, default 12.5
//   1 "mode" enum of 3 values with texts for 0 and 1 only ("soft", "hard")
//   2 "steps" int 1..8, default 4, label "st"
//   3 "switch" bool, default on, not automatable
class AAXTestPlugin : public IPlugAAX
{
public:
  static PluginSetupRecord Config()
  {
    PluginSetupRecord config;
    config.mNParams = 4;
    config.mChannelIOStr = "1-1 2-2";
    config.mPluginName = "Test";
    config.mMfrName = "Test Maker";
    config.mUniqueID = MakeFourCharCode("Tst1");
    config.mMfrID = MakeFourCharCode("TstM");
    config.mVendorVersion = 0x00010000;
    config.mPlugHasUI = true;
    config.mPlugWidth = 300;
    config.mPlugHeight = 200;
    return config;
  }

  AAXTestPlugin() : IPlugAAX(Config())
  {
    GetParam(0)->SetupDouble("time", 12.5, 0.0, 100.0, 0.01, "ms");
    GetParam(1)->SetupEnum("mode", 0, 3);
    GetParam(1)->SetValueText(0, "soft");
    GetParam(1)->SetValueText(1, "hard");
    GetParam(2)->SetupInt("steps", 4, 1, 8, "st");
    GetParam(3)->SetupBool("switch", true, "", IParam::kFlagCannotAutomate);
    mBypassChanges.reserve(64); // the hooks record without allocating on the audio thread
  }

  void RenderBlock(double** inputs, double** outputs, int nFrames) override
  {
    for (int ch = 0; ch < NChannels(kOutput); ++ch)
      for (int i = 0; i < nFrames; ++i)
        outputs[ch][i] = ch < NChannels(kInput) ? mGain * inputs[ch][i] : 0.0;
  }
  void OnProcessReset() override { ++mResets; }
  void OnBypassedRender(double**, int) override { ++mBypassedRenders; }
  void OnBypassChanged(bool bypassed) override { mBypassChanges.push_back(bypassed); }
  void OnParamChange(int paramIdx, EParamSource source, int offset) override
  {
    mChanges.push_back({paramIdx, source});
    IPlugAAX::OnParamChange(paramIdx, source, offset);
  }
  using IPlugAAX::OnParamChange;
  void OnStateRestored() override
  {
    ++mRestores;
    IPlugAAX::OnStateRestored();
  }
  bool SaveState(IByteChunk& chunk) const override
  {
    if (mThrowOnSave)
      throw std::runtime_error("save failed");
    return IPlugAAX::SaveState(chunk);
  }

  double mGain = 0.5;
  int mResets = 0;
  int mBypassedRenders = 0;
  int mRestores = 0;
  bool mThrowOnSave = false;
  std::vector<bool> mBypassChanges;
  std::vector<std::pair<int, EParamSource>> mChanges;
};

inline AAX_IEffectParameters* CreateAAXTestPlugin()
{
  return new AAXTestPlugin();
}

// The test plug-in described and instantiated by the host harness's own classes, on the
// component for `channels` (1 or 2) at 48 kHz.
struct AAXTestHost
{
  explicit AAXTestHost(int channels = 2, double sampleRate = 48000.0)
  {
    describeResult = DescribeAAXPlugin(&collection, AAXTestPlugin::Config(),
                                       reinterpret_cast<void*>(&CreateAAXTestPlugin), reinterpret_cast<void*>(1));
    const auto* effect = collection.Effects().at(0).second;
    instance =
        std::make_unique<orvane::aaxhost::HostInstance>(&CreateAAXTestPlugin, *effect->Components().at(channels - 1));
    std::string error;
    created = instance->Create(sampleRate, error);
  }
  AAXTestPlugin& Plug() { return *dynamic_cast<AAXTestPlugin*>(instance->Parameters()); }
  AAX_IEffectParameters& Params() { return *instance->Parameters(); }

  orvane::aaxhost::HostCollection collection;
  AAX_Result describeResult = 0;
  std::unique_ptr<orvane::aaxhost::HostInstance> instance;
  bool created = false;
};
} // namespace iplug::test
