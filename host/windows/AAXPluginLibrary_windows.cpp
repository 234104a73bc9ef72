#include "host/AAXPluginLibrary.h"

#include <windows.h>

#include <vector>

namespace orvane::aaxhost
{
void* AAXPluginLibrary::OpenLibrary(const std::string& path, std::string& error)
{
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  std::vector<WCHAR> wide(static_cast<size_t>(n > 0 ? n : 1), 0);
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), n);
  HMODULE module = LoadLibraryW(wide.data());
  if (!module)
    error = path + ": cannot be loaded (error " + std::to_string(GetLastError()) + ")";
  return reinterpret_cast<void*>(module);
}

void* AAXPluginLibrary::FindSymbol(void* handle, const char* name)
{
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void AAXPluginLibrary::CloseLibrary(void* handle)
{
  FreeLibrary(static_cast<HMODULE>(handle));
}
} // namespace orvane::aaxhost
