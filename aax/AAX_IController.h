#pragma once

#include "aax/AAX.h"

class AAX_IAutomationDelegate;
class AAX_IEffectParameters;
class AAX_ITransport;

// The host's object for one plug-in instance, handed to the parameters and GUI objects when
// they are initialised.
class AAX_IController
{
public:
  virtual ~AAX_IController() = default;
  // [any] Each returns AAX_SUCCESS and fills its output.
  virtual AAX_Result GetSampleRate(double* sampleRate) const = 0;
  virtual AAX_Result GetInputStemFormat(int32_t* stemFormat) const = 0;
  virtual AAX_Result GetOutputStemFormat(int32_t* stemFormat) const = 0;
  // [host] The plug-in's latency changed.
  virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
  // [host] Copies size bytes into the context field (a data-in port) of this instance.
  virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) = 0;
  // [any] The host's helpers for this instance; null when the host offers none.
  virtual AAX_IAutomationDelegate* GetAutomationDelegate() = 0;
  virtual AAX_ITransport* GetTransport() = 0;
  // [ui] The instance's parameters object (the GUI object binds to it).
  virtual AAX_IEffectParameters* GetEffectParameters() = 0;
};
