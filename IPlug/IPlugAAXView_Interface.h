#pragma once

class AAX_IViewContainer;

namespace iplug
{
// The base of an editor as the host adapter sees it: the host's view container (null when the
// host gave none) and the place where the host's parameter highlighting arrives. The graphics
// context derives from it, so highlights reach the controls; an editor that is no graphics
// context gets a bare one from the adapter, which only keeps the container.
class IPlugAAXView_Interface
{
public:
  virtual ~IPlugAAXView_Interface() = default;
  // [ui] The host marks (or unmarks) the controls of a parameter with a colour index
  // (0 red, 1 blue, 2 green, 3 yellow). Default does nothing.
  virtual void SetParameterHighlight(int /*paramIdx*/, bool /*isHighlighted*/, int /*colorIdx*/) {}

  void SetViewContainer(AAX_IViewContainer* container) { mViewContainer = container; }
  AAX_IViewContainer* GetViewContainer() const { return mViewContainer; }

private:
  AAX_IViewContainer* mViewContainer = nullptr;
};
} // namespace iplug
