/*
 * Loads a plug-in library by looking up its seven ACF entry points by name and wraps them for the
 * host. Load resolves every entry point and calls ACFStartup before it stores the handle, so a
 * non-null mHandle means all function pointers are set and startup succeeded. GetClassFactory and
 * SDKVersion test mHandle and return null or 0 without it. The destructor pairs ACFShutdown with
 * the unload.
 */
#include "AAXPluginLibrary.h"

namespace orvane::aaxhost
{
AAXPluginLibrary::~AAXPluginLibrary()
{
  if (!mHandle)
    return;
  // Shutdown runs only for a library whose startup succeeded, because Load sets mHandle last.
  mShutdown();
  CloseLibrary(mHandle);
}

bool AAXPluginLibrary::Load(const std::string& path, std::string& error)
{
  if (mHandle)
  {
    error = "a library is already loaded";
    return false;
  }
  void* handle = OpenLibrary(path, error);
  if (!handle)
    return false;
  // Each name is paired with the member that receives its address, so one loop fills them all; a
  // missing entry point closes the library and leaves mHandle null.
  struct Entry
  {
    const char* mName;
    void** mSlot;
  } entries[] = {
      {"ACFStartup", reinterpret_cast<void**>(&mStartup)},
      {"ACFShutdown", reinterpret_cast<void**>(&mShutdown)},
      {"ACFRegisterPlugin", reinterpret_cast<void**>(&mRegisterPlugin)},
      {"ACFRegisterComponent", reinterpret_cast<void**>(&mRegisterComponent)},
      {"ACFGetClassFactory", reinterpret_cast<void**>(&mGetClassFactory)},
      {"ACFCanUnloadNow", reinterpret_cast<void**>(&mCanUnloadNow)},
      {"ACFGetSDKVersion", reinterpret_cast<void**>(&mGetSDKVersion)},
  };
  for (const Entry& entry : entries)
  {
    *entry.mSlot = FindSymbol(handle, entry.mName);
    if (!*entry.mSlot)
    {
      error = path + ": entry point " + entry.mName + " is missing";
      CloseLibrary(handle);
      return false;
    }
  }
  if (const AAX_Result result = mStartup(nullptr); result != AAX_SUCCESS)
  {
    error = path + ": ACFStartup failed with " + std::to_string(result);
    CloseLibrary(handle);
    return false;
  }
  mHandle = handle;
  mPath = path;
  return true;
}

void* AAXPluginLibrary::GetClassFactory(int32_t procID) const
{
  void* factory = nullptr;
  if (!mHandle || mGetClassFactory(procID, &factory) != AAX_SUCCESS)
    return nullptr;
  return factory;
}

uint64_t AAXPluginLibrary::SDKVersion() const
{
  uint64_t version = 0;
  if (mHandle)
    mGetSDKVersion(&version);
  return version;
}

AAX_IEffectParameters* AAXPluginLibrary::CreateEffectParameters() const
{
  auto factory =
      reinterpret_cast<AAX_CreateEffectParametersProc>(GetClassFactory(kAAX_ProcPtrID_Create_EffectParameters));
  return factory ? factory() : nullptr;
}

AAX_IEffectGUI* AAXPluginLibrary::CreateEffectGUI() const
{
  auto factory = reinterpret_cast<AAX_CreateEffectGUIProc>(GetClassFactory(kAAX_ProcPtrID_Create_EffectGUI));
  return factory ? factory() : nullptr;
}
} // namespace orvane::aaxhost
