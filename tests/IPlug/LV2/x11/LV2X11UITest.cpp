// The LV2 UI through its descriptor, as a host drives it, on a private Xvfb server: ports map to
// parameters both ways, feedback events reach the editor's senders, and opening and closing the
// UI again and again leaves no window, connection or memory behind.
#include "IPlug/LV2/x11/LV2X11UI.h"
#include "IPlug/ISender.h"
#include "IPlug/LV2/LV2FeedbackAtoms.h"
#include "ResidentMemory.h"
#include "dll/lv2/OrvaneLV2Bundle.h"
#include "editor/OrvaneEditor.h"
#include "editor/x11/OrvaneX11Graphics.h"
#include "effect/Orvane.h"
#include "effect/OrvaneFeedback.h"
#include "graphics/x11/IGraphicsX11.h"
#include "tests/graphics/x11/XvfbServer.h"

#include <gtest/gtest.h>
#include <lv2/atom/util.h>

#include <X11/Xlib.h> // after gtest: its None macro

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
using orvane::kNumParams;

// Counts the entries of /proc/self/fd, that is, this process's open descriptors. The directory
// iterator's own descriptor is counted the same way on each call, so counts from two calls compare
// fairly.
int OpenFileCount()
{
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++n;
  return n;
}

// What a host gives the UI and what it hears from it.
class UIHost
{
public:
  // Builds the feature list the UI receives: URID map, parent window, resize and touch. Touch is
  // left out when offerTouch is false. Every feature's data uses this as its handle, so a UIHost
  // must stay where it was constructed.
  explicit UIHost(unsigned long parent, bool offerTouch = true)
  {
    mMap = {this, [](LV2_URID_Map_Handle h, const char* uri)
            {
              auto& ids = static_cast<UIHost*>(h)->mIds;
              return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
            }};
    mResize = {this, [](LV2UI_Feature_Handle h, int w, int hh)
               {
                 static_cast<UIHost*>(h)->mResizes.emplace_back(w, hh);
                 return 0;
               }};
    mTouch = {this, [](LV2UI_Feature_Handle h, uint32_t port, bool grabbed)
              { static_cast<UIHost*>(h)->mCalls.push_back((grabbed ? "begin " : "end ") + std::to_string(port)); }};
    mFeatureList = {{LV2_URID__map, &mMap},
                    {LV2_UI__parent, reinterpret_cast<void*>(parent)},
                    {LV2_UI__resize, &mResize},
                    {LV2_UI__touch, &mTouch}};
    // A non-zero strcmp means the feature is not touch, so touch is dropped only when it is not
    // offered.
    for (auto& f : mFeatureList)
      if (offerTouch || std::strcmp(f.URI, LV2_UI__touch))
        mFeatures.push_back(&f);
    // Terminates the feature array with a null pointer, as LV2 requires.
    mFeatures.push_back(nullptr);
  }

  // Matches the UI write function; the controller is the UIHost passed to instantiate. Only format
  // 0 with a 4-byte payload is read as a float; any other write is logged and stored as 0.
  static void Write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
  {
    auto* host = static_cast<UIHost*>(controller);
    float value = 0.f;
    if (format == 0 && size == sizeof value)
      std::memcpy(&value, buffer, sizeof value);
    host->mCalls.push_back("write " + std::to_string(port));
    host->mWritten[port] = value;
  }

  // Maps through the same table the UI was given, so URIDs made here agree with the UI's.
  LV2_URID Map(const char* uri) { return mMap.map(this, uri); }

  const LV2_Feature* const* Features() const { return mFeatures.data(); }
  std::vector<std::string> mCalls;
  std::map<uint32_t, float> mWritten;
  std::vector<std::pair<int, int>> mResizes;

private:
  std::map<std::string, LV2_URID> mIds;
  LV2_URID_Map mMap{};
  LV2UI_Resize mResize{};
  LV2UI_Touch mTouch{};
  std::vector<LV2_Feature> mFeatureList;
  std::vector<const LV2_Feature*> mFeatures;
};

