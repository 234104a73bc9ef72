/*
 * Opens, looks up symbols in and closes plug-in libraries through dlopen, dlsym and dlclose,
 * binding every symbol at load and keeping them local.
 */
#include "host/AAXPluginLibrary.h"

#include <dlfcn.h>

namespace orvane::aaxhost
{
void* AAXPluginLibrary::OpenLibrary(const std::string& path, std::string& error)
{
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
  {
    const char* message = dlerror();
    // dlerror's message is preferred; the path-based message covers a null one.
    error = message ? message : (path + ": cannot be loaded");
  }
  return handle;
}

void* AAXPluginLibrary::FindSymbol(void* handle, const char* name)
{
  return dlsym(handle, name);
}

void AAXPluginLibrary::CloseLibrary(void* handle)
{
  dlclose(handle);
}
} // namespace orvane::aaxhost
