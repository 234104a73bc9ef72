#pragma once

#include "IPlug/BypassCrossfade.h"
#include "IPlug/IPlugAPIBase.h"
#include "IPlug/IPlugProcessor.h"
#include "IPlug/LV2/LV2FeedbackAtoms.h"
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

// [ui] The host as an LV2 UI reaches it (the UI's write function, touch and resize features):
// the UI's own plug-in object calls it for what its editor asks of the host.
class LV2UIHost
{
public:
  virtual ~LV2UIHost() = default;
  // A control port's new value, in the parameter's own units.
  virtual void WritePort(uint32_t port, float value) = 0;
  // A gesture on the port begins (grabbed) or ends.
  virtual void Touch(uint32_t port, bool grabbed) = 0;
  // The editor asks for a window of w x h pixels; false when the host refused or cannot.
  virtual bool Resize(int w, int h) = 0;
};

// The base of a plug-in driven by an LV2 host: the framework's host-facing base and the
// processing frame in one. Control ports carry the parameters in their own units and the bypass
// (lv2:enabled); each run() applies the ports that changed, then runs the block through the
// processing frame with the same click-free bypass as every adapter. The event input carries the
// host's transport (time:Position): where it starts rolling after a stop the plug-in starts
// afresh (OnTransportStart), so a take or an export does not depend on how long the plug-in
// ran before it. The state interface carries the state chunk as one atom:Chunk property. After
// each block, the records the feedback senders queued (IPlugAPIBase::AddFeedbackSender) go out
// on the feedback output as atom events, for the UI.
//
// The UI has an object of the same class of its own, which runs no audio: its editor's
// gestures, values and resizes reach the host through the LV2UIHost it is given.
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
  // projectURI names the feedback objects (LV2FeedbackAtoms.h).
  bool Instantiate(double sampleRate, int nChannels, const char* stateKeyURI, const char* projectURI,
                   const LV2_Feature* const* features);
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

  // UI side --------------------------------------------------------------------------------------

  // [ui] The host of the UI this object serves (not owned; null for none).
  void SetUIHost(LV2UIHost* host) { mUIHost = host; }
  // [ui] Each reaches the UI's host when there is one: a gesture as a touch of the parameter's
  // port, a value as the port's value in the parameter's units (IParam::FromUnit, the inverse
  // of what run() applies), a size as the host's resize.
  void HostBeginGesture(int paramIdx) override;
  void HostEndGesture(int paramIdx) override;
  // [any]
  void HostSetParamNormalized(int paramIdx, double normalizedValue) override;
  // [ui]
  bool ResizeEditorWindow(int width, int height) override;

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
  // [audio] The feedback senders' waiting records onto the feedback output; what does not fit
  // is dropped.
  void WriteFeedback();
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
  LV2_Atom_Sequence* mFeedbackOut = nullptr;
  LV2FeedbackURIDs mFeedbackURIDs;
  LV2FeedbackWriter mFeedbackWriter;
  std::vector<uint8_t> mFeedbackRecord; // room for the largest record, made at instantiation
  // Per piece: the host's buffers from the piece's first frame on.
  std::vector<float*> mPieceIn;
  std::vector<float*> mPieceOut;
  // The port values last applied (NaN: none yet), so only a change reaches the parameter.
  std::vector<float> mAppliedControls;
  bool mBypassRequested = false;
  bool mRolling = false; // the transport as the host last reported it

  BypassCrossfade mCrossfade;
  LV2UIHost* mUIHost = nullptr;
};
} // namespace iplug
