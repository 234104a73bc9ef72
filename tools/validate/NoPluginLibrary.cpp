#include "PluginUnderTest.h"

namespace orvane::validate
{
// Builds without the host harness's loader check the framework instance only.
std::unique_ptr<PluginUnderTest> LoadPluginLibrary(const std::string& path, std::string& error)
{
  error = "this build cannot load a plug-in library (\"" + path + "\")";
  return nullptr;
}
} // namespace orvane::validate
