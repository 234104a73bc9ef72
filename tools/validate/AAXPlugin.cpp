/*
 * Hosts an AAX plug-in library. AAXPlugin loads the library and registers its description into a
 * HostCollection, which DescriptionFacts flattens into comparable text lines. Each AAXInstance
 * takes the first effect's component whose stem formats match the channel count and wraps it in a
 * HostInstance. It answers parameter, chunk, bypass and editor calls through that instance's
 * parameters object. Instances keep references to the library and collection, which Load replaces,
 * so they must be destroyed before Load or Reload runs again.
 */
#include "AAXPlugin.h"

#include "aax/AAX_IEffectGUI.h"
#include "aax/AAX_IEffectParameters.h"
#include "aax/AAX_SPlugInChunk.h"
#include "host/AAXPluginLibrary.h"
#include "host/HostDescription.h"
#include "host/HostGuiView.h"
#include "host/HostInstance.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>

namespace orvane::validate
{
namespace
{
using aaxhost::AAXPluginLibrary;
using aaxhost::HostCollection;
using aaxhost::HostComponent;
using aaxhost::HostGuiView;
using aaxhost::HostInstance;

// Only the first registered effect is searched. The result is its first component whose input and
// output stem formats both hold channels in their low 16 bits; for example stereo's 65538 is
// 0x10002, which gives 2. Null when there is no effect or no match.
const HostComponent* FindComponent(const HostCollection& collection, int channels)
{
  if (collection.Effects().empty())
    return nullptr;
  for (const HostComponent* comp : collection.Effects().front().second->Components())
    if ((comp->Property(AAX_eProperty_InputStemFormat, 0) & 0xFFFF) == channels &&
        (comp->Property(AAX_eProperty_OutputStemFormat, 0) & 0xFFFF) == channels)
      return comp;
  return nullptr;
}

// The description as one fact per line, in declaration order: what the validator compares
// with the declared values and between two descriptions.
std::vector<std::string> DescriptionFacts(const HostCollection& collection)
{
  std::vector<std::string> facts;
  auto add = [&](std::string fact) { facts.push_back(std::move(fact)); };
  for (const std::string& name : collection.PackageNames())
    add("package name " + name);
  add("manufacturer " + collection.ManufacturerName());
  // Sixteen bytes fit the ten characters of 0x%08X and the terminator, as in 0x00040100.
  char version[16];
  std::snprintf(version, sizeof version, "0x%08X", collection.PackageVersion());
  add(std::string("package version ") + version);
  for (const auto& [id, effect] : collection.Effects())
  {
    add("effect " + id);
    for (const std::string& name : effect->Names())
      add("effect name " + name);
    add("category " + std::to_string(effect->Category()));
    add(std::string("parameters factory ") + (effect->ProcPtr(kAAX_ProcPtrID_Create_EffectParameters) ? "yes" : "no"));
    add(std::string("GUI factory ") + (effect->ProcPtr(kAAX_ProcPtrID_Create_EffectGUI) ? "yes" : "no"));
    for (const auto& meter : effect->Meters())
      add("meter " + aaxhost::FourCharText(meter.mID) + " " + meter.mName);
    // Numbering restarts at 0 for each effect, so the components of a second effect would reuse
    // the same prefixes.
    int c = 0;
    for (const HostComponent* comp : effect->Components())
    {
      const std::string prefix = "component " + std::to_string(c++) + " ";
      for (const auto& field : comp->Fields())
        add(prefix + "field " + std::to_string(field.mIndex) + " " + field.mKind +
            (field.mName.empty() ? "" : " " + field.mName));
      if (const auto* props = comp->Properties())
        for (const auto& [pid, value] : props->Properties())
        {
          // Properties in this identifier range print as four-character text, as in the declared
          // "property 12 = Orvn"; all others print in decimal.
          const bool code = pid >= AAX_eProperty_ManufacturerID && pid <= AAX_eProperty_PlugInID_AudioSuite;
          char text[32];
          std::snprintf(text, sizeof text, "%d", value);
          add(prefix + "property " + std::to_string(pid) + " = " +
              (code ? aaxhost::FourCharText(static_cast<uint32_t>(value)) : std::string(text)));
        }
      add(prefix + std::string("process procedure ") + (comp->ProcessProc() ? "yes" : "no"));
    }
  }
  return facts;
}

class AAXInstance : public PluginInstance
{
public:
  AAXInstance(const AAXPluginLibrary& library, const HostCollection& collection)
      : mLibrary(library), mCollection(collection)
  {
    // Every instance first comes up at 48 kHz stereo, so construction throws when the library has
    // no two-channel component. Prepare then rebuilds for the wanted rate and layout.
    Create(48000.0, 2);
  }
  ~AAXInstance() override { CloseEditor(); }

