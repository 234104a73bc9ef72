/*
 * Builds the bundle once, on its first call: the mono and stereo definitions, and a factory that
 * returns a new Orvane for either plug-in.
 */
#include "dll/lv2/OrvaneLV2Bundle.h"

#include "effect/Orvane.h"

namespace orvane
{
namespace
{
iplug::IPlugLV2* CreateOrvane()
{
  return new Orvane();
}

constexpr iplug::LV2PluginDefinition kPlugins[] = {{kLV2MonoURI, 1}, {kLV2StereoURI, 2}};
} // namespace

const iplug::LV2Bundle& OrvaneLV2Bundle()
{
  static const iplug::LV2Bundle sBundle{
      kLV2ProjectURI, "urn:quenmark-audio:orvane:state", "Orvane.so", kPlugins, 2, CreateOrvane, kLV2UIURI,
      "OrvaneUI.so"};
  return sBundle;
}
} // namespace orvane
