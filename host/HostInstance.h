#pragma once

#include "HostDescription.h"
#include "aax/AAX_ACF.h"
#include "aax/AAX_IAutomationDelegate.h"
#include "aax/AAX_IController.h"
#include "aax/AAX_IMIDINode.h"
#include "aax/AAX_ITransport.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AAX_IEffectParameters;

namespace orvane::aaxhost
{
class AAXPluginLibrary;

// A stopped transport at 120 bpm in 4/4 at the timeline origin, unless a test sets otherwise.
class HostTransport : public AAX_ITransport
{
public:
  // [audio] AAX_ITransport hooks: the fields below.
  AAX_Result GetCurrentTempo(double* bpm) const override;
  AAX_Result IsTransportPlaying(bool* isPlaying) const override;
  AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const override;
  AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) const override;
  AAX_Result GetCurrentTickPosition(int64_t* ticks) const override;
  AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const override;

  double mTempo = 120.0;
  bool mPlaying = false;
  int32_t mNumerator = 4;
  int32_t mDenominator = 4;
  int64_t mSampleLocation = 0;
  int64_t mTicks = 0;
  bool mLooping = false;
  int64_t mLoopStart = 0;
  int64_t mLoopEnd = 0;
};

// A MIDI node: the block's packets and what the plug-in sent.
class HostMIDINode : public AAX_IMIDINode
{
public:
  explicit HostMIDINode(AAX_ITransport* transport = nullptr) : mTransport(transport) {}
  // [audio] AAX_IMIDINode hooks; sent packets are kept in mSent.
  AAX_CMidiStream* GetNodeBuffer() override { return &mStream; }
  AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) override;
  AAX_ITransport* GetTransport() override { return mTransport; }

  std::vector<AAX_CMidiPacket> mSent;

private:
  AAX_CMidiStream mStream;
  AAX_ITransport* mTransport;
};

// What the host heard from the plug-in's side of automation.
struct HostAutomationEvent
{
  std::string mKind; // "touch", "release", "value"
  std::string mID;
  double mValue = 0.0;
};

// One plug-in instance as a host runs it: the controller, automation and transport it hands
// over, the parameters object made by the library's factory, and the algorithm context of one
// component, filled as the description declared it.
class HostInstance : public AAX_IController, public AAX_IAutomationDelegate
{
public:
  // create: the factory of the parameters object; component: the description of the layout to
  // run, which must outlive the instance.
  HostInstance(AAX_CreateEffectParametersProc create, const HostComponent& component);
  HostInstance(const AAXPluginLibrary& library, const HostComponent& component);
  ~HostInstance() override;
  HostInstance(const HostInstance&) = delete;
  HostInstance& operator=(const HostInstance&) = delete;

  // Creates the parameters object, initialises it and fills the context's private data;
  // false with a message when the library fails.
  bool Create(double sampleRate, std::string& error);
  AAX_IEffectParameters* Parameters() const { return mParameters; }

  // [audio] One block through the component's processing procedure: GenerateCoefficients first,
  // then the render call. inputs and outputs: the component's channel counts, nFrames each.
  void Render(float* const* inputs, float* const* outputs, int nFrames);
  int InputChannels() const;
  int OutputChannels() const;
  // The meter taps as the plug-in left them; ResetMeters sets them to 0.
  float MeterTap(int index) const;
  void ResetMeters();
  uint64_t StateNumber() const { return mStateNumber; }
  HostTransport& Transport() { return mTransport; }

  // [any] AAX_IController: the run's format.
  AAX_Result GetSampleRate(double* sampleRate) const override;
  AAX_Result GetInputStemFormat(int32_t* stemFormat) const override;
  AAX_Result GetOutputStemFormat(int32_t* stemFormat) const override;
  // [host] AAX_IController: the plug-in's latency and data-in packets.
  AAX_Result SetSignalLatency(int32_t samples) override;
  AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override;
  // [any] AAX_IController: this instance as automation delegate, and its transport.
  AAX_IAutomationDelegate* GetAutomationDelegate() override { return this; }
  AAX_ITransport* GetTransport() override { return &mTransport; }
  // [ui] AAX_IController: the parameters object.
  AAX_IEffectParameters* GetEffectParameters() override { return mParameters; }

  // [any] AAX_IAutomationDelegate: each call is recorded as an event, under a lock (the plug-in
  // calls these from the editor's and the host's threads, never from its render call).
  AAX_Result TouchParameter(AAX_CParamID id) override;
  AAX_Result ReleaseParameter(AAX_CParamID id) override;
  AAX_Result PostCurrentValue(AAX_CParamID id, double normalizedValue) override;

  // A copy of the events so far; safe while the plug-in is still reporting.
  std::vector<HostAutomationEvent> AutomationEvents() const;
  int32_t Latency() const { return mLatency; }

private:
  void BuildContext();

  AAX_CreateEffectParametersProc mCreate = nullptr;
  const HostComponent& mComponent;
  AAX_IEffectParameters* mParameters = nullptr;
  double mSampleRate = 48000.0;
  int32_t mLatency = 0;
  HostTransport mTransport;
  HostMIDINode mTransportNode{&mTransport};
  std::vector<std::unique_ptr<HostMIDINode>> mMIDINodes;
  void RecordAutomation(const char* kind, AAX_CParamID id, double value);
  mutable std::mutex mAutomationLock;
  std::vector<HostAutomationEvent> mAutomation;

  // The context: one pointer per field index, and the storage the pointers lead to.
  std::vector<void*> mContext;
  std::vector<std::vector<uint64_t>> mFieldStorage; // private data and data-in ports, 8-byte aligned
  std::vector<float*> mInputPointers;
  std::vector<float*> mOutputPointers;
  int32_t mNumSamples = 0;
  AAX_CTimestamp mClock = 0;
  std::vector<float> mMeterTaps;
  std::vector<float*> mMeterPointers;
  uint64_t mStateNumber = 0;
  AAX_CFieldIndex mStateField = -1;
};
} // namespace orvane::aaxhost
