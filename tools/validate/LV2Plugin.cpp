/*
 * Hosts an LV2 plug-in through lilv. A bundle folder or a plug-in URI is loaded into a lilv world,
 * the ports of each plug-in in that bundle are read, and an instance picks its plug-in by channel
 * count; a bundle is accepted only when it has both a mono and a stereo plug-in. An instance keeps
 * each parameter as an atomic normalised value that any thread may set, and at the start of each
 * block those values become port values before run() is called. State calls save and restore one
 * atom:Chunk property through the state interface while a small atomic state machine holds the
 * instance against rendering. The editor is handed to LV2Editor, whose port writes feed back into
 * the normalised values, and a new rate, a new layout or a larger block instantiates anew and
 * carries the state across.
 */
#include "LV2Plugin.h"

#include "LV2Editor.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace orvane::validate
{
namespace
{
// The host's URID map, usable from any thread.
class UridMap
{
public:
  // The feature's handle is this object, so the map must stay in place; it lives inside a Bundle
  // held by unique_ptr.
  UridMap() : mFeature{this, &UridMap::MapEntry} {}
  LV2_URID Map(const char* uri)
  {
    std::lock_guard<std::mutex> lock(mLock);
    // The id is computed before insertion and emplace keeps an existing entry, so a new URI gets
    // the next number counting from 1 (the fourth URI mapped gets 4) and a repeated URI keeps its
    // first number; 0 is never handed out.
    return mIds.emplace(uri, static_cast<LV2_URID>(mIds.size() + 1)).first->second;
  }
  LV2_URID_Map* Feature() { return &mFeature; }

private:
  static LV2_URID MapEntry(LV2_URID_Map_Handle handle, const char* uri)
  {
    return static_cast<UridMap*>(handle)->Map(uri);
  }
  std::mutex mLock;
  std::map<std::string, LV2_URID> mIds;
  LV2_URID_Map mFeature;
};

// One port as the host reads it from the description.
struct PortInfo
{
  uint32_t index = 0;
  std::string symbol, name;
  bool input = false, audio = false, control = false, atom = false, optional = false;
  bool enabled = false; // designated lv2:enabled: the host's bypass
  bool stepped = false; // toggled, integer or enumeration
  // The 0..1 defaults stand when the description gives no range, and ReadPorts replaces missing
  // values the same way.
  float minimum = 0.f, maximum = 1.f, deflt = 0.f;
};

// One plug-in of the bundle.
struct PluginEntry
{
  const LilvPlugin* plugin = nullptr;
  std::string uri;
  // The number of audio inputs when it equals the number of audio outputs, otherwise -1, which
  // matches no layout.
  int channels = 0;
  std::vector<PortInfo> ports;
};

// The lilv world with the bundle loaded, and what the host reads from it.
struct Bundle
{
  LilvWorld* world = nullptr;
  std::vector<PluginEntry> plugins;
  UridMap urids;

  ~Bundle()
  {
    // The LilvPlugin pointers held in plugins belong to this world.
    if (world)
      lilv_world_free(world);
  }
  // The first plug-in with that many inputs and outputs.
  const PluginEntry* ForChannels(int channels) const
  {
    for (const PluginEntry& p : plugins)
      if (p.channels == channels)
        return &p;
    return nullptr;
  }
};

std::string NodeText(const LilvNode* node)
{
  // An absent node reads as an empty string.
  return node ? lilv_node_as_string(node) : "";
}

std::vector<PortInfo> ReadPorts(LilvWorld* world, const LilvPlugin* plugin)
{
  // The class and property nodes are made once for all ports and freed at the end.
  auto uri = [world](const char* text) { return lilv_new_uri(world, text); };
  LilvNode* inputClass = uri(LV2_CORE__InputPort);
  LilvNode* audioClass = uri(LV2_CORE__AudioPort);
  LilvNode* controlClass = uri(LV2_CORE__ControlPort);
  LilvNode* atomClass = uri(LV2_ATOM__AtomPort);
  LilvNode* optional = uri(LV2_CORE__connectionOptional);
  LilvNode* enabled = uri(LV2_CORE_PREFIX "enabled");
  LilvNode* designation = uri(LV2_CORE__designation);
  LilvNode* steppedProps[] = {uri(LV2_CORE__toggled), uri(LV2_CORE__integer), uri(LV2_CORE__enumeration)};
  std::vector<PortInfo> ports;
  const uint32_t n = lilv_plugin_get_num_ports(plugin);
  std::vector<float> mins(n), maxs(n), defs(n);
  // lilv writes NaN for any range value that the description leaves out.
  lilv_plugin_get_port_ranges_float(plugin, mins.data(), maxs.data(), defs.data());
  for (uint32_t i = 0; i < n; ++i)
  {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
    PortInfo info;
    info.index = i;
    // The symbol node belongs to the port and is not freed; the name node belongs to the caller
    // and is freed right after.
    info.symbol = NodeText(lilv_port_get_symbol(plugin, port));
    LilvNode* name = lilv_port_get_name(plugin, port);
    info.name = NodeText(name);
    lilv_node_free(name);
    info.input = lilv_port_is_a(plugin, port, inputClass);
    info.audio = lilv_port_is_a(plugin, port, audioClass);
    info.control = lilv_port_is_a(plugin, port, controlClass);
    info.atom = lilv_port_is_a(plugin, port, atomClass);
    info.optional = lilv_port_has_property(plugin, port, optional);
    LilvNodes* designations = lilv_port_get_value(plugin, port, designation);
    // A port counts as the enabled switch when one of its designations is lv2:enabled.
    info.enabled = designations && lilv_nodes_contains(designations, enabled);
    lilv_nodes_free(designations);
    for (LilvNode* prop : steppedProps)
      info.stepped = info.stepped || lilv_port_has_property(plugin, port, prop);
    info.minimum = std::isnan(mins[i]) ? 0.f : mins[i];
    info.maximum = std::isnan(maxs[i]) ? 1.f : maxs[i];
    // Missing bounds become 0 and 1 and a missing default becomes the minimum, so a port with only
    // lv2:minimum -12 starts at -12.
    info.deflt = std::isnan(defs[i]) ? info.minimum : defs[i];
    ports.push_back(info);
  }
  for (LilvNode* node : {inputClass, audioClass, controlClass, atomClass, optional, enabled, designation})
    lilv_node_free(node);
  for (LilvNode* node : steppedProps)
    lilv_node_free(node);
  return ports;
}

// Loads the bundle at the folder, or the bundle of the plug-in with that URI on LV2_PATH.
std::unique_ptr<Bundle> LoadBundle(const std::string& target, std::string& error)
{
  auto bundle = std::make_unique<Bundle>();
  bundle->world = lilv_world_new();
  struct stat st = {};
  std::string bundleUri;
  if (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
  {
    // Bundle URIs end in a slash, so the folder gets one to match the comparison below.
    LilvNode* node = lilv_new_file_uri(bundle->world, nullptr, (target + "/").c_str());
    bundleUri = NodeText(node);
    lilv_world_load_bundle(bundle->world, node);
    lilv_node_free(node);
  }
  else
  {
    // Otherwise every bundle on LV2_PATH is loaded and the target is looked up as a plug-in URI.
    lilv_world_load_all(bundle->world);
    LilvNode* node = lilv_new_uri(bundle->world, target.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(bundle->world), node);
    lilv_node_free(node);
    if (!plugin)
    {
      error = "\"" + target + "\" is neither a bundle folder nor the URI of a plug-in on LV2_PATH";
      return nullptr;
    }
    bundleUri = NodeText(lilv_plugin_get_bundle_uri(plugin));
  }
  const LilvPlugins* all = lilv_world_get_all_plugins(bundle->world);
  LILV_FOREACH(plugins, it, all)
  {
    const LilvPlugin* plugin = lilv_plugins_get(all, it);
    // Only plug-ins of the chosen bundle are kept, compared by bundle URI text; plug-ins of other
    // loaded bundles are ignored.
    if (NodeText(lilv_plugin_get_bundle_uri(plugin)) != bundleUri)
      continue;
    PluginEntry entry;
    entry.plugin = plugin;
    entry.uri = NodeText(lilv_plugin_get_uri(plugin));
    entry.ports = ReadPorts(bundle->world, plugin);
    int ins = 0, outs = 0;
    for (const PortInfo& p : entry.ports)
      if (p.audio)
        ++(p.input ? ins : outs);
    // A plug-in with 2 audio inputs and 2 outputs gets 2; one with 1 input and 2 outputs gets -1.
    entry.channels = ins == outs ? ins : -1;
    bundle->plugins.push_back(std::move(entry));
  }
  if (bundle->plugins.empty())
  {
    error = "no plug-in in " + bundleUri;
    return nullptr;
  }
  return bundle;
}

// The log feature writes every message to stderr, whatever its type.
int VPrintf(LV2_Log_Handle, LV2_URID, const char* format, va_list args)
{
  return std::vfprintf(stderr, format, args);
}

int Printf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  const int n = VPrintf(handle, type, format, args);
  va_end(args);
  return n;
}

class LV2Instance : public PluginInstance
{
public:
  explicit LV2Instance(Bundle& bundle) : mBundle(bundle)
  {
    mChunkType = bundle.urids.Map(LV2_ATOM__Chunk);
    // An atom sequence whose body holds only unit and pad; it is connected to every atom input, so
    // the plug-in reads no events.
    mEmptySequence.atom = {sizeof(LV2_Atom_Sequence_Body), bundle.urids.Map(LV2_ATOM__Sequence)};
    mEmptySequence.body = {0, 0};
    // The instance is usable at once, at 48000 Hz, stereo and 4096 frames; Create throws when the
    // bundle has no stereo plug-in or the plug-in does not instantiate.
    Create(48000.0, 2, 4096);
  }
  ~LV2Instance() override
  {
    // The editor goes first so that the UI is cleaned up while the plug-in instance still exists.
    mEditor.reset();
    Destroy();
  }

  // [host] A host instantiates anew for another rate, layout or a longer maximum block and
  // hands the new instance the saved state.
  void Prepare(double sampleRate, int channels, int maxBlock) override
  {
    // The instance is reused when rate and channels match and the block fits. mMaxBlock never
    // shrinks, so Prepare(44100, 2, 512) after a 4096-frame instance recreates it at 4096 frames.
    if (mInstance && sampleRate == mRate && channels == mChannels && maxBlock <= mMaxBlock)
      return;
    std::vector<std::uint8_t> state;
    // State saved from the old instance is restored into the new one; an empty save skips the
    // restore.
    if (mInstance)
      GetChunk(state);
    Create(sampleRate, channels, std::max(maxBlock, mMaxBlock));
    if (!state.empty())
      SetChunk(state);
  }

  // [audio] The host's port values at the block's start, then run(); silence while a state
  // call holds the instance.
  void Render(const float* const* inputs, float* const* outputs, int nFrames) override
  {
    int idle = kIdle;
    // The block runs only when mUse changes from idle to rendering; while a state call holds the
    // instance, the outputs get silence instead.
    if (!mUse.compare_exchange_strong(idle, kRendering, std::memory_order_acquire))
    {
      for (int ch = 0; ch < mChannels; ++ch)
        std::fill(outputs[ch], outputs[ch] + nFrames, 0.f);
      return;
    }
    WritePortValues();
    for (int ch = 0; ch < mChannels; ++ch)
    {
      // The audio ports are connected on every block because the host may pass different buffers
      // each time.
      lilv_instance_connect_port(mInstance, mAudioIn[static_cast<size_t>(ch)], const_cast<float*>(inputs[ch]));
      lilv_instance_connect_port(mInstance, mAudioOut[static_cast<size_t>(ch)], outputs[ch]);
    }
    // A negative frame count runs as zero frames.
    lilv_instance_run(mInstance, static_cast<uint32_t>(std::max(nFrames, 0)));
    mUse.store(kIdle, std::memory_order_release);
  }

  // [host] Every control input but the enabled switch, by symbol.
  std::vector<ParameterInfo> Parameters() const override
  {
    std::vector<ParameterInfo> list;
    for (const PortInfo* port : mParams)
    {
      ParameterInfo info;
      info.id = port->symbol;
      info.name = port->name;
      // A stepped port gets one step per whole value of its range, so 0..3 gives 4; every other
      // port gets 128.
      info.steps = port->stepped ? static_cast<int>(port->maximum - port->minimum) + 1 : 128;
      info.defaultNormalised = Normalise(*port, port->deflt);
      list.push_back(info);
    }
    return list;
  }

  // [any] The host's value of a port, linear over its range; a stepped port takes the nearest step.
  int SetParameterNormalized(const std::string& id, double value) override
  {
    const int k = IndexOf(id);
    if (k < 0)
      return kResultUnknownParameter;
    const PortInfo& port = *mParams[static_cast<size_t>(k)];
    // NaN becomes 0 and the value is clamped, and a stepped port snaps to a step: over 0..4, 0.6
    // gives round(2.4) = 2, stored as 0.5.
    double v = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    if (port.stepped && port.maximum > port.minimum)
      v = std::round(v * (port.maximum - port.minimum)) / (port.maximum - port.minimum);
    // Stored relaxed; the next block or state call copies it into the port buffer.
    mNormalised[static_cast<size_t>(k)].store(v, std::memory_order_relaxed);
    return kResultOk;
  }
  int GetParameterNormalized(const std::string& id, double& value) const override
  {
    const int k = IndexOf(id);
    if (k < 0)
      return kResultUnknownParameter;
    value = mNormalised[static_cast<size_t>(k)].load(std::memory_order_relaxed);
    return kResultOk;
  }
  // [host] LV2 ports carry no display: the host shows the port value.
  int ValueToText(const std::string& id, double normalised, std::string& text) const override
  {
    const int k = IndexOf(id);
    if (k < 0)
      return kResultUnknownParameter;
    const PortInfo& port = *mParams[static_cast<size_t>(k)];
    // A port of 20..20000 at 0.5 shows "10010".
    const double value = PortValue(port, normalised);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", port.stepped ? std::round(value) : value);
    text = buffer;
    return kResultOk;
  }
  int TextToValue(const std::string& id, const std::string& text, double& normalised) const override
  {
    const int k = IndexOf(id);
    if (k < 0)
      return kResultUnknownParameter;
    const PortInfo& port = *mParams[static_cast<size_t>(k)];
    // Text that strtod cannot parse reads as 0, which is then normalised like the value 0.
    const double value = std::strtod(text.c_str(), nullptr);
    normalised = std::clamp(Normalise(port, port.stepped ? std::round(value) : value), 0.0, 1.0);
    return kResultOk;
  }

  // [any] The state interface's property of type atom:Chunk.
  int GetChunk(std::vector<std::uint8_t>& data) override
  {
    // Waits until no block is rendering; blocks that arrive meanwhile output silence.
    const Hold hold(mUse);
    FlushPortValues();
    Stored stored{mChunkType, 0, {}};
    // Saved with the POD and PORTABLE flags; without a state interface the status is an error and
    // data stays empty.
    const LV2_State_Status status =
        mState ? mState->save(lilv_instance_get_handle(mInstance), &LV2Instance::Store, &stored,
                              LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, mFeatures.data())
               : LV2_STATE_ERR_NO_FEATURE;
    data = stored.data;
    // The property's key is kept for SetChunk and ChunkIdFromIndex; a save that stored no chunk
    // property keeps the old key.
    if (stored.key)
      mStateKey = stored.key;
    // Succeeds only when the save succeeded and a chunk property was stored.
    return status == LV2_STATE_SUCCESS && stored.key ? kResultOk : -1;
  }
  // Uses the key learned by the last save that stored a chunk property.
  int SetChunk(const std::vector<std::uint8_t>& data) override { return SetChunkWithId(mStateKey, data); }
  // [host] The one property is known by its key's URID.
  int ChunkIdFromIndex(int index, std::uint32_t& id) const override
  {
    id = index == 0 ? mStateKey : 0;
    // Index 0 is valid only once a key is known.
    return index == 0 && mStateKey ? kResultOk : kResultInvalidChunkIndex;
  }
  int SetChunkWithId(std::uint32_t id, const std::vector<std::uint8_t>& data) override
  {
    const Hold hold(mUse);
    FlushPortValues();
    Stored offered{mChunkType, id, data};
    // The restore passes flags 0, and Retrieve answers only for the offered key.
    const LV2_State_Status status = mState ? mState->restore(lilv_instance_get_handle(mInstance),
                                                             &LV2Instance::Retrieve, &offered, 0, mFeatures.data())
                                           : LV2_STATE_ERR_NO_FEATURE;
    if (status == LV2_STATE_SUCCESS)
      return kResultOk;
    // A missing property, when the key did not match, becomes an invalid chunk id; any other
    // failure becomes -1.
    return status == LV2_STATE_ERR_NO_PROPERTY ? kResultInvalidChunkId : -1;
  }

  // [host] The enabled port.
  bool SupportsBypass() const override { return mEnabled != nullptr; }
  // Read at the start of each block into the enabled port: 0 when bypassed, 1 otherwise.
  void SetBypass(bool bypassed) override { mBypassed.store(bypassed, std::memory_order_relaxed); }

  // [ui] The plug-in's ui:X11UI in a window of ours on $DISPLAY; its port writes are the host's
  // values, and the host's values reach it as port events before each idle call.
  bool OpenEditor() override
  {
    // The editor is made once per plug-in entry, and Create drops it when a layout picks another
    // entry.
    if (!mEditor)
      mEditor = std::make_unique<LV2Editor>(mEntry->plugin, mBundle.urids.Feature(),
                                            [this](uint32_t port, float value)
                                            {
                                              // A write from the UI is mapped from its port index
                                              // back to a parameter slot and stored normalised, so
                                              // the next block and the next Idle both see it.
                                              for (size_t k = 0; k < mParams.size(); ++k)
                                                if (mParams[k]->index == port)
                                                  mNormalised[k].store(Normalise(*mParams[k], value));
                                            });
    return mEditor->Open();
  }
  void CloseEditor() override
  {
    if (mEditor)
      mEditor->Close();
  }
  void EditorIdle() override
  {
    if (mEditor)
      mEditor->Idle(ControlValues());
  }
  EditorProblem WhyNoEditor() const override
  {
    const std::string& text = mEditor ? mEditor->Problem() : "";
    // Without a display or a declared X11 UI there is nothing to open here; anything else is the UI's fault.
    const bool missing = text == LV2Editor::kNoDisplay || text == LV2Editor::kNoUI;
    // Only the no-display and no-X11-UI problems count as nothing to open; any other text,
    // including the empty text when no editor was made, is reported as broken.
    return {text, !missing};
  }
  std::string HostResizesEditor(float scale) override
  {
    return mEditor ? mEditor->HostResize(scale, ControlValues()) : "no editor is open";
  }

private:
  // mUse goes from idle to rendering and back around a block, and from idle to state call and back
  // around a state call, so the two never overlap.
  static constexpr int kIdle = 0, kRendering = 1, kStateCall = 2;

  // Holds the instance for a state call: waits until no block renders.
  class Hold
  {
  public:
    explicit Hold(std::atomic<int>& use) : mUse(use)
    {
      // On failure compare_exchange_weak writes the current state into idle, so idle is reset
      // before each retry; spurious failures simply retry.
      for (int idle = kIdle; !mUse.compare_exchange_weak(idle, kStateCall, std::memory_order_acquire); idle = kIdle)
        std::this_thread::yield();
    }
    ~Hold() { mUse.store(kIdle, std::memory_order_release); }

  private:
    std::atomic<int>& mUse;
  };

  struct Stored
  {
    LV2_URID chunkType;
    LV2_URID key = 0;
    std::vector<std::uint8_t> data;
  };
  static LV2_State_Status Store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                                uint32_t)
  {
    auto* stored = static_cast<Stored*>(handle);
    // Only atom:Chunk properties are kept and any other type gets a bad-type status; when several
    // chunks are stored, the last one wins.
    if (type != stored->chunkType)
      return LV2_STATE_ERR_BAD_TYPE;
    stored->key = key;
    stored->data.assign(static_cast<const std::uint8_t*>(value), static_cast<const std::uint8_t*>(value) + size);
    return LV2_STATE_SUCCESS;
  }
  static const void* Retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
  {
    const auto* offered = static_cast<const Stored*>(handle);
    // Any key other than the offered one is reported as absent.
    if (key != offered->key)
      return nullptr;
    *size = offered->data.size();
    *type = offered->chunkType;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    static const std::uint8_t kNothing = 0;
    // Empty data still gets a non-null pointer, with size 0.
    return offered->data.empty() ? &kNothing : offered->data.data();
  }

  // [audio] The host's values into the control ports.
  void WritePortValues()
  {
    for (size_t k = 0; k < mParams.size(); ++k)
      mPortValues[mParams[k]->index] = static_cast<float>(PortValue(*mParams[k], mNormalised[k].load()));
    if (mEnabled)
      mPortValues[mEnabled->index] = mBypassed.load(std::memory_order_relaxed) ? 0.f : 1.f;
  }
  // [host] Under a Hold: the values the host set so far reach the plug-in (a block of no
  // frames) before its state is saved or replaced, as they would have with the next block.
  void FlushPortValues()
  {
    WritePortValues();
    // A run of zero frames lets the plug-in take in the port values while the hold is in place.
    lilv_instance_run(mInstance, 0);
  }

  // [ui] The host's value of each parameter port, as the UI hears them.
  LV2Editor::PortValues ControlValues() const
  {
    LV2Editor::PortValues values;
    for (size_t k = 0; k < mParams.size(); ++k)
      values.emplace_back(mParams[k]->index, static_cast<float>(PortValue(*mParams[k], mNormalised[k].load())));
    return values;
  }

  static double PortValue(const PortInfo& port, double normalised)
  {
    // Linear: a -24..24 port at 0.25 gives -12.
    return port.minimum + normalised * (port.maximum - port.minimum);
  }
  static double Normalise(const PortInfo& port, double value)
  {
    // A range with no width normalises to 0.
    return port.maximum > port.minimum ? (value - port.minimum) / (port.maximum - port.minimum) : 0.0;
  }
  int IndexOf(const std::string& id) const
  {
    // Linear search by symbol; the first match wins.
    for (size_t k = 0; k < mParams.size(); ++k)
      if (mParams[k]->symbol == id)
        return static_cast<int>(k);
    return -1;
  }

  void Create(double sampleRate, int channels, int maxBlock)
  {
    Destroy();
    const PluginEntry* entry = mBundle.ForChannels(channels);
    if (!entry)
      throw std::runtime_error("the bundle has no plug-in with " + std::to_string(channels) + " in and out");
    // The editor holds the old entry's LilvPlugin, so it is dropped when the layout picks another
    // plug-in.
    if (entry != mEntry)
      mEditor.reset(); // the UI belongs to the plug-in of the layout
    mEntry = entry;
    mMaxBlockOption = maxBlock;
    // The single option gives maxBlockLength as a 32-bit int pointing at mMaxBlockOption, a member
    // that outlives the call; the all-zero second entry ends the list.
    mOptions[0] = {LV2_OPTIONS_INSTANCE,
                   0,
                   mBundle.urids.Map(LV2_BUF_SIZE__maxBlockLength),
                   sizeof(int32_t),
                   mBundle.urids.Map(LV2_ATOM__Int),
                   &mMaxBlockOption};
    mOptions[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
    mLog = {this, Printf, VPrintf};
    mMapFeature = {LV2_URID__map, mBundle.urids.Feature()};
    mLogFeature = {LV2_LOG__log, &mLog};
    mOptionsFeature = {LV2_OPTIONS__options, mOptions};
    // The feature list ends with a null pointer, as LV2 requires.
    mFeatures = {&mMapFeature, &mLogFeature, &mOptionsFeature, nullptr};
    mInstance = lilv_plugin_instantiate(entry->plugin, sampleRate, mFeatures.data());
    if (!mInstance)
      throw std::runtime_error(entry->uri + " did not instantiate at " + std::to_string(sampleRate) + " Hz");
    mRate = sampleRate;
    mChannels = channels;
    mMaxBlock = maxBlock;
    mState = static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(mInstance, LV2_STATE__interface));

    // Copied so that mParams and mEnabled point into this instance's own port list; these
    // pointers, and the port connections into mPortValues, hold until the next Create reassigns
    // the vectors.
    mPorts = entry->ports;
    mPortValues.assign(mPorts.size(), 0.f);
    mParams.clear();
    mEnabled = nullptr;
    mAudioIn.clear();
    mAudioOut.clear();
    for (const PortInfo& port : mPorts)
    {
      mPortValues[port.index] = port.deflt;
      if (port.control)
      {
        // Every control port, input or output, is connected to its own slot of mPortValues.
        lilv_instance_connect_port(mInstance, port.index, &mPortValues[port.index]);
        if (port.input && port.enabled)
          mEnabled = &port;
        else if (port.input)
          mParams.push_back(&port);
      }
      else if (port.audio)
        (port.input ? mAudioIn : mAudioOut).push_back(port.index);
      else if (port.atom && port.input)
        lilv_instance_connect_port(mInstance, port.index, &mEmptySequence);
      else
        lilv_instance_connect_port(mInstance, port.index, nullptr);
    }
    // Each parameter starts at the normalised value of its default.
    mNormalised = std::make_unique<std::atomic<double>[]>(mParams.size());
    for (size_t k = 0; k < mParams.size(); ++k)
      mNormalised[k].store(Normalise(*mParams[k], mParams[k]->deflt));
    lilv_instance_activate(mInstance);
    std::vector<std::uint8_t> state;
    // Runs after activation; the saved data itself is discarded.
    GetChunk(state); // learns the key under which the state is stored
  }

  void Destroy()
  {
    if (!mInstance)
      return;
    // Deactivated before it is freed, as the LV2 lifecycle requires.
    lilv_instance_deactivate(mInstance);
    lilv_instance_free(mInstance);
    mInstance = nullptr;
  }

  Bundle& mBundle;
  const PluginEntry* mEntry = nullptr;
  LilvInstance* mInstance = nullptr;
  const LV2_State_Interface* mState = nullptr;
  double mRate = 0.0;
  int mChannels = 0;
  int mMaxBlock = 0;
  LV2_URID mChunkType = 0;
  LV2_URID mStateKey = 0;
  // Holds kIdle, kRendering or kStateCall and is shared between the render thread and the state
  // calls.
  std::atomic<int> mUse{kIdle};

  int32_t mMaxBlockOption = 0;
  // The options, log and feature structs are members so that the pointers handed to the instance
  // stay valid for its whole life.
  LV2_Options_Option mOptions[2] = {};
  LV2_Log_Log mLog = {};
  LV2_Feature mMapFeature = {}, mLogFeature = {}, mOptionsFeature = {};
  std::vector<const LV2_Feature*> mFeatures;
  LV2_Atom_Sequence mEmptySequence = {};

  std::vector<PortInfo> mPorts;
  std::vector<float> mPortValues; // by port index
  std::vector<const PortInfo*> mParams;
  const PortInfo* mEnabled = nullptr;
  std::vector<uint32_t> mAudioIn, mAudioOut;
  // Indexed like mParams, not by port index.
  std::unique_ptr<std::atomic<double>[]> mNormalised; // the host's value of each parameter port
  std::atomic<bool> mBypassed{false};
  std::unique_ptr<LV2Editor> mEditor; // made at the first opening
};

class LV2Plugin : public PluginUnderTest
{
public:
  LV2Plugin(std::string target, std::unique_ptr<Bundle> bundle) : mTarget(std::move(target)), mBundle(std::move(bundle))
  {
  }

  // [host] PluginUnderTest hooks: the target as name; the description is what a host reads
  // from the Turtle and the binary's extension data; Reload makes a new lilv world.
  std::string Name() const override { return mTarget; }
  PluginDescription Describe() override
  {
    PluginDescription d;
    d.available = true;
    for (const PluginEntry& p : mBundle->plugins)
    {
      // One line per plug-in with its URI and channel count, followed by its name, its ports and
      // its required features.
      d.lines.push_back("plugin " + p.uri + " channels " + std::to_string(p.channels));
      LilvNode* name = lilv_plugin_get_name(p.plugin);
      d.lines.push_back("name " + NodeText(name));
      lilv_node_free(name);
      for (const PortInfo& port : p.ports)
        d.lines.push_back("port " + std::to_string(port.index) + " " + port.symbol + " \"" + port.name + "\"" +
                          (port.input ? " in" : " out") + (port.audio ? " audio" : "") +
                          (port.control ? " control" : "") + (port.atom ? " atom" : "") +
                          (port.enabled ? " enabled" : ""));
      LilvNodes* required = lilv_plugin_get_required_features(p.plugin);
      LILV_FOREACH(nodes, it, required)
      d.lines.push_back("requires " + NodeText(lilv_nodes_get(required, it)));
      lilv_nodes_free(required);
      // A plug-in without an lv2:binary is listed as missing its entry point.
      if (!lilv_plugin_get_library_uri(p.plugin))
        d.missingEntryPoints.push_back(p.uri + " lv2:binary");
    }
    return d;
  }
  bool Reload() override
  {
    std::string error;
    // When loading fails, the current bundle stays in place.
    auto bundle = LoadBundle(mTarget, error);
    if (!bundle)
      return false;
    mBundle = std::move(bundle);
    return true;
  }
  std::unique_ptr<PluginInstance> CreateInstance() override { return std::make_unique<LV2Instance>(*mBundle); }

private:
  std::string mTarget;
  std::unique_ptr<Bundle> mBundle;
};
} // namespace

std::unique_ptr<PluginUnderTest> LoadLV2Bundle(const std::string& target, std::string& error)
{
  auto bundle = LoadBundle(target, error);
  if (!bundle)
    return nullptr;
  // The bundle is accepted only when both a mono and a stereo plug-in are present.
  for (int channels : {1, 2})
    if (!bundle->ForChannels(channels))
    {
      error = target + ": no plug-in of the bundle has " + std::to_string(channels) + " in and out";
      return nullptr;
    }
  return std::make_unique<LV2Plugin>(target, std::move(bundle));
}
} // namespace orvane::validate