class LV2UI : public ::testing::Test
{
public:
  // Starts one Xvfb server for the whole suite and points DISPLAY at it, so the editors' own
  // connections reach it. The X11 graphics factory is installed before any UI opens.
  static void SetUpTestSuite()
  {
    sServer = std::make_unique<orvane::test::XvfbServer>(::testing::TempDir() + "orvane-lv2ui-xvfb.log");
    setenv("DISPLAY", sServer->Display().c_str(), 1);
    orvane::InstallOrvaneEditorWith(&orvane::MakeOrvaneX11Graphics);
  }
  static void TearDownTestSuite() { sServer.reset(); }

  void SetUp() override
  {
    // An empty display name means the server never came up.
    ASSERT_FALSE(sServer->Display().empty()) << "Xvfb did not start";
    mX = XOpenDisplay(sServer->Display().c_str());
    ASSERT_NE(mX, nullptr);
    mParent = XCreateSimpleWindow(mX, DefaultRootWindow(mX), 0, 0, 900, 400, 0, 0, 0);
    XMapWindow(mX, mParent);
    // The sync makes sure the parent exists on the server before the UI, over its own connection,
    // opens inside it.
    XSync(mX, False);
    mDescriptor = iplug::LV2UIDescriptorAt(orvane::OrvaneLV2Bundle(), 0);
    ASSERT_NE(mDescriptor, nullptr);
  }
  void TearDown() override
  {
    if (mX)
    {
      XDestroyWindow(mX, mParent);
      XCloseDisplay(mX);
    }
  }

  iplug::LV2X11UI* Open(UIHost& host, const char* plugin = orvane::kLV2MonoURI)
  {
    LV2UI_Widget widget = nullptr;
    // The widget out-parameter returns the UI's window id, kept in mWidget so tests can find it
    // among the parent's children.
    auto* ui = static_cast<iplug::LV2X11UI*>(
        mDescriptor->instantiate(mDescriptor, plugin, "", &UIHost::Write, &host, &widget, host.Features()));
    if (ui)
      mWidget = reinterpret_cast<unsigned long>(widget);
    return ui;
  }
  void Idle(iplug::LV2X11UI* ui, int times)
  {
    // Each idle call must return 0. The 21 ms pause between calls lets time-driven work in the UI
    // come due.
    const auto* idle = static_cast<const LV2UI_Idle_Interface*>(mDescriptor->extension_data(LV2_UI__idleInterface));
    for (int i = 0; i < times; ++i)
    {
      ASSERT_EQ(idle->idle(ui), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(21));
    }
  }
  std::vector<unsigned long> Children()
  {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    // Lists only the parent's direct children. Xlib allocates the array, hence the XFree below.
    XQueryTree(mX, mParent, &root, &parent, &children, &n);
    std::vector<unsigned long> out(children, children + n);
    if (children)
      XFree(children);
    return out;
  }
  void Control(iplug::LV2X11UI* ui, uint32_t port, float value)
  {
    // Sends a control value the way a host does: format 0 with a 4-byte float.
    mDescriptor->port_event(ui, port, sizeof value, 0, &value);
  }

  static std::unique_ptr<orvane::test::XvfbServer> sServer;
  Display* mX = nullptr;
  Window mParent = 0;
  unsigned long mWidget = 0;
  const LV2UI_Descriptor* mDescriptor = nullptr;
};
std::unique_ptr<orvane::test::XvfbServer> LV2UI::sServer;

