#pragma once

#include "IPlug/LV2/LV2Bundle.h"

#include <string>

namespace iplug
{
class IPlugAPIBase;

// Writes a bundle's Turtle from the plug-in object itself, so the description cannot drift from
// the code: the manifest, one file describing the project, every plug-in of the bundle (ports
// from the parameters, in index order) and the UI, and the factory presets with their port values.
//
//   LV2TurtleWriter writer(bundle, plug);
//   writer.WriteFiles("build/lv2/Orvane.lv2", error);
class LV2TurtleWriter
{
public:
  // Neither is copied: both must outlive the writer.
  LV2TurtleWriter(const LV2Bundle& bundle, const IPlugAPIBase& plug);

  // The file names inside the bundle.
  static constexpr const char* kManifestFile = "manifest.ttl";
  static constexpr const char* kPresetsFile = "presets.ttl";
  // The feedback output's symbol and the buffer it asks of the host (bytes).
  static constexpr const char* kFeedbackSymbol = "feedback";
  static constexpr int kFeedbackBufferSize = 16384;
  std::string DescriptionFile() const;

  std::string Manifest() const;
  std::string Description() const;
  std::string Presets() const;
  // Writes the three files into an existing folder; false with a message when one fails.
  bool WriteFiles(const std::string& folder, std::string& error) const;

  // A parameter name as a port symbol: lower case, each run of other characters one "_"
  // ("fx level" -> "fx_level", "CPU killer" -> "cpu_killer").
  static std::string Symbol(const char* name);
  // The preset's URI: the plug-in's URI, ":preset:", the preset's index.
  static std::string PresetURI(const LV2PluginDefinition& plugin, int presetIdx);

private:
  std::string Ports(const LV2PluginDefinition& plugin) const;

  const LV2Bundle& mBundle;
  const IPlugAPIBase& mPlug;
};
} // namespace iplug
