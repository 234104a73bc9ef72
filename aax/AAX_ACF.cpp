// The exported entry points. This file is compiled into each plug-in library itself (not into a
// static library), so that the linker always keeps the exports.
#include "aax/AAX_ACF.h"

#include "aax/AAX_Guard.h"
#include "aax/AAX_IDescriptors.h"

// C linkage keeps the entry point names unmangled, so a host can look them up by the names the
// Proc types in the header describe.
extern "C"
{
  AAX_Result AAX_ACF_CALL ACFStartup(void*)
  {
    return AAX_SUCCESS;
  }

  AAX_Result AAX_ACF_CALL ACFShutdown()
  {
    return AAX_SUCCESS;
  }

  AAX_Result AAX_ACF_CALL ACFRegisterPlugin(AAX_ICollection* collection)
  {
    // A null collection is answered with AAX_ERROR_NULL_OBJECT, and the plug-in's description code
    // never runs.
    if (!collection)
      return AAX_ERROR_NULL_OBJECT;
    return AAX_Guard([&] { return GetEffectDescriptions(collection); });
  }

  AAX_Result AAX_ACF_CALL ACFRegisterComponent(AAX_ICollection*, uint32_t)
  {
    return AAX_SUCCESS;
  }

  AAX_Result AAX_ACF_CALL ACFGetClassFactory(int32_t procID, void** factory)
  {
    if (!factory)
      return AAX_ERROR_NULL_OBJECT;
    switch (procID)
    {
    case kAAX_ProcPtrID_Create_EffectParameters:
      *factory = reinterpret_cast<void*>(&AAX_PlugInCreateEffectParameters);
      return AAX_SUCCESS;
    case kAAX_ProcPtrID_Create_EffectGUI:
      *factory = reinterpret_cast<void*>(&AAX_PlugInCreateEffectGUI);
      return AAX_SUCCESS;
    // Any other ID leaves *factory null, so a caller that ignores the result still sees no stale
    // pointer.
    default:
      *factory = nullptr;
      return AAX_ERROR_INVALID_ARGUMENT;
    }
  }

  AAX_Result AAX_ACF_CALL ACFCanUnloadNow()
  {
    // 1 is not one of the error codes; it only means that a parameters or GUI object made by the
    // factories is still alive.
    return AAX_LiveObjectCount() == 0 ? AAX_SUCCESS : 1;
  }

  AAX_Result AAX_ACF_CALL ACFGetSDKVersion(uint64_t* version)
  {
    if (!version)
      return AAX_ERROR_NULL_OBJECT;
    *version = kAAX_SDKVersion;
    return AAX_SUCCESS;
  }
}
