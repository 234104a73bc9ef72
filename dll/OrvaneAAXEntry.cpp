// The plug-in library's side of the entry points: the description of Orvane and the factories
// of its parameters and GUI objects.
#include "IPlug/AAX/AAX_CEffectGUI_IPLUG.h"
#include "IPlug/AAX/IPlugAAX_Describe.h"
#include "aax/AAX_ACF.h"
#include "effect/Orvane.h"

AAX_IEffectParameters* AAX_PlugInCreateEffectParameters()
{
  try
  {
    return new orvane::Orvane();
  }
  catch (...)
  {
    return nullptr;
  }
}

AAX_IEffectGUI* AAX_PlugInCreateEffectGUI()
{
  try
  {
    return new iplug::AAX_CEffectGUI_IPLUG();
  }
  catch (...)
  {
    return nullptr;
  }
}

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
  return iplug::DescribeAAXPlugin(collection, orvane::MakeOrvaneConfig(),
                                  reinterpret_cast<void*>(&AAX_PlugInCreateEffectParameters),
                                  reinterpret_cast<void*>(&AAX_PlugInCreateEffectGUI));
}
