#pragma once

#include <cstdint>

class AAX_IViewContainer;

namespace iplug
{
// What the AAX adapter keeps for an open editor: the host's view container, and the place where
// the host's control highlighting arrives.
class IPlugAAXView_Interface
{
public:
  virtual ~IPlugAAXView_Interface() = default;
  // [ui] The host marks the controls of a parameter; default does nothing.
  virtual void SetControlHighlight(int /*paramIdx*/, bool /*isHighlighted*/, int32_t /*color*/) {}

  void SetViewContainer(AAX_IViewContainer* container) { mViewContainer = container; }
  AAX_IViewContainer* GetViewContainer() const { return mViewContainer; }

private:
  AAX_IViewContainer* mViewContainer = nullptr;
};
} // namespace iplug
