/*
 * Builds the LV2 descriptors for a bundle's plug-ins and routes the host's calls on them to
 * IPlugLV2. Each descriptor wraps the plain LV2_Descriptor with pointers to its bundle and plug-in
 * definition, so the entries can recover both from the pointer the host passes back. Descriptors
 * are built once per bundle address, kept for the life of the process in a table behind a mutex,
 * and handed out by index. Entries that may throw turn exceptions into a null handle or a state
 * error.
 */
#include "IPlug/LV2/LV2Descriptor.h"

#include "IPlug/LV2/IPlugLV2.h"

#include <lv2/state/state.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace iplug
{
namespace
{
// An LV2 descriptor with what its entries need to know; the host's descriptor pointer is the
// address of the first member.
struct Descriptor
{
  // Must stay the first member: Instantiate casts the host's descriptor pointer back to the whole
  // Descriptor, and the static_assert below enforces this.
  LV2_Descriptor mLV2;
  const LV2Bundle* mBundle;
  const LV2PluginDefinition* mPlugin;
};
static_assert(offsetof(Descriptor, mLV2) == 0);

// The handle is the object that Instantiate released to the host, so casting it back gives the
// plug-in until Cleanup deletes it.
IPlugLV2* Plug(LV2_Handle handle)
{
  return static_cast<IPlugLV2*>(handle);
}

// The bundle path is not used. The unique_ptr deletes the new object when the factory returns
// null, when IPlugLV2::Instantiate returns false, or when either throws, so the host gets either
// null or an object it owns until Cleanup.
LV2_Handle Instantiate(const LV2_Descriptor* lv2, double rate, const char*, const LV2_Feature* const* features)
{
  const auto* descriptor = reinterpret_cast<const Descriptor*>(lv2);
  try
  {
    std::unique_ptr<IPlugLV2> plug(descriptor->mBundle->mCreate());
    if (!plug || !plug->Instantiate(rate, descriptor->mPlugin->mChannels, descriptor->mBundle->mStateKeyURI,
                                    descriptor->mBundle->mProjectURI, features))
      return nullptr;
    return plug.release();
  }
  catch (...)
  {
    return nullptr;
  }
}

void ConnectPort(LV2_Handle handle, uint32_t port, void* data)
{
  Plug(handle)->ConnectPort(port, data);
}

void Activate(LV2_Handle handle)
{
  try
  {
    Plug(handle)->Activate();
  }
  catch (...)
  {
  }
}

void Run(LV2_Handle handle, uint32_t nFrames)
{
  Plug(handle)->Run(nFrames);
}

// Nothing to undo here, because Activate resets voices, bypass and fade before the next run.
void Deactivate(LV2_Handle) {}

void Cleanup(LV2_Handle handle)
{
  delete Plug(handle);
}

// Flags and features are ignored; an exception from the chunk code becomes LV2_STATE_ERR_UNKNOWN.
LV2_State_Status Save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle stateHandle, uint32_t,
                      const LV2_Feature* const*)
{
  try
  {
    return Plug(handle)->SaveLV2State(store, stateHandle);
  }
  catch (...)
  {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

LV2_State_Status Restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle stateHandle,
                         uint32_t, const LV2_Feature* const*)
{
  try
  {
    return Plug(handle)->RestoreLV2State(retrieve, stateHandle);
  }
  catch (...)
  {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

// Only the state interface is offered; a null or any other URI yields null. One static interface
// serves every plug-in, since Save and Restore reach their object through the handle.
const void* ExtensionData(const char* uri)
{
  static const LV2_State_Interface sState = {Save, Restore};
  if (uri && !std::strcmp(uri, LV2_STATE__interface))
    return &sState;
  return nullptr;
}

struct Table
{
  const LV2Bundle* mBundle = nullptr;
  std::vector<Descriptor> mDescriptors;
};
} // namespace

// The index is checked before locking. Tables are keyed by the bundle's address, and each holds
// all of its descriptors, built in one pass. Because the vector never grows after the pointers are
// handed out, and Tables live behind unique_ptr, the returned pointers stay valid as sTables
// grows. For example, with 2 plug-ins, index 1 gives the second descriptor and index 2 gives null.
const LV2_Descriptor* LV2DescriptorAt(const LV2Bundle& bundle, uint32_t index)
{
  static std::mutex sLock;
  static std::vector<std::unique_ptr<Table>> sTables;
  if (index >= static_cast<uint32_t>(bundle.mNPlugins))
    return nullptr;
  std::lock_guard<std::mutex> lock(sLock);
  Table* table = nullptr;
  for (auto& t : sTables)
    if (t->mBundle == &bundle)
      table = t.get();
  if (!table)
  {
    auto made = std::make_unique<Table>();
    made->mBundle = &bundle;
    // Reallocation during this loop is harmless, because no descriptor address has been handed out
    // yet.
    for (int i = 0; i < bundle.mNPlugins; ++i)
      made->mDescriptors.push_back(Descriptor{
          {bundle.mPlugins[i].mURI, Instantiate, ConnectPort, Activate, Run, Deactivate, Cleanup, ExtensionData},
          &bundle,
          &bundle.mPlugins[i]});
    sTables.push_back(std::move(made));
    table = sTables.back().get();
  }
  return &table->mDescriptors[index].mLV2;
}
} // namespace iplug
