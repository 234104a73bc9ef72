#include "AAXTestPlugin.h"
#include "IPlug/AAX/AAX_CEffectGUI_IPLUG.h"
#include "aax/AAX_IViewContainer.h"

#include <gtest/gtest.h>

using iplug::test::AAXTestHost;

namespace
{
// A host view; parent null stands for a host that has no native view to offer.
class TestViewContainer : public AAX_IViewContainer
{
public:
  explicit TestViewContainer(void* parent) : mParent(parent) {}
  void* GetPtr() override { return mParent; }
  AAX_Result SetViewSize(const AAX_Point&) override { return AAX_SUCCESS; }
  void* mParent;
};
} // namespace

TEST(AAXCEffectGUI, BindsToTheInstanceAndReportsTheEditorSize)
{
  AAXTestHost host;
  iplug::AAX_CEffectGUI_IPLUG gui;
  ASSERT_EQ(gui.Initialize(host.instance.get()), AAX_SUCCESS);
  EXPECT_EQ(gui.Plug(), &host.Plug());
  AAX_Point size;
  EXPECT_EQ(gui.GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, 200.f);
  EXPECT_EQ(size.horz, 300.f);
  EXPECT_EQ(gui.GetViewSize(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(gui.Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST(AAXCEffectGUI, HighlightNeedsAnOpenEditor)
{
  AAXTestHost host;
  iplug::AAX_CEffectGUI_IPLUG gui;
  gui.Initialize(host.instance.get());
  EXPECT_EQ(gui.SetControlHighlightInfo("1", 1, 0), AAX_ERROR_INVALID_PARAMETER_ID);

  // A host without a native view opens no editor.
  TestViewContainer noParent(nullptr);
  gui.SetViewContainer(&noParent);
  EXPECT_EQ(host.Plug().GetAAXViewInterface(), nullptr);
  gui.SetViewContainer(nullptr);

  // With the adapter's side of an editor in place, highlights are taken (the master bypass
  // has no control and is skipped).
  host.Plug().OnAAXEditorOpened(&noParent);
  EXPECT_EQ(gui.SetControlHighlightInfo("1", 1, 2), AAX_SUCCESS);
  EXPECT_EQ(gui.SetControlHighlightInfo("MasterBypassID", 1, 2), AAX_SUCCESS);
  EXPECT_EQ(gui.Uninitialize(), AAX_SUCCESS);
}

TEST(AAXCEffectGUI, AnotherParametersObjectGivesNoEditor)
{
  // A controller whose parameters object is not an IPlugAAX.
  class ForeignController : public orvane::aaxhost::HostInstance
  {
  public:
    using HostInstance::HostInstance;
    AAX_IEffectParameters* GetEffectParameters() override { return &mForeign; }
    AAX_CEffectParameters mForeign;
  };
  AAXTestHost host;
  ForeignController controller(&iplug::test::CreateAAXTestPlugin,
                               *host.collection.Effects().at(0).second->Components().at(0));
  iplug::AAX_CEffectGUI_IPLUG gui;
  EXPECT_EQ(gui.Initialize(&controller), AAX_SUCCESS);
  EXPECT_EQ(gui.Plug(), nullptr);
  AAX_Point size;
  EXPECT_EQ(gui.GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.horz, 0.f);
  TestViewContainer view(&view);
  EXPECT_EQ(gui.SetViewContainer(&view), AAX_SUCCESS);
  EXPECT_EQ(gui.SetViewContainer(nullptr), AAX_SUCCESS);
}
