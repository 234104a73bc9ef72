#pragma once

#include "PluginUnderTest.h"

namespace orvane::validate
{
// The plug-in built into this program from the framework: an Orvane object driven through
// its processing frame with 32-bit host buffers (the offline host), parameters set
// as the host adapter sets them ("Host" changes, values queued for the editor), state through
// its own chunk calls. It has no host description, no host bypass and no editor; the
// categories that need them report so.
class InProcessPlugin : public PluginUnderTest
{
public:
  // [host] PluginUnderTest hooks; there is nothing to describe.
  std::string Name() const override { return "in-process framework instance"; }
  PluginDescription Describe() override { return {}; }
  std::unique_ptr<PluginInstance> CreateInstance() override;
};
} // namespace orvane::validate
