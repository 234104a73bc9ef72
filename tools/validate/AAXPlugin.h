#pragma once

#include "PluginUnderTest.h"

#include <memory>
#include <string>

namespace orvane::aaxhost
{
class AAXPluginLibrary;
class HostCollection;
} // namespace orvane::aaxhost

namespace orvane::validate
{
// The plug-in library loaded through its exported entry points, as an AAX host loads it (the
// harness's loader): its description from ACFRegisterPlugin, instances from the registered
// factories run through the component's processing procedure, host automation, chunk records,
// the master bypass and the GUI object in a host view.
class AAXPlugin : public PluginUnderTest
{
public:
  explicit AAXPlugin(std::string path);
  ~AAXPlugin() override;

  // False with a message when the library cannot be loaded or describes no effect.
  bool Load(std::string& error);

  // [host] PluginUnderTest hooks: the library's path as name; Reload unloads and loads it again.
  std::string Name() const override { return mPath; }
  PluginDescription Describe() override;
  bool Reload() override;
  std::unique_ptr<PluginInstance> CreateInstance() override;

private:
  std::string mPath;
  std::unique_ptr<aaxhost::AAXPluginLibrary> mLibrary;
  std::unique_ptr<aaxhost::HostCollection> mCollection;
};
} // namespace orvane::validate
