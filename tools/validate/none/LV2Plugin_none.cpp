#include "LV2Plugin.h"

namespace orvane::validate
{
// Builds without lilv (Windows, or ORVANE_LV2 off) cannot load an LV2 bundle.
std::unique_ptr<PluginUnderTest> LoadLV2Bundle(const std::string&, std::string& error)
{
  error = "this build has no LV2 host (lilv)";
  return nullptr;
}
} // namespace orvane::validate
