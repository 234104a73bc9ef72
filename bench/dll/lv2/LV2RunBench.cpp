// The cost of the LV2 path: Orvane's run() as a host calls it through lilv (port reads, bypass
// bookkeeping, float/double conversion, the transport input) against a bare RenderBlock of the
// plug-in on the same input, and the same lilv loop over Debian's LV2 plug-ins that follow or
// shift pitch, where installed (x42-plugins, rubberband-lv2). Stereo demo at 48 kHz (mono
// plug-ins get its left channel), every control at its default; the argument is the block size.
#include "bench/BareRender.h"

#include <benchmark/benchmark.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using orvane::bench::kRate;
using orvane::bench::ReportRealtime;
constexpr int32_t kMaxBlock = 4096;
constexpr uint32_t kAtomCapacity = 8192;

// The URIs a plug-in maps, numbered in order of first use (called from the benchmark thread only).
class UridMap
{
public:
  LV2_URID Map(const char* uri)
  {
    const auto found = std::find(mUris.begin(), mUris.end(), uri);
    if (found != mUris.end())
      return static_cast<LV2_URID>(found - mUris.begin() + 1);
    mUris.emplace_back(uri);
    return static_cast<LV2_URID>(mUris.size());
  }
  LV2_URID_Map* Feature() { return &mMap; }

private:
  static LV2_URID MapEntry(LV2_URID_Map_Handle handle, const char* uri)
  {
    return static_cast<UridMap*>(handle)->Map(uri);
  }
  std::vector<std::string> mUris;
  LV2_URID_Map mMap{this, &UridMap::MapEntry};
};

// One lilv world for every benchmark: Orvane's bundle from the build tree, the rest from LV2_PATH.
LilvWorld* World()
{
  static LilvWorld* sWorld = []
  {
    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, ORVANE_LV2_BUNDLE "/");
    lilv_world_load_bundle(world, bundle);
    lilv_node_free(bundle);
    return world;
  }();
  return sWorld;
}

const LilvPlugin* FindPlugin(const std::string& uri)
{
  LilvNode* node = lilv_new_uri(World(), uri.c_str());
  const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(World()), node);
  lilv_node_free(node);
  return plugin;
}

// A plug-in instantiated with the features hosts commonly give (URID map, block length
// options), every port connected: audio inputs to the input's channels (round-robin), audio
// outputs to buffers of the input's length, controls to their defaults, atom inputs to an empty
// sequence, atom outputs to a buffer of kAtomCapacity bytes. Run() moves the audio ports along
// the buffers block by block, as a host's would.
class LV2Host
{
public:
  LV2Host(const LilvPlugin* plugin, const std::vector<std::vector<float>>& inputs) : mPlugin(plugin)
  {
    const LV2_URID intType = mUrids.Map(LV2_ATOM__Int);
    mOptions = {
        {LV2_OPTIONS_INSTANCE, 0, mUrids.Map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), intType, &mMaxBlock},
        {LV2_OPTIONS_INSTANCE, 0, mUrids.Map(LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), intType, &mMinBlock},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    mFeatureList = {{LV2_URID__map, mUrids.Feature()},
                    {LV2_OPTIONS__options, mOptions.data()},
                    {LV2_BUF_SIZE__boundedBlockLength, nullptr}};
    for (const LV2_Feature& feature : mFeatureList)
      mFeatures.push_back(&feature);
    mFeatures.push_back(nullptr);
    mSequenceType = mUrids.Map(LV2_ATOM__Sequence);
    mChunkType = mUrids.Map(LV2_ATOM__Chunk);
    mInstance = lilv_plugin_instantiate(plugin, kRate, mFeatures.data());
    if (mInstance)
      Connect(inputs);
  }
  ~LV2Host()
  {
    if (mInstance)
    {
      lilv_instance_deactivate(mInstance);
      lilv_instance_free(mInstance);
    }
  }
  LV2Host(const LV2Host&) = delete;
  LV2Host& operator=(const LV2Host&) = delete;

  bool Valid() const { return mInstance != nullptr; }
  const float* Output() const { return mOutputs.empty() ? nullptr : mOutputs[0].data(); }

  void Run(size_t start, uint32_t frames)
  {
    for (const AudioPort& port : mAudio)
      lilv_instance_connect_port(mInstance, port.index, port.buffer + start);
    for (LV2_Atom_Sequence* sequence : mAtomOutputs)
      sequence->atom = {kAtomCapacity - sizeof(LV2_Atom), mChunkType};
    lilv_instance_run(mInstance, frames);
  }

private:
  struct AudioPort
  {
    uint32_t index;
    float* buffer;
  };