TEST_F(LV2UI, OpensInTheHostsWindowAndMapsPortsToParametersBothWays)
{
  UIHost host(mParent);
  iplug::LV2X11UI* ui = Open(host);
  ASSERT_NE(ui, nullptr);
  // The UI's window is the parent's only child.
  EXPECT_EQ(Children(), std::vector<unsigned long>{mWidget});
  // Instantiation reports the editor's 650 x 250 size through ui:resize exactly once.
  EXPECT_EQ(host.mResizes, (std::vector<std::pair<int, int>>{{650, 250}})) << "the host hears the editor's size";
  iplug::IPlugLV2& plug = ui->Plug();

  // Host -> UI: a port value becomes the parameter as run() makes it (own units -> normalised).
  const iplug::IParam& lowFreq = *plug.GetParam(orvane::kLowFreq);
  Control(ui, orvane::kLowFreq, 440.f);
  // The expected value is what the parameter's own ToUnit and FromUnit pair makes of 440.
  EXPECT_EQ(lowFreq.CurrentValue(), lowFreq.FromUnit(lowFreq.ToUnit(440.0)));

  // UI -> host: a gesture is a touch around port writes in the parameter's units.
  const iplug::IParam& level = *plug.GetParam(orvane::kFxLevel);
  plug.BeginParamGesture(orvane::kFxLevel);
  plug.SetParamFromEditor(orvane::kFxLevel, 0.3);
  plug.EndParamGesture(orvane::kFxLevel);
  const std::string port = std::to_string(orvane::kFxLevel);
  // The touch brackets the write: begin, write, end.
  EXPECT_EQ(host.mCalls, (std::vector<std::string>{"begin " + port, "write " + port, "end " + port}));
  const float written = host.mWritten[orvane::kFxLevel];
  // The port receives FromUnit(0.3), narrowed to float.
  EXPECT_EQ(written, static_cast<float>(level.FromUnit(0.3)));

  // The host's echo of that write leaves the editor's own value; another value is the host's.
  ASSERT_NE(static_cast<double>(written), level.CurrentValue()) << "a value a float cannot hold";
  const double own = level.CurrentValue();
  // Sending back exactly the written float leaves the value alone. The following 0.5 from the host
  // is applied, and after it the old written value counts as a new host value.
  Control(ui, orvane::kFxLevel, written);
  EXPECT_EQ(level.CurrentValue(), own) << "an echo";
  Control(ui, orvane::kFxLevel, 0.5f);
  EXPECT_EQ(level.CurrentValue(), 0.5);
  Control(ui, orvane::kFxLevel, written);
  EXPECT_EQ(level.CurrentValue(), level.FromUnit(level.ToUnit(written))) << "no longer an echo";

  // Ports without a parameter and foreign formats change nothing.
  Control(ui, kNumParams, 0.f);      // enabled
  Control(ui, kNumParams + 40, 1.f); // past the last port
  Control(ui, orvane::kLowFreq, std::nanf(""));
  // LowFreq still holds the 440 result, so the NaN on its port was dropped.
  EXPECT_EQ(lowFreq.CurrentValue(), lowFreq.FromUnit(lowFreq.ToUnit(440.0)));

  // The editor asks the host for a larger window through ui:resize.
  host.mResizes.clear();
  EXPECT_TRUE(plug.ResizeFromEditor(812, 312, true));
  EXPECT_EQ(host.mResizes, (std::vector<std::pair<int, int>>{{812, 312}}));
  // Cleanup removes the UI's window from the parent.
  mDescriptor->cleanup(ui);
  EXPECT_TRUE(Children().empty());
}

