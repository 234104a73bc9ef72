/*
 * Generates the Turtle text of an LV2 bundle and writes it to disk: a manifest, one description
 * file and a presets file. The content comes from the bundle's declarations and from a plug-in
 * object's parameters and presets. Port indices come from LV2PortLayout, the same layout IPlugLV2
 * uses at run time, so the ports described match the ports connected. Parameter symbols come from
 * Symbol in both the port list and the presets, which is how a preset's values find their ports.
 * Every string is assembled in memory first, and WriteFiles then writes the three texts.
 */
#include "IPlug/LV2/LV2TurtleWriter.h"

#include "IPlug/IPlugAPIBase.h"
#include "IPlug/LV2/LV2PortLayout.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <fstream>

namespace iplug
{
namespace
{
// These prefixes head all three files; the group below is added only to the description.
constexpr const char* kPrefixes = "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                                  "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                                  "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                                  "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                  "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                  "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n";
constexpr const char* kDescriptionPrefixes = "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                                             "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
                                             "@prefix log: <http://lv2plug.in/ns/ext/log#> .\n"
                                             "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
                                             "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                                             "@prefix rsz: <http://lv2plug.in/ns/ext/resize-port#> .\n"
                                             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                                             "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
                                             "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                                             "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n";

// The shortest decimal text that reads back as the same double.
std::string Number(double v)
{
  // std::to_chars with no precision gives the shortest text that round-trips (1.0 becomes "1", 0.1
  // becomes "0.1"), and 64 bytes is room for any double.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

// Only the double quote and the backslash are escaped: a"b becomes "a\"b".
std::string Quoted(const char* text)
{
  std::string out = "\"";
  for (const char* c = text; *c; ++c)
  {
    if (*c == '"' || *c == '\\')
      out += '\\';
    out += *c;
  }
  return out + "\"";
}

// The URI is wrapped as it stands, with no escaping.
std::string Uri(const char* uri)
{
  return std::string("<") + uri + ">";
}

// The label must match exactly and case-sensitively; any other label gets no units:unit.
const char* UnitFor(const char* label)
{
  if (!std::strcmp(label, "dB"))
    return "units:db";
  if (!std::strcmp(label, "Hz"))
    return "units:hz";
  if (!std::strcmp(label, "ms"))
    return "units:ms";
  if (!std::strcmp(label, "%"))
    return "units:pc";
  return nullptr;
}

// Audio port symbol ("in", "in_l", "in_3") and name ("In", "In L", "In 3") of channel ch of n.
std::string AudioSuffix(int ch, int n, char separator, bool upper)
{
  // With one channel there is no suffix. For example, channel 1 of 2 gives "in_r" and "In R", and
  // channel 2 of 3 gives "in_3" and "In 3".
  if (n == 1)
    return "";
  if (n == 2)
    return std::string(1, separator) + (ch == 0 ? (upper ? "L" : "l") : (upper ? "R" : "r"));
  return std::string(1, separator) + std::to_string(ch + 1);
}

std::string AudioSymbol(const char* stem, int ch, int n)
{
  return stem + AudioSuffix(ch, n, '_', false);
}

std::string AudioName(const char* stem, int ch, int n)
{
  return stem + AudioSuffix(ch, n, ' ', true);
}
} // namespace

LV2TurtleWriter::LV2TurtleWriter(const LV2Bundle& bundle, const IPlugAPIBase& plug) : mBundle(bundle), mPlug(plug) {}

std::string LV2TurtleWriter::DescriptionFile() const
{
  // The manifest's rdfs:seeAlso and WriteFiles both use this name, so they refer to the same file.
  return std::string(mPlug.GetPluginName()) + ".ttl";
}

// Letters and digits are kept in lower case, and each run of other characters becomes one
// underscore between words. Leading and trailing runs are dropped, and an empty or digit-first
// result gets a leading underscore. For example, "Gain (dB)" becomes "gain_db", "2nd Band" becomes
// "_2nd_band", and "" becomes "_".
std::string LV2TurtleWriter::Symbol(const char* name)
{
  std::string out;
  bool gap = false;
  for (const char* c = name; c && *c; ++c)
  {
    const unsigned char u = static_cast<unsigned char>(*c);
    if (std::isalnum(u))
    {
      if (gap && !out.empty())
        out += '_';
      out += static_cast<char>(std::tolower(u));
      gap = false;
    }
    else
    {
      gap = true;
    }
  }
  if (out.empty() || std::isdigit(static_cast<unsigned char>(out[0])))
    out.insert(0, "_");
  return out;
}

std::string LV2TurtleWriter::PresetURI(const LV2PluginDefinition& plugin, int presetIdx)
{
  // The plug-in URI is part of the preset URI, so every plug-in of the bundle gets its own preset
  // subjects; for example, "urn:p" gives "urn:p:preset:0".
  return std::string(plugin.mURI) + ":preset:" + std::to_string(presetIdx);
}

std::string LV2TurtleWriter::Manifest() const
{
  std::string out = kPrefixes;
  for (int p = 0; p < mBundle.mNPlugins; ++p)
  {
    const LV2PluginDefinition& plugin = mBundle.mPlugins[p];
    out += "\n" + Uri(plugin.mURI) + "\n  a lv2:Plugin ;\n  lv2:binary <" + mBundle.mBinary + "> ;\n  rdfs:seeAlso <" +
           DescriptionFile() + "> .\n";
    // The manifest lists only each preset's subject and file; the values are written by Presets.
    for (int i = 0; i < mPlug.NPresets(); ++i)
      out += "\n<" + PresetURI(plugin, i) + ">\n  a pset:Preset ;\n  lv2:appliesTo " + Uri(plugin.mURI) +
             " ;\n  rdfs:seeAlso <" + kPresetsFile + "> .\n";
  }
  // One UI entry serves every plug-in of the bundle.
  if (mBundle.HasUI())
    out += "\n" + Uri(mBundle.mUIURI) + "\n  a ui:X11UI ;\n  ui:binary <" + mBundle.mUIBinary +
           "> ;\n  rdfs:seeAlso <" + DescriptionFile() + "> .\n";
  return out;
}

std::string LV2TurtleWriter::Ports(const LV2PluginDefinition& plugin) const
{
  // The same layout IPlugLV2 builds at run time from the parameter and channel counts.
  const LV2PortLayout ports{mPlug.NParams(), plugin.mChannels};
  std::string out;
  // The first port (index 0, a parameter or the enabled port when there are none) opens the
  // lv2:port list, and later ones continue it with commas. Each call leaves the port's bracket
  // open, so the caller appends properties and then closes it with "\n  ]".
  auto open = [&](int index, const char* kind, const std::string& symbol, const std::string& name)
  {
    out += index == 0 ? "  lv2:port [\n" : " , [\n";
    out += std::string("    a ") + kind + " ;\n    lv2:index " + std::to_string(index) + " ;\n    lv2:symbol " +
           Quoted(symbol.c_str()) + " ;\n    lv2:name " + Quoted(name.c_str());
  };
  for (int i = 0; i < mPlug.NParams(); ++i)
  {
    const IParam& param = *mPlug.GetParam(i);
    open(i, "lv2:InputPort , lv2:ControlPort", Symbol(param.Name()), param.Name());
    // Default, minimum and maximum are in the parameter's own units, the units the control ports
    // carry.
    out += " ;\n    lv2:default " + Number(param.Default()) + " ;\n    lv2:minimum " + Number(param.Min()) +
           " ;\n    lv2:maximum " + Number(param.Max());
    switch (param.Type())
    {
    case IParam::kTypeBool:
      out += " ;\n    lv2:portProperty lv2:toggled";
      break;
    case IParam::kTypeInt:
      out += " ;\n    lv2:portProperty lv2:integer";
      break;
    case IParam::kTypeEnum:
      out += " ;\n    lv2:portProperty lv2:integer , lv2:enumeration";
      // Each display text becomes a scale point carrying the value DisplayTextAt reports for it.
      for (int t = 0; t < param.DisplayTextCount(); ++t)
      {
        double value = 0.0;
        const char* text = param.DisplayTextAt(t, &value);
        out += std::string(t == 0 ? " ;\n    lv2:scalePoint " : " , ") + "[ rdfs:label " + Quoted(text) +
               " ; rdf:value " + Number(value) + " ]";
      }
      break;
    // Only a range above zero is marked logarithmic, since a logarithmic scale has no place for
    // zero or below.
    default:
      // A curve other than linear is nearest to a logarithmic control.
      if (param.GetShape().DisplayTypeCode() != 0 && param.Min() > 0.0)
        out += " ;\n    lv2:portProperty pprops:logarithmic";
      break;
    }
    if (const char* unit = UnitFor(param.Label()))
      out += std::string(" ;\n    units:unit ") + unit;
    out += "\n  ]";
  }
  // The enabled port sits right after the parameters. Its default of 1 means the plug-in runs
  // unbypassed until the host says otherwise.
  open(ports.Enabled(), "lv2:InputPort , lv2:ControlPort", "enabled", "Enabled");
  out += " ;\n    lv2:designation lv2:enabled ;\n    lv2:portProperty lv2:toggled ;\n"
         "    lv2:default 1 ;\n    lv2:minimum 0 ;\n    lv2:maximum 1\n  ]";
  // All inputs come first and then all outputs, in the order LV2PortLayout numbers them.
  for (const bool input : {true, false})
    for (int ch = 0; ch < plugin.mChannels; ++ch)
    {
      open(input ? ports.AudioIn(ch) : ports.AudioOut(ch),
           input ? "lv2:InputPort , lv2:AudioPort" : "lv2:OutputPort , lv2:AudioPort",
           AudioSymbol(input ? "in" : "out", ch, plugin.mChannels),
           AudioName(input ? "In" : "Out", ch, plugin.mChannels));
      out += "\n  ]";
    }
  // The host's transport, so the plug-in can start afresh when playback starts; hosts that send
  // no events may leave it unconnected.
  open(ports.EventsIn(), "lv2:InputPort , atom:AtomPort", "control", "Control");
  out += " ;\n    atom:bufferType atom:Sequence ;\n    atom:supports time:Position ;\n"
         "    lv2:designation lv2:control ;\n    lv2:portProperty lv2:connectionOptional\n  ]";
  // The editor's feedback, for the UI: room for many blocks' records at once.
  open(ports.FeedbackOut(), "lv2:OutputPort , atom:AtomPort", kFeedbackSymbol, "Editor feedback");
  // The feedback output asks the host for at least kFeedbackBufferSize bytes, and is optional like
  // the event input.
  out += " ;\n    atom:bufferType atom:Sequence ;\n    rsz:minimumSize " + std::to_string(kFeedbackBufferSize) +
         " ;\n    lv2:portProperty lv2:connectionOptional\n  ]";
  // The final " ." closes the plug-in's statement, which Description leaves open.
  return out + " .\n";
}

std::string LV2TurtleWriter::Description() const
{
  // The project comes first, then one lv2:Plugin per definition, then the UI when the bundle has
  // one.
  std::string out = std::string(kPrefixes) + kDescriptionPrefixes;
  const std::string maker = "[\n    a foaf:Organization ;\n    foaf:name " + Quoted(mPlug.GetMfrName()) + "\n  ]";
  out += "\n" + Uri(mBundle.mProjectURI) + "\n  a doap:Project ;\n  doap:name " + Quoted(mPlug.GetProductName()) +
         " ;\n  doap:maintainer " + maker + " .\n";
  for (int p = 0; p < mBundle.mNPlugins; ++p)
  {
    const LV2PluginDefinition& plugin = mBundle.mPlugins[p];
    // The comment text states the channel count, for example "2 in, 2 out". The ui:ui line appears
    // only with a UI, and Ports closes the statement.
    out += "\n" + Uri(plugin.mURI) + "\n  a lv2:Plugin , lv2:FilterPlugin ;\n  lv2:project " +
           Uri(mBundle.mProjectURI) + " ;\n  doap:name " + Quoted(mPlug.GetPluginName()) + " ;\n  rdfs:comment " +
           Quoted((std::to_string(plugin.mChannels) + " in, " + std::to_string(plugin.mChannels) + " out").c_str()) +
           " ;\n  lv2:optionalFeature lv2:hardRTCapable , urid:map , log:log , opts:options ;\n"
           "  opts:supportedOption bufsz:maxBlockLength ;\n  lv2:extensionData state:interface ;\n" +
           (mBundle.HasUI() ? "  ui:ui " + Uri(mBundle.mUIURI) + " ;\n" : std::string()) + Ports(plugin);
  }
  if (mBundle.HasUI())
  {
    // The editor: embedded in the host's window (ui:parent), ticked by the host (required: it
    // draws and handles input only then), sized both ways, gestures through ui:touch where offered.
    out += "\n" + Uri(mBundle.mUIURI) +
           "\n  a ui:X11UI ;\n  lv2:requiredFeature urid:map , ui:idleInterface ;\n"
           "  lv2:optionalFeature ui:parent , ui:resize , ui:touch ;\n"
           "  lv2:extensionData ui:idleInterface , ui:resize";
    // One port notification per plug-in, since the single UI must hear each plug-in's feedback
    // port.
    for (int p = 0; p < mBundle.mNPlugins; ++p)
      out += std::string(p == 0 ? " ;\n  ui:portNotification " : " , ") + "[\n    ui:plugin " +
             Uri(mBundle.mPlugins[p].mURI) + " ;\n    lv2:symbol " + Quoted(kFeedbackSymbol) +
             " ;\n    ui:protocol atom:eventTransfer\n  ]";
    out += " .\n";
  }
  return out;
}

std::string LV2TurtleWriter::Presets() const
{
  // Every preset is written once per plug-in, under that plug-in's preset URI, with a value for
  // each parameter.
  std::string out = kPrefixes;
  for (int p = 0; p < mBundle.mNPlugins; ++p)
  {
    const LV2PluginDefinition& plugin = mBundle.mPlugins[p];
    for (int i = 0; i < mPlug.NPresets(); ++i)
    {
      const IPreset* preset = mPlug.GetPreset(i);
      out += "\n<" + PresetURI(plugin, i) + ">\n  a pset:Preset ;\n  lv2:appliesTo " + Uri(plugin.mURI) +
             " ;\n  rdfs:label " + Quoted(preset->mName) + " ;\n  lv2:port ";
      for (int k = 0; k < mPlug.NParams(); ++k)
      {
        // The value the parameter takes when the preset loads (stored values may lie outside
        // the range: loading clamps them).
        double stored = 0.0;
        const IParam& param = *mPlug.GetParam(k);
        // Parameter k is read as a double at byte offset 8*k of the preset's chunk. A negative
        // result from Get gives the default; for example, with a 16-byte chunk, parameter 2 at
        // offset 16 takes its default.
        const double value = preset->mChunk.Get(&stored, 8 * k) < 0 ? param.Default() : param.ClampToRange(stored);
        // Symbol gives the same text as the port's lv2:symbol, which is how the value finds its
        // port.
        out += std::string(k == 0 ? "" : " , ") + "[\n    lv2:symbol " + Quoted(Symbol(param.Name()).c_str()) +
               " ;\n    pset:value " + Number(value) + "\n  ]";
      }
      out += " .\n";
    }
  }
  return out;
}

bool LV2TurtleWriter::WriteFiles(const std::string& folder, std::string& error) const
{
  // All three texts are built before any file is opened; the description file takes the plug-in's
  // name.
  const std::pair<std::string, std::string> files[] = {
      {kManifestFile, Manifest()}, {DescriptionFile(), Description()}, {kPresetsFile, Presets()}};
  for (const auto& [name, text] : files)
  {
    const std::string path = folder + "/" + name;
    // An existing file is truncated and replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Checked after close, so a failed open, write or close all report. Writing stops at the first
    // failure, and files already written stay.
    if (!out)
    {
      error = "cannot write " + path;
      return false;
    }
  }
  return true;
}
} // namespace iplug