  // [host] A host creates the instance anew for another rate or layout and hands it the saved state.
  void Prepare(double sampleRate, int channels, int /*maxBlock*/) override
  {
    // No rebuild when a host instance already runs at this rate and layout; the block size is not
    // used.
    if (mHost && sampleRate == mRate && channels == mChannels)
      return;
    // The state is read before Create destroys the old instance. A failed chunk read leaves it
    // empty, and the new instance then keeps its defaults.
    std::vector<std::uint8_t> state;
    if (mHost)
      GetChunk(state);
    Create(sampleRate, channels);
    if (!state.empty())
      SetChunk(state);
  }

  // [audio] Through the component's processing procedure.
  void Render(const float* const* inputs, float* const* outputs, int nFrames) override
  {
    mHost->Render(const_cast<float* const*>(inputs), outputs, nFrames);
  }

  // [host] From the parameters object's queries, the master bypass left out.
  std::vector<ParameterInfo> Parameters() const override
  {
    std::vector<ParameterInfo> list;
    int32_t count = 0;
    Params().GetNumberOfParameters(&count);
    for (int32_t i = 0; i < count; ++i)
    {
      AAX_CString id, name;
      Params().GetParameterIDFromIndex(i, &id);
      // The master bypass is driven only through SetBypass, so it is not listed.
      if (id.Get() == mBypassID)
        continue;
      Params().GetParameterName(id.Get(), &name);
      ParameterInfo info;
      info.id = id.Get();
      info.name = name.Get();
      int32_t steps = 0;
      Params().GetParameterNumberOfSteps(id.Get(), &steps);
      AAX_EParameterType type = AAX_eParameterType_Continuous;
      Params().GetParameterType(id.Get(), &type);
      // Discrete parameters give their own step count. Every other type counts as 128 positions,
      // unless the integer case below replaces it.
      info.steps = type == AAX_eParameterType_Discrete ? steps : 128;
      AAX_EParameterValueType valueType = AAX_eParameterValueType_Double;
      Params().GetParameterValueType(id.Get(), &valueType);
      // An integer parameter offered as continuous: its positions are the distinct values its
      // display shows across the range.
      if (valueType == AAX_eParameterValueType_Int32 && type != AAX_eParameterType_Discrete)
        info.steps = CountPositions(id.Get());
      Params().GetParameterDefaultNormalizedValue(id.Get(), &info.defaultNormalised);
      AAX_CBoolean automatable = 0;
      Params().GetParameterIsAutomatable(id.Get(), &automatable);
      info.automatable = automatable != 0;
      list.push_back(info);
    }
    return list;
  }

  // [any] The host's automation: the value arrives as the host's own change.
  int SetParameterNormalized(const std::string& id, double value) override
  {
    return Params().UpdateParameterNormalizedValue(id.c_str(), value);
  }
  int GetParameterNormalized(const std::string& id, double& value) const override
  {
    return Params().GetParameterNormalizedValue(id.c_str(), &value);
  }
  // [host] Through the parameter's display, in at most 31 bytes.
  int ValueToText(const std::string& id, double normalised, std::string& text) const override
  {
    AAX_CString s;
    const int r = Params().GetParameterStringFromValue(id.c_str(), normalised, &s, 31);
    text = s.Get();
    return r;
  }
  int TextToValue(const std::string& id, const std::string& text, double& normalised) const override
  {
    return Params().GetParameterValueFromString(id.c_str(), &normalised, AAX_CString(text.c_str()));
  }

