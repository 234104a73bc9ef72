#pragma once

#include "aax/AAX.h"

// The host's window that holds the plug-in's editor.
class AAX_IViewContainer
{
public:
  virtual ~AAX_IViewContainer() = default;
  // [ui] The native parent view (a window handle on Windows); null when there is none.
  virtual void* GetPtr() = 0;
  // [ui] Asks the host to give the editor this size.
  virtual AAX_Result SetViewSize(const AAX_Point& size) = 0;
};