  void Connect(const std::vector<std::vector<float>>& inputs)
  {
    LilvWorld* world = World();
    LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);
    const uint32_t n = lilv_plugin_get_num_ports(mPlugin);
    std::vector<float> defaults(n);
    lilv_plugin_get_port_ranges_float(mPlugin, nullptr, nullptr, defaults.data());
    mControls.assign(n, 0.f);
    mAtoms.assign(n, std::vector<uint64_t>(kAtomCapacity / sizeof(uint64_t)));
    mOutputs.reserve(n); // the audio ports keep pointers into it
    const size_t frames = inputs[0].size();
    size_t audioIn = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
      const LilvPort* port = lilv_plugin_get_port_by_index(mPlugin, i);
      const bool input = lilv_port_is_a(mPlugin, port, inputClass);
      void* buffer = nullptr;
      if (lilv_port_is_a(mPlugin, port, audioClass) && input)
      {
        mAudio.push_back({i, const_cast<float*>(inputs[audioIn++ % inputs.size()].data())});
        buffer = mAudio.back().buffer;
      }
      else if (lilv_port_is_a(mPlugin, port, controlClass))
      {
        mControls[i] = std::isnan(defaults[i]) ? 0.f : defaults[i];
        buffer = &mControls[i];
      }
      else if (lilv_port_is_a(mPlugin, port, atomClass))
      {
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(mAtoms[i].data());
        if (input)
          sequence->atom = {sizeof(LV2_Atom_Sequence_Body), mSequenceType};
        else
          mAtomOutputs.push_back(sequence);
        buffer = sequence;
      }
      else // audio outputs, and kinds this host does not know (CV) as silent buffers
      {
        mAudio.push_back({i, mOutputs.emplace_back(frames).data()});
        buffer = mAudio.back().buffer;
      }
      lilv_instance_connect_port(mInstance, i, buffer);
    }
    for (LilvNode* node : {inputClass, audioClass, controlClass, atomClass})
      lilv_node_free(node);
    lilv_instance_activate(mInstance);
  }

  const LilvPlugin* mPlugin;
  LilvInstance* mInstance = nullptr;
  UridMap mUrids;
  int32_t mMaxBlock = kMaxBlock, mMinBlock = 0;
  std::vector<LV2_Options_Option> mOptions;
  std::vector<LV2_Feature> mFeatureList;
  std::vector<const LV2_Feature*> mFeatures;
  LV2_URID mSequenceType = 0, mChunkType = 0;
  std::vector<float> mControls;
  std::vector<std::vector<uint64_t>> mAtoms;
  std::vector<LV2_Atom_Sequence*> mAtomOutputs;
  std::vector<std::vector<float>> mOutputs;
  std::vector<AudioPort> mAudio;
};

void LV2Run(benchmark::State& state, const std::string& uri)
{
  const auto block = static_cast<size_t>(state.range(0));
  const auto demo = orvane::render::MakeDemoInput(kRate);
  const size_t frames = demo.FrameCount();
  LV2Host host(FindPlugin(uri), demo.channels);
  if (!host.Valid())
  {
    state.SkipWithError(("cannot instantiate " + uri).c_str());
    return;
  }
  for (auto _ : state)
  {
    for (size_t start = 0; start < frames; start += block)
      host.Run(start, static_cast<uint32_t>(std::min(block, frames - start)));
    benchmark::DoNotOptimize(host.Output());
  }
  ReportRealtime(state, frames);
}

// Orvane's two plug-ins, then the pitch plug-ins Debian packages, each only when lilv finds it.
const bool sRegistered = []
{
  const int blocks[] = {64, 512};
  for (int block : blocks)
    benchmark::RegisterBenchmark("BareRenderBlock/stereo", orvane::bench::BareRenderBlock)
        ->Arg(block)
        ->Unit(benchmark::kMillisecond);
  const std::pair<const char*, const char*> plugins[] = {
      {"Orvane/stereo", "urn:quenmark-audio:orvane:stereo"},
      {"Orvane/mono", "urn:quenmark-audio:orvane:mono"},
      {"x42-fat1/mono", "http://gareus.org/oss/lv2/fat1"},
      {"x42-tuna/mono", "http://gareus.org/oss/lv2/tuna#one"},
      {"rubberband/mono", "http://breakfastquay.com/rdf/lv2-rubberband#mono"},
      {"rubberband/stereo", "http://breakfastquay.com/rdf/lv2-rubberband#stereo"}};
  for (const auto& [name, uri] : plugins)
  {
    if (!FindPlugin(uri))
      continue;
    for (int block : blocks)
      benchmark::RegisterBenchmark((std::string("LV2Run/") + name).c_str(),
                                   [uri = std::string(uri)](benchmark::State& state) { LV2Run(state, uri); })
          ->Arg(block)
          ->Unit(benchmark::kMillisecond);
  }
  return true;
}();
} // namespace
