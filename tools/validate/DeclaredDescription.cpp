/*
 * Builds, once, the description facts Orvane must declare and the fact prefixes it must not
 * declare. They use the exact text DescriptionFacts produces, so facts compare as plain strings.
 */
#include "DeclaredDescription.h"

namespace orvane::validate
{
const DeclaredDescription& OrvaneDeclaredDescription()
{
  // A function-local static, built on the first call and shared by all later ones.
  static const DeclaredDescription kDeclared = []
  {
    DeclaredDescription d;
    d.required = {"package name Orvane",
                  "manufacturer Quenmark Audio",
                  "package version 0x00040100",
                  "effect name Orvane",
                  "category 32",
                  "parameters factory yes",
                  "GUI factory yes",
                  "meter mtrI Input",
                  "meter mtrO Output"};
    // Mono in/out and stereo in/out, each with its identifiers and stem formats.
    const struct
    {
      const char* stem;
      const char* native;
      const char* audioSuite;
    } kLayouts[] = {{"1", "OVN1", "OVA1"}, {"65538", "OVN2", "OVA2"}};
    for (int c = 0; c < 2; ++c)
    {
      const std::string p = "component " + std::to_string(c) + " ";
      for (const char* field :
           {"field 0 audio-in", "field 1 audio-out", "field 2 buffer-length", "field 3 clock",
            "field 7 midi-node Transport", "field 23 private-data", "field 24 meters", "field 25 data-in-port",
            "property 56 = 0", "property 60 = 1", "property 300 = 1", "property 306 = 1", "property 11 = Qmrk",
            "property 12 = Orvn", "process procedure yes"})
        d.required.push_back(p + field);
      d.required.push_back(p + "property 51 = " + kLayouts[c].stem);
      d.required.push_back(p + "property 52 = " + kLayouts[c].stem);
      d.required.push_back(p + "property 13 = " + kLayouts[c].native);
      d.required.push_back(p + "property 14 = " + kLayouts[c].audioSuite);
      // No side chain, no global MIDI, save/restore left to the host, no hybrid stems.
      for (const char* absent :
           {"property 116 ", "property 151 ", "property 304 ", "property 90 ", "property 91 ", "field 26 "})
        d.forbiddenPrefixes.push_back(p + absent);
    }
    // Any third component is forbidden.
    d.forbiddenPrefixes.push_back("component 2 ");
    return d;
  }();
  return kDeclared;
}
} // namespace orvane::validate
