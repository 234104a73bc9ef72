#pragma once

#include "IPlug/BypassCrossfade.h"
#include "IPlug/IPlugAPIBase.h"
#include "IPlug/IPlugProcessor.h"
#include "IPlug/LV2/LV2PortLayout.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <string>
#include <vector>

namespace iplug
{
// Which host interface drives the plug-in (IPlugAPIBase::GetAPI).
constexpr int kAPILV2 = 5;

// The base of a plug-in driven by an LV2 host: the framework's host-facing base and the
// processing frame in one. Control ports carry the parameters in their own units and the bypass
// (lv2:enabled); each run() applies the ports that changed, then runs the block through the
// processing frame with the same click-free bypass as every adapter. The event input carries the
// host's transport (time:Position): where it starts rolling after a stop the plug-in starts
// afresh (OnTransportStart), so a take or an export does not depend on how long the plug-in
// ran before it. The state interface carries the state chunk as one atom:Chunk property.
class IPlugLV2 : public IPlugAPIBase, public IPlugProcessor
{
public:
  // The sample rates the plug-in runs at (Hz); instantiation fails outside them.
  static constexpr double kMinSampleRate = 22050.0;
  static constexpr double kMaxSampleRate = 192000.0;
  // Block buffers when the host names no maximum block length; longer blocks are rendered in
  // pieces of this length.
  static constexpr int kDefaultMaxBlockLength = 4096;

  explicit IPlugLV2(const PluginSetupRecord& config);
  ~IPlugLV2() override;

  // Host -> plug-in (the descriptor's entries) ------------------------------------------------

  // [host] Once, after construction: reads the host's features (urid:map, log:log, the options'
  // maximum block length), checks the rate and prepares nChannels inputs and outputs. False,
  // with a message through the host's log (or stderr when it has none), when the plug-in cannot
  // run so.
  bool Instantiate(double sampleRate, int nChannels, const char* stateKeyURI, const LV2_Feature* const* features);
  // [audio] The host's buffer for a port (null disconnects it); unknown ports are ignored.
  void ConnectPort(uint32_t port, void* data);
  // [host] Before the first run after instantiation or deactivation: every voice dropped, the
  // bypass as the enabled port says, no fade running.
  void Activate();
  // [audio] One block of any length: the ports that changed act at its start, then bypass and
  // the processing frame; where the event input reports the transport starting to roll after a
  // stop, the block is cut and the plug-in starts afresh from that frame. Neither allocates,
  // locks nor waits.
  void Run(uint32_t nFrames);
  // [host] The state chunk as the property stateKeyURI of type atom:Chunk.
  LV2_State_Status SaveLV2State(LV2_State_Store_Function store, LV2_State_Handle handle);
  // [host] Loads a stored state chunk (by the state rules: a short chunk sets what it holds, a
  // missing or foreign property changes nothing).
  LV2_State_Status RestoreLV2State(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

  // Inspection ---------------------------------------------------------------------------------

  const LV2PortLayout& Ports() const { return mPorts; }
  bool IsBypassCrossfading() const { return mCrossfade.IsActive(); }
  int MaxBlockLength() const { return mMaxBlockLength; }

  // Plug-in -> host ---------------------------------------------------------------------------

  // [audio] LV2 effects here send no MIDI; the event is dropped (true).
  bool EmitMidiEvent(const IMidiEvent& msg) override;

private:
  void ReadFeatures(const LV2_Feature* const* features);
  void Log(const char* text) const;
  // [audio] Every control port whose value changed since the last block sets its parameter.
  void ApplyControlPorts();
  // [audio] True when the enabled port asks for bypass (a NaN keeps the last answer).
  bool BypassRequested();
  // [audio] Frames [from, to) of the block, in pieces of at most BlockSize() frames.
  void RenderSpan(uint32_t from, uint32_t to, bool bypassRequested);
  // [audio] At most BlockSize() frames from the given frame on.
  void RenderPiece(uint32_t offset, int nFrames, bool bypassRequested);
  // [audio] Whether an event is a time:Position with a speed; rolling is set when it is.
  bool ReadTransport(const LV2_Atom& body, bool& rolling) const;

  LV2PortLayout mPorts;
  LV2_URID_Map* mMap = nullptr;
  LV2_Log_Log* mLog = nullptr;
  LV2_URID mChunkType = 0;
  LV2_URID mStateKey = 0;
  // What a transport event is made of (0 without urid:map: the event input is then ignored).
  struct TransportURIDs
  {
    LV2_URID mSequence = 0, mFrameUnit = 0, mObject = 0, mBlank = 0, mPosition = 0, mSpeed = 0;
    LV2_URID mFloat = 0, mDouble = 0, mInt = 0, mLong = 0;
  } mTransportURIDs;
  int mMaxBlockLength = kDefaultMaxBlockLength;

  // The host's buffers, by port index (null until connected).
  std::vector<const float*> mControls; // parameters, then enabled
  std::vector<float*> mAudioIn;
  std::vector<float*> mAudioOut;
  const LV2_Atom_Sequence* mEventsIn = nullptr;
  // Per piece: the host's buffers from the piece's first frame on.
  std::vector<float*> mPieceIn;
  std::vector<float*> mPieceOut;
  // The port values last applied (NaN: none yet), so only a change reaches the parameter.
  std::vector<float> mAppliedControls;
  bool mBypassRequested = false;
  bool mRolling = false; // the transport as the host last reported it

  BypassCrossfade mCrossfade;
};
} // namespace iplug
