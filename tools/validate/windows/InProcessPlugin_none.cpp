#include "PluginUnderTest.h"

#include <memory>

namespace orvane::validate
{
// The Windows build has no framework instance built in: it checks the plug-in DLL.
std::unique_ptr<PluginUnderTest> MakeInProcessPlugin()
{
  return nullptr;
}
} // namespace orvane::validate
