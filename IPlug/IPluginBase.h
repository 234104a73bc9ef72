#pragma once

#include "IPlug/IGEditorDelegate.h"

#include <string>
#include <vector>

namespace iplug
{
// One factory preset: made once (name and one value per parameter), never cleared.
struct IPreset
{
  static constexpr int kMaxNameLength = 256; // terminator included

  bool mInitialized = false;
  char mName[kMaxNameLength] = "empty";
  IByteChunk mChunk;
};

// The plug-in's parameters, identity, factory presets and saved state. The state chunk is one
// 64-bit float per parameter in index order (in the parameter's own units), nothing else, so
// parameters appended later keep old chunks loadable.
class IPluginBase : public IGEditorDelegate
{
public:
  // nPresets factory presets, all "empty" until made.
  IPluginBase(int nParams, int nPresets);
  ~IPluginBase() override;

  // State ---------------------------------------------------------------------------------

  // [host] On the host's chunk call. Default: SerializeParams(chunk).
  virtual bool SaveState(IByteChunk& chunk) const { return SerializeParams(chunk); }
  // [host] On the host's chunk call. Default: UnserializeParams(chunk, startPos).
  virtual int LoadState(const IByteChunk& chunk, int startPos) { return UnserializeParams(chunk, startPos); }

  // Appends every parameter's value; true when the chunk grew by 8 bytes per parameter.
  bool SerializeParams(IByteChunk& chunk) const;
  // Reads one value per parameter from startPos and assigns it (clamped and stepped by the
  // parameter). A value that is not a finite number leaves its parameter as it was. Reading
  // stops at the first value that does not fit: earlier parameters keep their new values, later
  // ones their old. Always ends with OnAllParamsChanged(kPresetRecall). Returns the position after
  // the last value, or -1 when the chunk was too short.
  int UnserializeParams(const IByteChunk& chunk, int startPos);

  // Presets -------------------------------------------------------------------------------

  // Makes up to count presets from the current values, each in the next unused slot, named
  // name (or "Empty" for null). Names are cut to 255 bytes.
  void AddPresetsFromCurrentValues(const char* name, int count);

  // Makes a preset in the next unused slot from one value per parameter, in parameter order:
  // values of bool, int and enum parameters are taken as integers (truncated), the others as
  // doubles, and stored without clamping. Missing values take the parameter's default; surplus
  // values are ignored. Does nothing when every slot is used.
  template <typename... Values> void AddFactoryPreset(const char* name, Values... values)
  {
    const double list[] = {static_cast<double>(values)..., 0.0};
    AddFactoryPresetFromList(name, list, static_cast<int>(sizeof...(values)));
  }

  int NPresets() const { return static_cast<int>(mPresets.size()); }
  // Null for an index out of range.
  const IPreset* GetPreset(int idx) const;
  // "" for an index out of range.
  const char* GetPresetName(int idx) const;

  // Identity ------------------------------------------------------------------------------

  const char* GetPluginName() const { return mPluginName.c_str(); }
  const char* GetProductName() const { return mProductName.c_str(); }
  const char* GetMfrName() const { return mMfrName.c_str(); }
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  int GetPluginVersion() const { return mVersion; }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  const char* GetAppGroupID() const { return mAppGroupID.c_str(); }
  bool DoesStateChunks() const { return mStateChunks; }

  // Host code (-1 until identified, 0 unknown), version (major << 16 | minor << 8 | fix) and name.
  int GetHost() const { return mHost; }
  int GetHostVersion() const { return mHostVersion; }
  const char* GetHostName() const { return mHostName.c_str(); }

protected:
  void AddFactoryPresetFromList(const char* name, const double* values, int count);

  std::string mPluginName;
  std::string mProductName;
  std::string mMfrName;
  int mUniqueID = 0;
  int mMfrID = 0;
  int mVersion = 0;
  int mHost = -1;
  int mHostVersion = 0;
  std::string mHostName;
  std::string mBundleID;
  std::string mAppGroupID;
  bool mStateChunks = false;

private:
  // The first unused preset, or null.
  IPreset* NextUnusedPreset();

  std::vector<IPreset> mPresets;
};
} // namespace iplug
