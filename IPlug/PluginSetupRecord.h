#pragma once

#include <cstdint>

namespace iplug
{
// Packs a four-character code such as "Orvn" with the first character in the top byte.
constexpr int MakeFourCharCode(const char (&code)[5])
{
  return static_cast<int>((static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                          (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                          (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])));
}

// What kind of plug-in the processing frame serves.
enum EPlugType
{
  kPlugTypeEffect = 0,    // processes audio input
  kPlugTypeInstrument = 1 // takes no audio input
};

// The configuration a plug-in's constructor hands to the framework bases, which keep
// what they need. Texts are not copied by the record: they must outlive the
// constructors that read it (string literals in practice).
struct PluginSetupRecord
{
  int mNParams = 0;               // parameters created by the plug-in base
  int mNPresets = 0;              // fixed size of the factory preset list
  const char* mChannelIOStr = ""; // accepted layouts, e.g. "1-1 2-2"
  const char* mPluginName = "";
  const char* mProductName = "";
  const char* mMfrName = ""; // manufacturer
  int mVendorVersion = 0;    // 0xMMMMmmbb: major << 16 | minor << 8 | bug-fix
  int mUniqueID = 0;         // four-character code
  int mMfrID = 0;            // four-character code
  int mLatency = 0;          // samples
  bool mPlugDoesMidiIn = false;
  bool mPlugDoesMidiOut = false;
  bool mPlugDoesMPE = false;       // per-note expression
  bool mPlugDoesChunks = false;    // state kept as an opaque chunk
  int mPlugType = kPlugTypeEffect; // EPlugType
  bool mPlugHasUI = false;
  int mPlugWidth = 0; // editor size in pixels
  int mPlugHeight = 0;
  int mPlugWidthLimitA = 0;  // the smaller of the two limits is the minimum width,
  int mPlugWidthLimitB = 0;  // the larger the maximum
  int mPlugHeightLimitA = 0; // likewise for the height
  int mPlugHeightLimitB = 0;
  bool mPlugHostResize = false; // the host may resize the editor
  const char* mBundleID = "";
  const char* mAppGroupID = "";
};
} // namespace iplug
