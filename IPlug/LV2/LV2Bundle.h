#pragma once

namespace iplug
{
class IPlugLV2;

// One plug-in of a bundle: its URI and channel count (inputs = outputs).
struct LV2PluginDefinition
{
  const char* mURI;
  int mChannels;
};

// What a bundle declares, read by the descriptors (lv2_descriptor, lv2ui_descriptor) and by the
// Turtle writer, so all say the same: the plug-ins, the project they belong to, the URI under
// which the state chunk is stored, the binary's file name, how to make the plug-in object, and
// the editor's X11 UI (its URI and binary; null for none), one UI for every plug-in.
struct LV2Bundle
{
  const char* mProjectURI;
  const char* mStateKeyURI;
  const char* mBinary;
  const LV2PluginDefinition* mPlugins;
  int mNPlugins;
  // [host] A new plug-in object; may throw.
  IPlugLV2* (*mCreate)();
  const char* mUIURI = nullptr;
  const char* mUIBinary = nullptr;

  bool HasUI() const { return mUIURI && mUIBinary; }
};
} // namespace iplug