  // [any] Chunk records of the plug-in's own chunk ID, header included.
  int GetChunk(std::vector<std::uint8_t>& data) override
  {
    uint32_t size = 0;
    if (const int r = Params().GetChunkSize(mChunkID, &size); r != AAX_SUCCESS)
      return r;
    // The record is zeroed and sized in 8-byte words for alignment: header plus payload rounded up
    // to whole words, plus one spare word. The plug-in is told the full byte size of those words.
    std::vector<std::uint64_t> record((kAAX_ChunkHeaderSize + size + 7) / 8 + 1, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    const int r = Params().GetChunk(mChunkID, chunk, static_cast<uint32_t>(record.size() * 8));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(chunk->fData);
    // Only the smaller of the returned fSize and the size asked for beforehand is copied, and a
    // negative fSize copies nothing, so the copy stays within the requested payload.
    data.assign(bytes, bytes + std::max(0, std::min<int32_t>(chunk->fSize, static_cast<int32_t>(size))));
    return r;
  }
  int SetChunk(const std::vector<std::uint8_t>& data) override { return SetChunkWithId(mChunkID, data); }
  // [host] A chunk index, and a chunk under any identifier, passed on as asked.
  int ChunkIdFromIndex(int index, std::uint32_t& id) const override
  {
    AAX_CTypeID chunkID = 0;
    const int r = Params().GetChunkIDFromIndex(index, &chunkID);
    id = chunkID;
    return r;
  }
  int SetChunkWithId(std::uint32_t id, const std::vector<std::uint8_t>& data) override
  {
    std::vector<std::uint64_t> record((kAAX_ChunkHeaderSize + data.size() + 7) / 8 + 1, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    chunk->fSize = static_cast<int32_t>(data.size());
    chunk->fChunkID = id;
    if (!data.empty())
      std::memcpy(chunk->fData, data.data(), data.size());
    // The size passed is header plus payload exactly, not the rounded record size.
    return Params().SetChunk(id, chunk, static_cast<uint32_t>(kAAX_ChunkHeaderSize + data.size()));
  }

  // [host] The master bypass parameter, set as the host's own change.
  bool SupportsBypass() const override { return !mBypassID.empty(); }
  void SetBypass(bool bypassed) override
  {
    Params().UpdateParameterNormalizedValue(mBypassID.c_str(), bypassed ? 1.0 : 0.0);
  }

  // [ui] The library's GUI object in a host view; EditorIdle wakes both objects' timers and
  // delivers the view's waiting messages.
  bool OpenEditor() override
  {
    // Any open editor is torn down first, so a second call yields a fresh GUI object.
    CloseEditor();
    mGui.reset(mLibrary.CreateEffectGUI());
    if (!mGui || mGui->Initialize(mHost.get()) != AAX_SUCCESS)
    {
      mGui.reset();
      return false;
    }
    AAX_Point size;
    mGui->GetViewSize(&size);
    std::string error;
    mView = aaxhost::MakeHostGuiView(static_cast<int>(size.horz), static_cast<int>(size.vert), error);
    if (!mView)
    {
      // CloseEditor also uninitializes the GUI created above, since mGui is already set.
      CloseEditor();
      return false;
    }
    mGui->SetViewContainer(mView.get());
    return true;
  }
  void CloseEditor() override
  {
    if (!mGui)
      return;
    // The GUI lets go of its container and is uninitialized and destroyed before the view, so it
    // never holds a destroyed view.
    mGui->SetViewContainer(nullptr);
    mGui->Uninitialize();
    mGui.reset();
    mView.reset();
  }
  void EditorIdle() override
  {
    if (mGui)
      mGui->TimerWakeup();
    Params().TimerWakeup();
    if (mView)
      mView->Wait(0);
  }

private:
  AAX_IEffectParameters& Params() const { return *mHost->Parameters(); }

  int CountPositions(const char* id) const
  {
    std::set<std::string> texts;
    // Samples 257 evenly spaced values from 0 to 1 and counts the distinct display texts; an
    // integer shown as 0 to 10 across the range gives 11.
    for (int i = 0; i <= 256; ++i)
    {
      AAX_CString text;
      Params().GetParameterStringFromValue(id, i / 256.0, &text, 31);
      texts.insert(text.Get());
    }
    return static_cast<int>(texts.size());
  }

  void Create(double sampleRate, int channels)
  {
    // The editor and old host instance go first, so a throw below leaves mHost null, and a later
    // Prepare rebuilds even at the same rate.
    CloseEditor();
    mHost.reset();
    const HostComponent* comp = FindComponent(mCollection, channels);
    if (!comp)
      throw std::runtime_error("the plug-in has no " + std::to_string(channels) + "-channel component");
    mHost = std::make_unique<HostInstance>(mLibrary, *comp);
    std::string error;
    if (!mHost->Create(sampleRate, error))
      throw std::runtime_error(error);
    mRate = sampleRate;
    mChannels = channels;
    AAX_CString bypass;
    // The bypass ID and the chunk ID at index 0 are read anew for each host instance, because
    // later bypass and chunk calls depend on them.
    Params().GetMasterBypassParameter(&bypass);
    mBypassID = bypass.Get();
    AAX_CTypeID chunkID = 0;
    Params().GetChunkIDFromIndex(0, &chunkID);
    mChunkID = chunkID;
  }

  // References into the owning AAXPlugin, which must outlive this instance.
  const AAXPluginLibrary& mLibrary;
  const HostCollection& mCollection;
  std::unique_ptr<HostInstance> mHost;
  std::unique_ptr<AAX_IEffectGUI> mGui;
  std::unique_ptr<HostGuiView> mView;
  double mRate = 0.0;
  int mChannels = 0;
  std::string mBypassID;
  AAX_CTypeID mChunkID = 0;
};
} // namespace

AAXPlugin::AAXPlugin(std::string path) : mPath(std::move(path)) {}
AAXPlugin::~AAXPlugin() = default;

bool AAXPlugin::Load(std::string& error)
{
  // The old collection is released before the old library, which make_unique below replaces.
  mCollection.reset();
  mLibrary = std::make_unique<AAXPluginLibrary>();
  if (!mLibrary->Load(mPath, error))
  {
    mLibrary.reset();
    return false;
  }
  mCollection = std::make_unique<HostCollection>();
  const AAX_Result result = mLibrary->RegisterPlugin(mCollection.get());
  // A failed registration, or one that declares no effect, fails the load with a message such as
  // "PATH: the description answered R and declared 0 effect(s)".
  if (result != AAX_SUCCESS || mCollection->Effects().empty())
  {
    error = mPath + ": the description answered " + std::to_string(result) + " and declared " +
            std::to_string(mCollection->Effects().size()) + " effect(s)";
    return false;
  }
  return true;
}

// Registers into a fresh local collection on each call, so two calls give independent answers that
// the description category can compare. The result is unavailable when no library is loaded.
PluginDescription AAXPlugin::Describe()
{
  PluginDescription d;
  if (!mLibrary)
    return d;
  d.available = true;
  HostCollection collection;
  d.result = mLibrary->RegisterPlugin(&collection);
  d.lines = DescriptionFacts(collection);
  return d;
}

bool AAXPlugin::Reload()
{
  std::string error;
  return Load(error);
}

// Requires a successful Load; construction may throw from AAXInstance's constructor.
std::unique_ptr<PluginInstance> AAXPlugin::CreateInstance()
{
  return std::make_unique<AAXInstance>(*mLibrary, *mCollection);
}

std::unique_ptr<PluginUnderTest> LoadPluginLibrary(const std::string& path, std::string& error)
{
  auto plugin = std::make_unique<AAXPlugin>(path);
  if (!plugin->Load(error))
    return nullptr;
  return plugin;
}
} // namespace orvane::validate
