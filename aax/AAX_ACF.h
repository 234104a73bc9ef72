#pragma once

// The entry points every plug-in library exports. The host calls ACFStartup, then
// ACFRegisterPlugin with its collection (which runs the plug-in's GetEffectDescriptions), and
// creates instances through the factories the description registered (ACFGetClassFactory gives
// the same factories by their AAX_EProcPtrID). No exception leaves any of them.

#include "aax/AAX.h"
#include "aax/AAX_ACFCall.h"

class AAX_ICollection;
class AAX_IEffectParameters;
class AAX_IEffectGUI;

// The factories' signatures; the host deletes what they return.
using AAX_CreateEffectParametersProc = AAX_IEffectParameters* (*)();
using AAX_CreateEffectGUIProc = AAX_IEffectGUI* (*)();

// Defined by the plug-in: describes every effect of the library into the collection, and the
// two factories the description registers.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);
AAX_IEffectParameters* AAX_PlugInCreateEffectParameters();
AAX_IEffectGUI* AAX_PlugInCreateEffectGUI();

extern "C"
{
  // [host] Once after loading; host may be null.
  AAX_ACF_EXPORT AAX_Result AAX_ACF_CALL ACFStartup(void* host);
  // [host] Before unloading.
  AAX_ACF_EXPORT AAX_Result AAX_ACF_CALL ACFShutdown();
  // [host] Describes the plug-in into the host's collection.
  AAX_ACF_EXPORT AAX_Result AAX_ACF_CALL ACFRegisterPlugin(AAX_ICollection* collection);
  // [host] No separate components are registered: AAX_SUCCESS.
  AAX_ACF_EXPORT AAX_Result AAX_ACF_CALL ACFRegisterComponent(AAX_ICollection* collection, uint32_t index);
  // [host] The factory with that AAX_EProcPtrID in *factory; null and AAX_ERROR_INVALID_ARGUMENT
  // for an unknown one.
  AAX_ACF_EXPORT AAX_Result AAX_ACF_CALL ACFGetClassFactory(int32_t procID, void** factory);
  // [host] AAX_SUCCESS when no object made by the factories is alive, else 1.
  AAX_ACF_EXPORT AAX_Result AAX_ACF_CALL ACFCanUnloadNow();
  // [host] The version of the SDK layer this library was built with.
  AAX_ACF_EXPORT AAX_Result AAX_ACF_CALL ACFGetSDKVersion(uint64_t* version);
}

// Function pointer types of the entry points, for hosts that look them up by name.
using ACFStartupProc = AAX_Result(AAX_ACF_CALL*)(void*);
using ACFShutdownProc = AAX_Result(AAX_ACF_CALL*)();
using ACFRegisterPluginProc = AAX_Result(AAX_ACF_CALL*)(AAX_ICollection*);
using ACFRegisterComponentProc = AAX_Result(AAX_ACF_CALL*)(AAX_ICollection*, uint32_t);
using ACFGetClassFactoryProc = AAX_Result(AAX_ACF_CALL*)(int32_t, void**);
using ACFCanUnloadNowProc = AAX_Result(AAX_ACF_CALL*)();
using ACFGetSDKVersionProc = AAX_Result(AAX_ACF_CALL*)(uint64_t*);

// [any] Parameters and GUI objects alive in this library (ACFCanUnloadNow asks).
int AAX_LiveObjectCount();
