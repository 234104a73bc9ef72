#pragma once

#include "aax/AAX_ACF.h"

#include <string>

class AAX_IEffectGUI;
class AAX_IEffectParameters;

namespace orvane::aaxhost
{
// A plug-in library loaded through its exported entry points only: the loader of the platform
// (dlopen natively, LoadLibraryW on Windows) and GetProcAddress-style look-ups, nothing linked.
// Load calls ACFStartup; the destructor calls ACFShutdown and unloads.
class AAXPluginLibrary
{
public:
  AAXPluginLibrary() = default;
  ~AAXPluginLibrary();
  AAXPluginLibrary(const AAXPluginLibrary&) = delete;
  AAXPluginLibrary& operator=(const AAXPluginLibrary&) = delete;

  // Loads the library at path and finds every entry point; false with a message when the file
  // cannot be loaded, an entry point is missing or ACFStartup fails.
  bool Load(const std::string& path, std::string& error);
  bool IsLoaded() const { return mHandle != nullptr; }
  const std::string& Path() const { return mPath; }

  // The entry points (the library must be loaded).
  AAX_Result RegisterPlugin(AAX_ICollection* collection) const { return mRegisterPlugin(collection); }
  AAX_Result RegisterComponent(AAX_ICollection* collection, uint32_t index) const
  {
    return mRegisterComponent(collection, index);
  }
  // The factory with that AAX_EProcPtrID, or null.
  void* GetClassFactory(int32_t procID) const;
  bool CanUnloadNow() const { return mCanUnloadNow() == AAX_SUCCESS; }
  uint64_t SDKVersion() const;

  // Objects made through ACFGetClassFactory's factories; null when the factory is missing.
  AAX_IEffectParameters* CreateEffectParameters() const;
  AAX_IEffectGUI* CreateEffectGUI() const;

private:
  // Platform part: open, look up, close.
  static void* OpenLibrary(const std::string& path, std::string& error);
  static void* FindSymbol(void* handle, const char* name);
  static void CloseLibrary(void* handle);

  std::string mPath;
  void* mHandle = nullptr;
  ACFStartupProc mStartup = nullptr;
  ACFShutdownProc mShutdown = nullptr;
  ACFRegisterPluginProc mRegisterPlugin = nullptr;
  ACFRegisterComponentProc mRegisterComponent = nullptr;
  ACFGetClassFactoryProc mGetClassFactory = nullptr;
  ACFCanUnloadNowProc mCanUnloadNow = nullptr;
  ACFGetSDKVersionProc mGetSDKVersion = nullptr;
};
} // namespace orvane::aaxhost
