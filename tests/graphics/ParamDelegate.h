#pragma once

// An editor delegate with a few parameters of every kind that writes down what the editor tells
// it: gestures and user changes, in order.
#include "IPlug/IGEditorDelegate.h"
#include "IPlug/IParam.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace orvane::test
{

class ParamDelegate : public iplug::IGEditorDelegate
{
public:
  enum EParam
  {
    kFreq = 0, // double 100..1000 Hz, step 1, default 400
    kCount,    // int 1..4 (stepped), default 2
    kMode,     // enum "soft", "hard", "off", default "hard"
    kLevel,    // double 0..1, step 0.001, default 0.5
    kNumParams
  };

  ParamDelegate() : IGEditorDelegate(kNumParams)
  {
    GetParam(kFreq)->SetupDouble("freq", 400.0, 100.0, 1000.0, 1.0, "Hz");
    GetParam(kCount)->SetupInt("count", 2, 1, 4);
    GetParam(kMode)->SetupEnum("mode", 1, 3, "", 0, "", "soft", "hard", "off");
    GetParam(kLevel)->SetupDouble("level", 0.5, 0.0, 1.0, 0.001);
  }

  void BeginParamGesture(int paramIdx) override { mCalls.push_back("begin " + std::to_string(paramIdx)); }
  void EndParamGesture(int paramIdx) override { mCalls.push_back("end " + std::to_string(paramIdx)); }
  void SetParamFromEditor(int paramIdx, double normalizedValue) override
  {
    char text[64];
    std::snprintf(text, sizeof(text), "set %d %.6g", paramIdx, normalizedValue);
    mCalls.push_back(text);
    IGEditorDelegate::SetParamFromEditor(paramIdx, normalizedValue);
  }

  // The calls made since the last Take, then forgets them.
  std::vector<std::string> Take() { return std::exchange(mCalls, {}); }

  std::vector<std::string> mCalls;
};

} // namespace orvane::test
