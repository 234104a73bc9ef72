/*
 * Drives the editor delegate's open, close, resize, state and forwarding paths through FakeBridge,
 * which records every call into a string log. Each context pointer the delegate holds is really a
 * FakeGraphics made by a factory and cast back by Fake. The delegate reaches its size, scale and
 * log only through the bridge. The fixture installs the bridge before each test and removes it
 * after, because the bridge is global. The tests fix the order of calls, for example close hook,
 * close, destroy on closing, and a resize before open on reopening.
 */
#include "IPlug/IGEditorDelegate.h"
#include "graphics/IMouse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace iplug
{
namespace
{
// The delegate treats its context as opaque and reaches it only through the bridge, so a
// stand-in context serves here.
struct FakeGraphics
{
  int mWidth = 650;
  int mHeight = 250;
  float mDrawScale = 1.f;
  float mScreenScale = 1.f;
  // While this is null the context logs nothing. The factory points it at the delegate's log, and
  // the delegate's destructor or a test may repoint or clear it.
  std::vector<std::string>* mLog = nullptr;
};

// Valid only because every context in these tests started life as a FakeGraphics and was cast to
// IGraphics.
FakeGraphics& Fake(igraphics::IGraphics& g)
{
  return reinterpret_cast<FakeGraphics&>(g);
}
const FakeGraphics& Fake(const igraphics::IGraphics& g)
{
  return reinterpret_cast<const FakeGraphics&>(g);
}
// The null check lets a context outlive its delegate's log without writing into freed memory.
void Log(igraphics::IGraphics& g, const std::string& text)
{
  if (Fake(g).mLog)
    Fake(g).mLog->push_back(text);
}

class FakeBridge final : public IGraphicsBridge
{
public:
  // The log entry is written before the delete, since the context and its log pointer are gone
  // afterwards. This frees the object that the factory made with new.
  void Destroy(igraphics::IGraphics* g) const override
  {
    Log(*g, "destroy");
    delete &Fake(*g);
  }
  void* OpenWindow(igraphics::IGraphics& g, void*) const override
  {
    Log(g, "open");
    // Returns the context's own address, so the window handle is never null.
    return &g;
  }
  void CloseWindow(igraphics::IGraphics& g) const override { Log(g, "close"); }
  int Width(const igraphics::IGraphics& g) const override { return Fake(g).mWidth; }
  int Height(const igraphics::IGraphics& g) const override { return Fake(g).mHeight; }
  float DrawScale(const igraphics::IGraphics& g) const override { return Fake(g).mDrawScale; }
  float ScreenScale(const igraphics::IGraphics& g) const override { return Fake(g).mScreenScale; }
  void Resize(igraphics::IGraphics& g, int w, int h, float scale, bool platform) const override
  {
    Fake(g).mWidth = w;
    Fake(g).mHeight = h;
    Fake(g).mDrawScale = scale;
    // std::to_string prints six decimals, e.g. "1.500000", and substr(0, 4) keeps "1.50". The
    // platform flag adds " platform" to the entry.
    Log(g, "resize " + std::to_string(w) + "x" + std::to_string(h) + "@" + std::to_string(scale).substr(0, 4) +
               (platform ? " platform" : ""));
  }
  void SetScreenScale(igraphics::IGraphics& g, float scale) const override { Fake(g).mScreenScale = scale; }
  bool KeyDown(igraphics::IGraphics& g, const igraphics::IKeyPress&) const override
  {
    Log(g, "keydown");
    // KeyDown reports handled and KeyUp reports unhandled, so the forwarding test can see that
    // each return value comes back unchanged.
    return true;
  }
  bool KeyUp(igraphics::IGraphics& g, const igraphics::IKeyPress&) const override
  {
    Log(g, "keyup");
    return false;
  }
  void SendValueToControl(igraphics::IGraphics& g, int tag, double v) const override
  {
    Log(g, "value " + std::to_string(tag) + " " + std::to_string(v));
  }
  void SendMessageToControl(igraphics::IGraphics& g, int tag, int msgTag, int size, const void*) const override
  {
    Log(g, "message " + std::to_string(tag) + " " + std::to_string(msgTag) + " " + std::to_string(size));
  }
  void SendMidi(igraphics::IGraphics& g, const IMidiEvent&) const override { Log(g, "midi"); }
  void SetParamValueInControls(igraphics::IGraphics& g, int idx, double v) const override
  {
    Log(g, "param " + std::to_string(idx) + " " + std::to_string(v));
  }
};
// Every method is const and keeps no state, so one instance serves every delegate. All state lives
// in the contexts.
const FakeBridge kFakeBridge;

class TestDelegate : public IGEditorDelegate
{
public:
  TestDelegate() : IGEditorDelegate(1)
  {
    // The range is -60 to 0 dB, so -30 dB is normalised 0.5, which shows in the forwarding test as
    // "param 0 0.500000".
    GetParam(0)->SetupDouble("gain", 0.0, -60.0, 0.0, 0.1, "dB");
    SetMakeGraphicsFunc(
        [this]() -> igraphics::IGraphics*
        {
          // The count shows that each open builds a fresh context, e.g. 2 after an open, close and
          // reopen.
          ++mMade;
          auto* g = new FakeGraphics;
          g->mLog = &mLog;
          return reinterpret_cast<igraphics::IGraphics*>(g);
        });
  }
  // The base class destroys an open editor after this object's log is gone.
  ~TestDelegate() override
  {
    // Clears the pointer only if the open context still logs into this object. A test that
    // repoints it at its own log then receives the final "destroy".
    if (GetUI() && Graphics().mLog == &mLog)
      Graphics().mLog = nullptr;
  }
  void OnEditorClosed() override
  {
    mLog.push_back("closed hook");
    // This runs from inside a close. The expected log holds one close and destroy pair, so this
    // nested call must have no effect.
    CloseEditorView(); // a close while closing must do nothing
  }
  void OnParamChangeForEditor(int idx, EParamSource source) override
  {
    mLog.push_back("editor " + std::to_string(idx) + " " + ParamSourceName(source));
  }
  // Needs an open editor, because GetUI must be non-null.
  FakeGraphics& Graphics() { return Fake(*GetUI()); }

  std::vector<std::string> mLog;
  int mMade = 0;
};

class GraphicsDelegate : public ::testing::Test
{
protected:
  // Installing and removing the bridge around each test keeps one test's bridge from leaking into
  // the next.
  void SetUp() override { SetGraphicsBridge(&kFakeBridge); }
  void TearDown() override { SetGraphicsBridge(nullptr); }
};

TEST_F(GraphicsDelegate, ReopensAtTheSizeAndZoomOfTheLastClose)
{
  TestDelegate dlg;
  int parent = 0;
  EXPECT_NE(dlg.OpenEditorView(&parent), nullptr);
  // Nothing has been remembered yet, so "open" is not preceded by a resize.
  EXPECT_EQ(dlg.mLog, std::vector<std::string>{"open"}) << "a first editor is not resized";
  dlg.Graphics().mWidth = 800;
  dlg.Graphics().mHeight = 300;
  dlg.Graphics().mDrawScale = 1.5f;

  dlg.mLog.clear();
  dlg.CloseEditorView();
  // On close, the size and zoom read just before the context is destroyed are kept for the next
  // open.
  EXPECT_EQ(dlg.mLog, (std::vector<std::string>{"closed hook", "close", "destroy"}));
  EXPECT_EQ(dlg.GetUI(), nullptr);
  EXPECT_EQ(dlg.RememberedWidth(), 800);
  EXPECT_EQ(dlg.RememberedHeight(), 300);
  EXPECT_EQ(dlg.RememberedScale(), 1.5f);

  dlg.mLog.clear();
  dlg.OpenEditorView(&parent);
  // The remembered 800x300 at 1.5 is applied with the platform flag before the window opens.
  EXPECT_EQ(dlg.mLog, (std::vector<std::string>{"resize 800x300@1.50 platform", "open"}));
  EXPECT_EQ(dlg.mMade, 2);
}

TEST_F(GraphicsDelegate, OpeningAgainClosesTheOpenEditorFirst)
{
  TestDelegate dlg;
  dlg.OpenEditorView(nullptr);
  dlg.mLog.clear();
  dlg.OpenEditorView(nullptr);
  EXPECT_EQ(dlg.mLog,
            (std::vector<std::string>{"closed hook", "close", "destroy", "resize 650x250@1.00 platform", "open"}));
}

TEST_F(GraphicsDelegate, WithoutAFactoryOrBridgeNoEditorOpensAndNothingFails)
{
  TestDelegate noFactory;
  noFactory.SetMakeGraphicsFunc(nullptr);
  EXPECT_EQ(noFactory.OpenEditorView(nullptr), nullptr);
  noFactory.SendParamValueToEditor(0, -30.0, false);
  noFactory.SendValueToControl(1, 0.5);
  noFactory.OnHostViewResized(100, 100);
  noFactory.CloseEditorView();
  // Without a context the parameter change still reaches OnParamChangeForEditor and close still
  // runs the hook. The value, the control message and the host resize produce no entries.
  EXPECT_EQ(noFactory.mLog, (std::vector<std::string>{"editor 0 Editor Delegate", "closed hook"}));

  SetGraphicsBridge(nullptr);
  TestDelegate noBridge;
  static FakeGraphics sUnused;
  // A context exists here, but with no bridge installed OpenEditorView must still return null and
  // leave GetUI null.
  noBridge.SetMakeGraphicsFunc([] { return reinterpret_cast<igraphics::IGraphics*>(&sUnused); });
  EXPECT_EQ(noBridge.OpenEditorView(nullptr), nullptr);
  EXPECT_EQ(noBridge.GetUI(), nullptr);
  noBridge.CloseEditorView();
}

TEST_F(GraphicsDelegate, ABridgeInstalledWhileTheContextIsMadeIsUsed)
{
  SetGraphicsBridge(nullptr);
  TestDelegate dlg;
  // The bridge is installed only while the factory runs. The editor still opens, so the delegate
  // looks the bridge up after the context is made.
  dlg.SetMakeGraphicsFunc(
      [&dlg]
      {
        SetGraphicsBridge(&kFakeBridge);
        auto* g = new FakeGraphics;
        g->mLog = &dlg.mLog;
        return reinterpret_cast<igraphics::IGraphics*>(g);
      });
  EXPECT_NE(dlg.OpenEditorView(nullptr), nullptr);
  EXPECT_EQ(dlg.mLog, std::vector<std::string>{"open"});
}

TEST_F(GraphicsDelegate, EditorStateRoundTripsThroughAClosedAndAnOpenEditor)
{
  TestDelegate source;
  source.OpenEditorView(nullptr);
  source.Graphics().mWidth = 800;
  source.Graphics().mHeight = 300;
  source.Graphics().mDrawScale = 1.5f;
  IByteChunk chunk;
  ASSERT_TRUE(source.WriteEditorState(chunk));
  // The state is width, height and scale, the same three fields the damaged-state test puts in
  // that order.
  EXPECT_EQ(chunk.Size(), 12);
  source.CloseEditorView();
  IByteChunk remembered;
  source.WriteEditorState(remembered);
  // A closed editor writes its remembered values, so the bytes equal those taken while it was
  // open.
  EXPECT_EQ(remembered, chunk) << "a closed editor writes the remembered size";

  TestDelegate closed;
  // The result is the read position after the state: 0 plus 12 bytes.
  EXPECT_EQ(closed.ReadEditorState(chunk, 0), 12);
  EXPECT_EQ(closed.RememberedWidth(), 800);
  EXPECT_EQ(closed.RememberedScale(), 1.5f);

  TestDelegate open;
  open.OpenEditorView(nullptr);
  open.mLog.clear();
  EXPECT_EQ(open.ReadEditorState(chunk, 0), 12);
  // An open editor is resized to the read state at once, with the platform flag.
  EXPECT_EQ(open.mLog, std::vector<std::string>{"resize 800x300@1.50 platform"});
}

TEST_F(GraphicsDelegate, ShortOrDamagedEditorStateIsRefused)
{
  struct Case
  {
    const char* mName;
    int mWidth, mHeight;
    float mScale;
    // mBytes is how much of the encoded state goes into the chunk. mExpectedPos is what
    // ReadEditorState returns, -1 on refusal. mRememberedWidth is the width held afterwards.
    int mBytes, mExpectedPos, mRememberedWidth;
  };
  // A short chunk is refused and keeps the earlier 700. A full chunk with a non-positive size or a
  // non-finite scale consumes 12 bytes but leaves width 0.
  const Case cases[] = {
      {"short", 800, 300, 1.5f, 11, -1, 700},
      {"zero size", 0, 300, 1.5f, 12, 12, 0},
      {"negative", -800, 300, 1.5f, 12, 12, 0},
      {"NaN scale", 800, 300, std::numeric_limits<float>::quiet_NaN(), 12, 12, 0},
      {"infinite scale", 800, 300, std::numeric_limits<float>::infinity(), 12, 12, 0},
  };
  for (const Case& c : cases)
  {
    IByteChunk good, chunk;
    const int width = 700, height = 200;
    const float scale = 2.f;
    good.Put(&width);
    good.Put(&height);
    good.Put(&scale);
    IByteChunk full;
    full.Put(&c.mWidth);
    full.Put(&c.mHeight);
    full.Put(&c.mScale);
    chunk.PutBytes(full.GetData(), c.mBytes);

    TestDelegate dlg;
    // Reading 700x200 at 2 first lets each case show whether a bad read keeps or drops the earlier
    // state.
    dlg.ReadEditorState(good, 0);
    EXPECT_EQ(dlg.ReadEditorState(chunk, 0), c.mExpectedPos) << c.mName;
    EXPECT_EQ(dlg.RememberedWidth(), c.mRememberedWidth) << c.mName;
    EXPECT_FALSE(std::isnan(dlg.RememberedScale())) << c.mName;

    dlg.OpenEditorView(nullptr);
    dlg.mLog.clear();
    dlg.ReadEditorState(chunk, 0);
    // An empty log means a damaged state never resizes an open editor.
    EXPECT_TRUE(dlg.mLog.empty()) << c.mName << ": an open editor keeps its size";
  }
}

TEST_F(GraphicsDelegate, HostResizeDividesByTheMonitorScaleAtZoomOne)
{
  TestDelegate dlg;
  dlg.OpenEditorView(nullptr);
  // Monitor scale 2 with draw scale 1: host sizes are in physical pixels.
  dlg.ApplyScreenScale(2.f);
  dlg.mLog.clear();
  // 1301 / 2 = 650.5 and 500 / 2 = 250. The resize is to 650x250 with zoom unchanged and no
  // platform flag.
  dlg.OnHostViewResized(1301, 500);
  EXPECT_EQ(dlg.mLog, std::vector<std::string>{"resize 650x250@1.00"});
}

TEST_F(GraphicsDelegate, ForwardsValuesMessagesKeysAndMidiToTheOpenEditor)
{
  TestDelegate dlg;
  dlg.OpenEditorView(nullptr);
  dlg.mLog.clear();
  dlg.SendParamValueToEditor(0, -30.0, false);
  dlg.SendParamValueToEditor(0, 0.25, true);
  dlg.SendValueToControl(3, 0.5);
  dlg.SendMessageToControl(2, 0, 208, nullptr);
  const igraphics::IKeyPress key{};
  EXPECT_TRUE(dlg.ForwardKeyDown(key));
  EXPECT_FALSE(dlg.ForwardKeyUp(key));
  dlg.SendMidiToEditor(IMidiEvent{});
  // Each parameter value reaches the controls normalised and then reaches the editor hook. Plain
  // -30 dB becomes 0.5, and 0.25 passed as already normalised stays 0.25.
  EXPECT_EQ(dlg.mLog, (std::vector<std::string>{"param 0 0.500000", "editor 0 Editor Delegate", "param 0 0.250000",
                                                "editor 0 Editor Delegate", "value 3 0.500000", "message 2 0 208",
                                                "keydown", "keyup", "midi"}));
}

TEST_F(GraphicsDelegate, DestroyingTheDelegateDestroysItsEditor)
{
  std::vector<std::string> log;
  {
    TestDelegate dlg;
    dlg.OpenEditorView(nullptr);
    // The repointed log outlives dlg. The destructor leaves it alone, since it no longer points at
    // dlg.mLog, so "destroy" lands here.
    dlg.Graphics().mLog = &log;
  }
  EXPECT_EQ(log, std::vector<std::string>{"destroy"});
}
} // namespace
} // namespace iplug
