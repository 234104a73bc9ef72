// orvane-lv2-turtle FOLDER: writes the bundle's Turtle (manifest, description, presets) into
// FOLDER from the plug-in's own parameter and preset tables. Run by the build.
#include "IPlug/LV2/LV2TurtleWriter.h"
#include "dll/lv2/OrvaneLV2Bundle.h"
#include "effect/Orvane.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: orvane-lv2-turtle FOLDER\n");
    return 2;
  }
  const orvane::Orvane plug;
  std::string error;
  if (!iplug::LV2TurtleWriter(orvane::OrvaneLV2Bundle(), plug).WriteFiles(argv[1], error))
  {
    std::fprintf(stderr, "orvane-lv2-turtle: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
