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
  {
    error = path + ": cannot be loaded (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  // Wine cannot load a Winelib module again once it was unloaded, so the module stays in the
  // process until it ends, as hosts keep plug-in libraries; FreeLibrary then only drops our
  // reference.
  HMODULE pinned = nullptr;
  if (FARPROC entry = GetProcAddress(module, "ACFStartup"))
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(entry)), &pinned);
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