TEST_F(LV2UI, FeedbackEventsOnThePluginsFeedbackPortFillTheEditorsSenders)
{
  const struct
  {
    const char* plugin;
    uint32_t port;
    bool taken;
  } cases[] = {{orvane::kLV2MonoURI, kNumParams + 4, true},
               {orvane::kLV2StereoURI, kNumParams + 6, true},
               {orvane::kLV2MonoURI, kNumParams + 6, false},
               {orvane::kLV2StereoURI, kNumParams + 3, false}};
  for (const auto& c : cases)
  {
    // Opening without the touch feature must work too.
    UIHost host(mParent, false);
    iplug::LV2X11UI* ui = Open(host, c.plugin);
    ASSERT_NE(ui, nullptr);
    orvane::VoiceMessage voices;
    voices.mCtrlTag = orvane::kCtrlTagKeyboard;
    voices.mNChans = 2;
    voices.mVals[0] = {28.0, 220.0, 0.5};
    voices.mVals[1] = {35.0, 329.6, 0.25};
    // 128 uint64 values give 1024 8-aligned bytes, and the sequence is told it has 1024 - 8 bytes
    // of body room.
    std::vector<uint64_t> buffer(128);
    auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(buffer.data());
    seq->atom.size = 8 * 128 - sizeof(LV2_Atom);
    iplug::LV2FeedbackWriter writer;
    // The URIDs are mapped through the host's table, so they match those the UI received.
    writer.Begin(seq, iplug::LV2FeedbackURIDs::Map(&*std::make_unique<LV2_URID_Map>(
                                                       LV2_URID_Map{&host, [](LV2_URID_Map_Handle h, const char* uri)
                                                                    { return static_cast<UIHost*>(h)->Map(uri); }}),
                                                   orvane::kLV2ProjectURI));
    ASSERT_TRUE(writer.Append(0, 1, &voices, sizeof voices));
    const LV2_Atom_Event* event = lv2_atom_sequence_begin(&seq->body);
    // The event body is delivered with its total size and the atom:eventTransfer format, as a host
    // does for an atom port.
    mDescriptor->port_event(ui, c.port, lv2_atom_total_size(&event->body), host.Map(LV2_ATOM__eventTransfer),
                            &event->body);
    orvane::VoiceMessage got;
    // Sender 1 is the one named in Append above; on an ignored port it stays empty.
    EXPECT_EQ(ui->Plug().FeedbackSender(1)->PopRecord(&got), c.taken) << c.plugin << " port " << c.port;
    if (c.taken)
    {
      EXPECT_EQ(std::memcmp(&got, &voices, sizeof got), 0);
    }
    mDescriptor->cleanup(ui);
  }
}

TEST_F(LV2UI, OpeningAndClosingAHundredTimesLeavesNoWindowConnectionOrMemory)
{
  // Each cycle opens the UI, changes a port, idles twice and cleans up.
  auto cycle = [&]
  {
    UIHost host(mParent);
    iplug::LV2X11UI* ui = Open(host);
    ASSERT_NE(ui, nullptr);
    Control(ui, orvane::kFxLevel, 0.5f);
    Idle(ui, 2);
    mDescriptor->cleanup(ui);
  };
  for (int i = 0; i < 5; ++i) // caches (fonts, pictures' decoders) fill on the first opens
    cycle();
  // The sync lets the server finish all pending work before the baseline is taken.
  XSync(mX, False);
  const int files = OpenFileCount();
  const long long before = orvane::test::ResidentBytes();
  for (int i = 0; i < 100; ++i)
    cycle();
  XSync(mX, False);
  EXPECT_TRUE(Children().empty());
  // An equal descriptor count shows that each closed editor released its connection.
  EXPECT_EQ(OpenFileCount(), files) << "every editor's X connection is closed";
  if (orvane::test::ResidentMemoryShowsLeaks())
  {
    const long long growth = orvane::test::ResidentBytes() - before;
    // 650 x 250 x 4 is 650,000 bytes, and a twentieth of that is 32,500 bytes. Over 100 cycles
    // that comes to 3,250,000 bytes, which is more than the 2 MiB bound below.
    std::printf("resident memory after 100 more cycles: %+lld KiB\n", growth / 1024);
    // An editor's frame buffer alone is 650 x 250 x 4 bytes: a leak of a twentieth of it per
    // cycle would show here.
    EXPECT_LT(growth, 2 * 1024 * 1024);
  }
}
} // namespace
