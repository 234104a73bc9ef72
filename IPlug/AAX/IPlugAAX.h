#pragma once

#include "IPlug/AAX/IPlugAAX_Parameters.h"
#include "IPlug/BypassCrossfade.h"
#include "IPlug/IPlugAAXView_Interface.h"
#include "IPlug/IPlugAPIBase.h"
#include "IPlug/IPlugProcessor.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

template <typename T> class AAX_CParameter;
class AAX_ITransport;

namespace iplug
{
// The base of a plug-in driven by an AAX host: the framework's host-facing base, the processing
// frame and the host's parameters object in one. It turns every IParam into an AAX parameter,
// applies host automation, hands state chunks to and from the plug-in, and runs each host render
// call through the processing frame with meters and a click-free bypass.
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters
{
public:
  static constexpr int kMidiOutQueueStep = 512;

  explicit IPlugAAX(const PluginSetupRecord& config);
  ~IPlugAAX() override;

  // Host -> plug-in ---------------------------------------------------------------------------

  // [host] Stops the editor timer, then drops the AAX parameters and the host's objects.
  AAX_Result Uninitialize() override;
  // [host] Offline and track-name notifications, then the SDK's handling.
  AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;
  // [host] The AAX parameter takes the value; for "1" ... "N" the IParam too, with a "Host" change.
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue) override;
  // [host] The SDK's packets, then the next state number (8 bytes) to field 25.
  AAX_Result GenerateCoefficients() override;
  AAX_Result TimerWakeup() override;
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk, uint32_t recordBytes) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk, uint32_t recordBytes) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, uint32_t recordBytes,
                                AAX_CBoolean* isEqual) const override;
  // [audio] One host block: bypass and its crossfade, the processing frame, meters, MIDI out.
  void RenderAudio(AAX_SIPlugRenderInfo* ioRenderInfo, const AAX_SIPlugParamValue* inSynchronizedParamValues,
                   int32_t inNumSynchronizedParamValues) override;

  // Plug-in -> host -------------------------------------------------------------------------

  // [ui] TouchParameter / ReleaseParameter of the parameter's identifier.
  void HostBeginGesture(int paramIdx) override;
  void HostEndGesture(int paramIdx) override;
  // [any] SetParameterNormalizedValue of the parameter's identifier.
  void HostSetParamNormalized(int paramIdx, double normalizedValue) override;
  // [ui] Asks the host's view container for the new size when it changed; true.
  bool ResizeEditorWindow(int width, int height) override;
  // [audio] Tells the host's controller, then stores the latency.
  void ChangeLatency(int samples) override;
  // [audio] Into the MIDI output queue, ordered by offset; always true.
  bool EmitMidiEvent(const IMidiEvent& msg) override;
  // [ui] The host's track name, cut to outSize - 1 bytes; empty when none is known.
  void CopyTrackName(char* out, int outSize) override;

  // Editor (the GUI object) ------------------------------------------------------------------

  // [ui] The open editor's AAX side (its graphics context, which takes the host's highlights):
  // null while no editor is open.
  IPlugAAXView_Interface* GetAAXViewInterface();
  // [ui] The GUI object opened / closes the editor.
  void OnAAXEditorOpened(AAX_IViewContainer* container);
  void OnAAXEditorClosing();

  // Inspection ---------------------------------------------------------------------------------

  // The identifier text of an IParam ("1" for index 0); "" out of range.
  const char* ParamID(int paramIdx) const;
  bool IsBypassCrossfading() const { return mCrossfade.IsActive(); }
  int BypassCrossfadeLength() const { return mCrossfade.Length(); }
  double LastInputPeak() const { return mInputPeak; }
  double LastOutputPeak() const { return mOutputPeak; }
  int MidiOutQueueCount() const { return mMidiOutCount; }
  const IMidiEvent* MidiOutQueue() const { return mMidiOut.data(); }

protected:
  // [host] Creates the AAX parameters, names the host when no one did, takes the sample rate
  // and resets the processing; the editor timer will run while the editor is open, made on the
  // thread that opens it.
  AAX_Result EffectInit() override;

private:
  void CreateParameters();
  void FillTransportState();
  void DeliverEditorMidi();
  void SendMidiOut(AAX_SIPlugRenderInfo& info);
  double HostPeak(float* const* buffers, int nChannels, int nFrames, ERoute dir) const;

  AAX_CParameter<bool>* mBypassParameter = nullptr; // owned by the parameter manager
  std::vector<std::string> mParamIDs;
  AAX_ITransport* mTransport = nullptr;
  double mInputPeak = 0.0;
  double mOutputPeak = 0.0;
  uint64_t mStateCounter = 0;

  // MIDI output queue: entries [mMidiOutRead, mMidiOutCount) wait, sorted by offset.
  std::vector<IMidiEvent> mMidiOut;
  int mMidiOutRead = 0;
  int mMidiOutCount = 0;

  mutable std::mutex mTrackNameLock; // host thread writes, UI thread reads
  std::string mTrackName;

  BypassCrossfade mCrossfade;

  // The view interface of an open editor that is no graphics context.
  std::unique_ptr<IPlugAAXView_Interface> mViewInterface;
};
} // namespace iplug
