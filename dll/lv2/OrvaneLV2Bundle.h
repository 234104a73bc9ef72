#pragma once

#include "IPlug/LV2/LV2Bundle.h"

namespace orvane
{
// The LV2 bundle Orvane.lv2: a mono and a stereo plug-in under one URI base. These URIs are what
// hosts store in their sessions: never change them.
constexpr const char* kLV2ProjectURI = "urn:quenmark-audio:orvane";
constexpr const char* kLV2MonoURI = "urn:quenmark-audio:orvane:mono";
constexpr const char* kLV2StereoURI = "urn:quenmark-audio:orvane:stereo";
// The editor, for both.
constexpr const char* kLV2UIURI = "urn:quenmark-audio:orvane:ui";

// Both plug-ins, their state key, the binaries' file names and the factory.
const iplug::LV2Bundle& OrvaneLV2Bundle();
} // namespace orvane
