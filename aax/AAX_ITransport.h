#pragma once

#include "aax/AAX.h"

// The host's timeline, read on the audio thread during a render call. Tick positions count
// 960000 ticks per quarter note.
class AAX_ITransport
{
public:
  virtual ~AAX_ITransport() = default;
  // [audio] Each returns AAX_SUCCESS and fills its outputs, or an error and leaves them.
  virtual AAX_Result GetCurrentTempo(double* bpm) const = 0;
  virtual AAX_Result IsTransportPlaying(bool* isPlaying) const = 0;
  virtual AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const = 0;
  virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) const = 0;
  virtual AAX_Result GetCurrentTickPosition(int64_t* ticks) const = 0;
  virtual AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const = 0;
};
