// The editor window under wine64: the window class and child window, frame pacing by timer and
// by the vertical-blank thread, painting of dirty regions, monitor scale and host resizing.
// Pixels are read back from the (Xvfb) screen and compared with the headless context's buffer
// for the same editor.
#include "TestEditor.h"
#include "WinTestHost.h"

#include "graphics/headless/IGraphicsHeadless.h"
#include "graphics/windows/IGraphicsWin.h"
#include "graphics/windows/VBlankThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace igraphics::test
{
namespace
{

// The class stays registered only while an IGraphicsWin window is open, so this tells the tests
// whether the last close unregistered it.
bool ClassRegistered()
{
  // GetClassInfoW only fills this when the class exists, and its contents are never read.
  WNDCLASSW wc;
  return GetClassInfoW(GetModuleHandleW(nullptr), IGraphicsWin::kWindowClassName, &wc) != FALSE;
}

// The headless context's picture of the same editor, 0xRRGGBB per pixel (the window shows the
// buffer's colour channels as they are; the backdrop is opaque).
Pixels HeadlessSnapshot(int w, int h, float zoom, float screenScale, double swatchB = 0.0)
{
  // A separate delegate and headless context are built with the same size, frame rate and zoom as
  // the window under test, so both lay out identical controls.
  TestEditor dlg(w, h, 18, zoom);
  IGraphicsHeadless g(dlg, w, h, 18, zoom);
  // The scale must be stored before layout and painting so the buffer has the window's pixel size.
  g.StoreMonitorScale(screenScale);
  LayoutPlainControls(&g);
  // Swatch B's value picks its colour; 1.0 gives the "on" colour the window shows after
  // ApplyHostValue(1.0).
  g.FindControlByTag(kSwatchB)->StoreValue(swatchB);
  g.PaintAll();
  return PixelsOf(g.PixelBuffer());
}

// Pixels of `window` that differ from `expected` inside (x0, y0)-(x1, y1).
int Differences(const Pixels& window, const Pixels& expected, int x0, int y0, int x1, int y1)
{
  // Both maps must cover the whole rectangle; the end bounds are exclusive.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      n += window.At(x, y) != expected.At(x, y);
  return n;
}

bool PaintedOnce(TestEditor& editor)
{
  // Swatch A is checked for null first, because it is missing before layout and after close.
  return editor.Swatch(kSwatchA) && editor.Swatch(kSwatchA)->mPaints > 0;
}

// --- fake display driver for the vertical-blank thread -------------------------------------------

struct FakeDriver
{
  // Selects how the fake open and wait calls behave, so one driver table covers success, failing
  // opens, failing waits and a blocking wait.
  enum Mode
  {
    kWorks,
    kOpenFails,
    kWaitFails,
    kWaitHangs,
  };
  // The counters are atomic because the vertical-blank thread calls the fake functions while the
  // test thread reads them.
  std::atomic<int> mode{kWorks};
  std::atomic<int> opens{0};
  std::atomic<int> closes{0};
  std::atomic<int> waits{0};
  std::atomic<HWND> dcWindow{nullptr};
  std::atomic<bool> badWaitArguments{false};
  HANDLE release = nullptr; // set to let a hanging wait return

  // Must run before each case, because sDriver is global and its counters would otherwise add up
  // across tests.
  void Reset(int m)
  {
    mode = m;
    opens = closes = waits = 0;
    dcWindow = nullptr;
    badWaitArguments = false;
    // The manual-reset event is created once and reused; ResetEvent makes a hanging wait block
    // again until SetEvent.
    if (!release)
      release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(release);
  }
};
FakeDriver sDriver;

// Records the window behind the request's DC, so a test can check that the adapter comes from the
// editor window.
LONG WINAPI FakeOpen(VBlankOpenAdapter* request)
{
  ++sDriver.opens;
  sDriver.dcWindow = WindowFromDC(request->hDc);
  if (sDriver.mode == FakeDriver::kOpenFails)
    return static_cast<LONG>(0xC0000001);
  // The close and wait fakes check for these same two values, so any mix-up in what the thread
  // passes back raises badWaitArguments.
  request->hAdapter = 7;
  request->vidPnSourceId = 3;
  return 0;
}

LONG WINAPI FakeClose(const VBlankCloseAdapter* request)
{
  if (request->hAdapter != 7)
    sDriver.badWaitArguments = true;
  ++sDriver.closes;
  return 0;
}

LONG WINAPI FakeWait(const VBlankWait* request)
{
  // The count rises before the mode is read, so a hanging wait is already counted; tests use that
  // to know the thread is blocked.
  ++sDriver.waits;
  if (request->hAdapter != 7 || request->hDevice != 0 || request->vidPnSourceId != 3)
    sDriver.badWaitArguments = true;
  switch (sDriver.mode)
  {
  case FakeDriver::kWaitFails:
    return static_cast<LONG>(0xC0000001);
  case FakeDriver::kWaitHangs:
    WaitForSingleObject(sDriver.release, INFINITE);
    return 0;
  default:
    // A short sleep stands in for the wait on a blank, so a working driver still paces the thread
    // rather than spinning.
    Sleep(5);
    return 0;
  }
}

const VBlankFunctions kFakeDriver{FakeOpen, FakeClose, FakeWait};

// ---------------------------------------------------------------------------------------------------

TEST(IGraphicsWinTables, FrameTimerIntervalAndMonitorScale)
{
  const struct
  {
    int fps;
    UINT ms;
  } intervals[] = {{18, 55}, {60, 15}, {50, 20}, {51, 15}, {30, 33}, {0, 15}};
  for (const auto& c : intervals)
    EXPECT_EQ(IGraphicsWin::FrameTimerInterval(c.fps), c.ms) << c.fps << " fps";

  const struct
  {
    UINT dpi;
    float scale;
  } scales[] = {{96, 1.f}, {120, 1.f}, {144, 2.f}, {192, 2.f}, {240, 3.f}, {72, 1.f}, {0, 1.f}};
  for (const auto& c : scales)
    EXPECT_EQ(IGraphicsWin::ScaleForDpi(c.dpi), c.scale) << c.dpi << " dpi";
}

TEST(IGraphicsWinWindow, WindowClassIsRegisteredWhileAnyEditorIsOpen)
{
  // Needs no editor left open by an earlier test in the process.
  ASSERT_FALSE(ClassRegistered());
  HostWindow hostA(300, 200), hostB(300, 200, false, 400, 40);
  TestEditor a, b;
  ASSERT_NE(a.Open(hostA.Parent()), nullptr);
  ASSERT_NE(b.Open(hostB.Parent()), nullptr);
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 2);
  EXPECT_TRUE(ClassRegistered());
  a.Close();
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 1);
  EXPECT_TRUE(ClassRegistered());
  b.Close();
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 0);
  EXPECT_FALSE(ClassRegistered());
}

TEST(IGraphicsWinWindow, ChildWindowHasTheStatedClassStylesAndSize)
{
  for (const float zoom : {1.f, 1.5f})
  {
    HostWindow host(500, 300);
    TestEditor editor(201, 101, 18, zoom);
    HWND w = editor.Open(host.Parent());
    ASSERT_NE(w, nullptr);
    const float s = editor.UI()->ScreenScale();
    WCHAR name[64] = {}, title[64] = {};
    GetClassNameW(w, name, 64);
    GetWindowTextW(w, title, 64);
    EXPECT_EQ(ToUTF8(name), "IPlugWndClass");
    EXPECT_EQ(ToUTF8(title), "IPlug");
    // Only the high 16 bits, the general window styles, are compared; the low word is left out.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)) & 0xFFFF0000u, 0x56000000u);
    // (DragAcceptFiles adds WS_EX_ACCEPTFILES to the creation's 0.)
    EXPECT_EQ(GetWindowLongW(w, GWL_EXSTYLE), WS_EX_ACCEPTFILES);
    EXPECT_EQ(GetParent(w), host.Parent());
    EXPECT_EQ(GetClassLongW(w, GCL_STYLE), static_cast<LONG>(CS_DBLCLKS | CS_OWNDC));
    const SIZE size = WindowSize(w);
    // The zoomed size is truncated before scaling: at zoom 1.5, 201 * 1.5 = 301.5 becomes 301,
    // times the screen scale.
    EXPECT_EQ(size.cx, static_cast<LONG>(s * std::trunc(201 * zoom))) << zoom;
    EXPECT_EQ(size.cy, static_cast<LONG>(s * std::trunc(101 * zoom))) << zoom;
    EXPECT_EQ(editor.UI()->PixelBuffer().Width(), size.cx);
    EXPECT_EQ(editor.mOpened, 1);
    EXPECT_EQ(editor.UI()->NControls(), 3);
    EXPECT_STREQ(editor.UI()->PlatformName(), "win32");
    editor.Close();
  }
}

TEST(IGraphicsWinWindow, ReopeningClosesTheOldWindowAndKeepsItsPlace)
{
  HostWindow host(500, 300);
  TestEditor editor;
  HWND first = editor.Open(host.Parent());
  ASSERT_NE(first, nullptr);
  // The first window is moved to (5, 7) so the test can show that the replacement window opens at
  // the same place.
  SetWindowPos(first, nullptr, 5, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND second = editor.UI()->OpenEditorWindow(host.Parent());
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(IsWindow(first));
  RECT r;
  GetWindowRect(second, &r);
  POINT topLeft{r.left, r.top};
  ScreenToClient(host.Parent(), &topLeft);
  EXPECT_EQ(topLeft.x, 5);
  EXPECT_EQ(topLeft.y, 7);
  EXPECT_EQ(WindowSize(second).cx, 200);
  EXPECT_EQ(WindowSize(second).cy, 100);
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 1);
  EXPECT_EQ(editor.UI()->NControls(), 3);
  editor.Close();
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 0);
}

TEST(IGraphicsWinWindow, CloseMessageClosesTheEditorWindow)
{
  HostWindow host(300, 200);
  TestEditor editor;
  HWND w = editor.Open(host.Parent());
  ASSERT_NE(w, nullptr);
  SendMessageW(w, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(editor.UI()->EditorWindowIsOpen());
  // WM_CLOSE tears the whole editor down, removing its controls, as well as destroying the window.
  EXPECT_EQ(editor.UI()->NControls(), 0);
  EXPECT_FALSE(ClassRegistered());
  editor.Close();
}

// --- frame pacing -----------------------------------------------------------------------------

TEST(IGraphicsWinPacing, TimerTwoPacesFramesWhenTheThreadIsNotUsed)
{
  HostWindow host(300, 200);
  TestEditor editor(200, 100, 18, 1.f, [](TestGraphicsWin& g) { g.SetUseVBlankThread(false); });
  HWND w = editor.Open(host.Parent());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(editor.UI()->VBlank(), nullptr);
  // First wait for a full paint, so the later count rise can only come from the value change.
  ASSERT_TRUE(PumpUntil([&] { return PaintedOnce(editor); }));
  const int paints = editor.Swatch(kSwatchB)->mPaints;
  editor.Swatch(kSwatchB)->ApplyHostValue(1.0);
  EXPECT_TRUE(PumpUntil([&] { return editor.Swatch(kSwatchB)->mPaints > paints; }));
  // The frame timer is the window's timer 2 (KillTimer finds it).
  EXPECT_TRUE(KillTimer(w, IGraphicsWin::kFrameTimerID));
  editor.Close();
}

TEST(IGraphicsWinPacing, WithoutTheDriverCallsTheThreadTicksEvery16Milliseconds)
{
  HMODULE gdi = GetModuleHandleW(L"gdi32.dll");
  // When gdi32 exports the real call, the thread would wait on real blanks instead of falling back
  // to its 16 ms ticks.
  if (GetProcAddress(gdi, "D3DKMTWaitForVerticalBlankEvent"))
    GTEST_SKIP() << "this gdi32 has the vertical-blank call; the fake-driver tests cover it";
  HostWindow host(300, 200);
  TestEditor editor(200, 100, 18, 1.f, [](TestGraphicsWin& g) { g.SetUseVBlankThread(true); });
  HWND w = editor.Open(host.Parent());
  ASSERT_NE(w, nullptr);
  ASSERT_NE(editor.UI()->VBlank(), nullptr);
  // With the thread in use no frame timer is set, so KillTimer must fail.
  EXPECT_FALSE(KillTimer(w, IGraphicsWin::kFrameTimerID));
  // Five ticks show the fallback loop keeps running without any driver.
  EXPECT_TRUE(PumpUntil([&] { return editor.UI()->VBlank()->Counter() >= 5; }));
  ASSERT_TRUE(PumpUntil([&] { return PaintedOnce(editor); }));
  const int paints = editor.Swatch(kSwatchB)->mPaints;
  editor.Swatch(kSwatchB)->ApplyHostValue(1.0);
  EXPECT_TRUE(PumpUntil([&] { return editor.Swatch(kSwatchB)->mPaints > paints; }));
  editor.Close();
}

TEST(IGraphicsWinPacing, TheThreadWaitsForBlanksAndRecoversFromDriverFailures)
{
  const struct
  {
    int mode;
    const char* name;
  } cases[] = {
      {FakeDriver::kWorks, "works"}, {FakeDriver::kOpenFails, "open fails"}, {FakeDriver::kWaitFails, "wait fails"}};
  for (const auto& c : cases)
  {
    // Reset before the editor opens, because the thread starts calling the fake driver as soon as
    // the window exists.
    sDriver.Reset(c.mode);
    HostWindow host(300, 200);
    TestEditor editor(200, 100, 18, 1.f,
                      [](TestGraphicsWin& g)
                      {
                        g.SetUseVBlankThread(true);
                        g.SetVBlankFunctions(&kFakeDriver);
                      });
    HWND w = editor.Open(host.Parent());
    ASSERT_NE(w, nullptr);
    // Ticks arrive whatever the driver does, and the editor paints.
    EXPECT_TRUE(PumpUntil([&] { return editor.UI()->VBlank()->Counter() >= 10; })) << c.name;
    EXPECT_TRUE(PumpUntil([&] { return PaintedOnce(editor); })) << c.name;
    EXPECT_EQ(sDriver.dcWindow.load(), w) << c.name << ": the adapter is opened from the editor window's DC";
    EXPECT_FALSE(sDriver.badWaitArguments) << c.name;
    switch (c.mode)
    {
    case FakeDriver::kWorks:
      EXPECT_EQ(sDriver.opens, 1);
      // Ten ticks include the opening pass, which does not wait, so at least nine waits are
      // expected.
      EXPECT_GE(sDriver.waits, 9) << "every pass after the opening one waits";
      break;
    case FakeDriver::kOpenFails:
      // Retried at most once a second: ten 16 ms passes are far from a second.
      EXPECT_EQ(sDriver.opens, 1);
      EXPECT_EQ(sDriver.waits, 0);
      break;
    case FakeDriver::kWaitFails:
      // Each failed wait closes the adapter, and the next pass opens it again.
      EXPECT_GE(sDriver.opens, 2);
      EXPECT_GE(sDriver.closes, 1);
      break;
    }
    editor.Close();
    // In the open-fails case the one open never succeeded and is never closed, so opens exceed
    // closes by one; in the other cases every open is matched by a close.
    EXPECT_EQ(sDriver.opens - sDriver.closes, c.mode == FakeDriver::kOpenFails ? 1 : 0)
        << c.name << ": an open adapter is closed when the thread ends";
  }
}

std::atomic<int> sTicks{0};

// Counts the ticks that actually reach the window, including any sent after Stop.
LRESULT CALLBACK CountTicks(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
  if (m == VBlankThread::kTickMessage)
    ++sTicks;
  return DefWindowProcW(h, m, wp, lp);
}

// The thread keeps only its shared block: after Stop gave up waiting, the window it served
// receives nothing more even though the thread goes on and ends later by itself.
TEST(IGraphicsWinPacing, AThreadThatOutlivesItsStopWaitNeverReachesTheWindowAgain)
{
  WNDCLASSW wc{};
  wc.lpfnWndProc = CountTicks;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"OrvaneTickCounter";
  RegisterClassW(&wc);
  // A message-only window can receive the thread's tick messages without being shown.
  HWND window =
      CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);

  sDriver.Reset(FakeDriver::kWaitHangs);
  auto thread = VBlankThread::Start(window, &kFakeDriver);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(PumpUntil([] { return sDriver.waits.load() >= 1; }));
  // The hanging wait keeps the thread blocked, so Stop gives up after 100 ms and the thread is
  // still alive.
  EXPECT_FALSE(thread->Stop(100)) << "the wait hangs, so the stop wait runs out";
  EXPECT_TRUE(thread->Running());
  PumpFor(50);
  // Taken after pumping, so ticks already queued before Stop are included and only later ones
  // would count.
  const int ticksAtStop = sTicks;

  SetEvent(sDriver.release); // the driver returns at last
  EXPECT_TRUE(PumpUntil([&] { return !thread->Running(); }));
  PumpFor(50);
  EXPECT_EQ(sTicks.load(), ticksAtStop);
  // Exactly one pass runs after detaching: the one that returns from the released wait, closes the
  // adapter and ends.
  EXPECT_EQ(thread->PassesAfterDetach(), 1);
  EXPECT_EQ(sDriver.closes, 1);
  thread.reset();
  DestroyWindow(window);
  UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

TEST(IGraphicsWinPacing, ClosingGoesOnWhenTheThreadDoesNotStopAndTheContextCanGo)
{
  sDriver.Reset(FakeDriver::kWaitHangs);
  {
    HostWindow host(300, 200);
    TestEditor editor(200, 100, 18, 1.f,
                      [](TestGraphicsWin& g)
                      {
                        g.SetUseVBlankThread(true);
                        g.SetVBlankFunctions(&kFakeDriver);
                        // A short stop wait keeps Close from blocking long on the hung driver.
                        g.SetVBlankStopWait(100);
                      });
    ASSERT_NE(editor.Open(host.Parent()), nullptr);
    ASSERT_TRUE(PumpUntil([] { return sDriver.waits.load() >= 1; }));
    // Close must finish even though the thread is still blocked inside the fake wait.
    editor.Close(); // the context and its window are destroyed here
    EXPECT_EQ(editor.UI(), nullptr);
    EXPECT_FALSE(ClassRegistered());
  }
  SetEvent(sDriver.release);
  // Once released, the thread still closes the adapter it opened, although its context is already
  // gone.
  EXPECT_TRUE(PumpUntil([] { return sDriver.closes.load() == 1; })) << "the thread ends by itself";
}

// --- painting -------------------------------------------------------------------------------------

TEST(IGraphicsWinPainting, OnlyDirtyRegionsRoundedOutToPixelsAreRepainted)
{
  for (const float zoom : {1.f, 1.5f})
  {
    HostWindow host(500, 300);
    TestEditor editor(200, 100, 18, zoom);
    HWND w = editor.Open(host.Parent());
    ASSERT_NE(w, nullptr);
    const float p = editor.UI()->PixelScale();
    ASSERT_TRUE(PumpUntil([&] { return PaintedOnce(editor); }));
    PumpFor(60);

    // Everything is painted over on the screen; only the dirty swatch may be repainted.
    const SIZE size = ClientSize(w);
    // Magenta over the whole client area makes any pixel repainted outside the dirty region show
    // up.
    Scribble(w, {0, 0, size.cx, size.cy}, RGB(255, 0, 255));
    const int paints = editor.Swatch(kSwatchB)->mPaints;
    editor.Swatch(kSwatchB)->ApplyHostValue(1.0);
    ASSERT_TRUE(PumpUntil([&] { return editor.Swatch(kSwatchB)->mPaints > paints; }));
    PumpFor(60);

    const Pixels shown = ReadWindowPixels(w);
    const Pixels expected = HeadlessSnapshot(200, 100, zoom, editor.UI()->ScreenScale(), 1.0);
    // The dirty region is the swatch padded by the paint padding; swatch B's fractional edges
    // force rounding.
    const IBounds dirty = kSwatchBBounds.GetPadded(IGraphics::kPaintPadding);
    // Floor on the left and top and ceil on the right and bottom round outwards, so a pixel partly
    // covered by the region counts as dirty.
    const int x0 = static_cast<int>(std::floor(dirty.L * p)), y0 = static_cast<int>(std::floor(dirty.T * p));
    const int x1 = static_cast<int>(std::ceil(dirty.R * p)), y1 = static_cast<int>(std::ceil(dirty.B * p));
    EXPECT_EQ(Differences(shown, expected, x0, y0, x1, y1), 0) << zoom;
    // Every pixel outside the rounded rectangle must still hold the magenta scribble.
    int outside = 0, scribbled = 0;
    for (int y = 0; y < shown.h; ++y)
      for (int x = 0; x < shown.w; ++x)
        if (x < x0 || x >= x1 || y < y0 || y >= y1)
        {
          ++outside;
          scribbled += shown.At(x, y) == 0xFF00FF;
        }
    EXPECT_EQ(scribbled, outside) << zoom << ": nothing outside the dirty pixels was painted";
    editor.Close();
  }
}

// ORVANE_EXPECT_DPI names the DPI Wine was set to for this run (96 unless set).
TEST(IGraphicsWinDpi, WindowShowsTheHeadlessSnapshotAtTheSystemScale)
{
  const char* env = std::getenv("ORVANE_EXPECT_DPI");
  // A non-numeric value makes atoi return 0, which ScaleForDpi maps to scale 1.
  const UINT dpi = env ? static_cast<UINT>(std::atoi(env)) : 96;
  const float scale = IGraphicsWin::ScaleForDpi(dpi);
  HostWindow host(900, 500);
  TestEditor editor(200, 100, 18, 1.f);
  HWND w = editor.Open(host.Parent());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(editor.UI()->ScreenScale(), scale);
  EXPECT_EQ(WindowSize(w).cx, static_cast<LONG>(200 * scale));
  ASSERT_TRUE(PumpUntil([&] { return PaintedOnce(editor); }));
  PumpFor(60);
  const Pixels shown = ReadWindowPixels(w);
  const Pixels expected = HeadlessSnapshot(200, 100, 1.f, scale);
  ASSERT_EQ(shown.w, expected.w);
  ASSERT_EQ(shown.h, expected.h);
  EXPECT_EQ(Differences(shown, expected, 0, 0, shown.w, shown.h), 0);
  editor.Close();
}

// Wine reads its DPI once per process, so the move to another monitor goes through the
// context's monitor-scale seam.
TEST(IGraphicsWinDpi, AScaleChangeIsTakenOnTheNextTickUnlessTheMouseIsCaptured)
{
  HostWindow host(300, 200);
  // Forcing scale 1 from the start keeps the test independent of Wine's real DPI.
  TestEditor editor(200, 100, 18, 1.f, [](TestGraphicsWin& g) { g.mForcedScale = 1.f; });
  HWND w = editor.Open(host.Parent());
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return PaintedOnce(editor); }));
  const SIZE hostBefore = WindowSize(host.Top());

  // The scale change is held back while the editor window has the mouse captured.
  SetCapture(w);
  editor.UI()->mForcedScale = 2.f;
  PumpFor(150);
  EXPECT_EQ(editor.UI()->ScreenScale(), 1.f) << "no change while the mouse is captured";
  ReleaseCapture();
  EXPECT_TRUE(PumpUntil([&] { return editor.UI()->ScreenScale() == 2.f; }));
  EXPECT_EQ(WindowSize(w).cx, 400);
  EXPECT_EQ(WindowSize(w).cy, 200);
  // Doubling the scale takes the editor from 200 to 400 pixels wide, so the host's top window
  // grows by the 200-pixel difference.
  EXPECT_EQ(WindowSize(host.Top()).cx, hostBefore.cx + 200);
  EXPECT_EQ(editor.UI()->PixelBuffer().Width(), 400);

  PumpFor(150);
  const Pixels shown = ReadWindowPixels(w);
  // The headless context at scale 2 gives the 400 x 200 picture the window should now show.
  const Pixels expected = HeadlessSnapshot(200, 100, 1.f, 2.f);
  EXPECT_EQ(Differences(shown, expected, 0, 0, expected.w, expected.h), 0);
  editor.Close();
}

// --- host resizing ------------------------------------------------------------------------------

TEST(IGraphicsWinResize, ResizingTheEditorGrowsItsWindowAndTheHostsChildWindows)
{
  const struct
  {
    bool container;
    // Stands for what ResizeFromEditor answers; when true, the editor's resize must not grow the
    // host windows again.
    bool hostResizedItself;
  } cases[] = {{false, false}, {true, false}, {true, true}};
  for (const auto& c : cases)
  {
    HostWindow host(200, 100, c.container);
    TestEditor editor;
    editor.mParentAlreadyResized = c.hostResizedItself;
    HWND w = editor.Open(host.Parent());
    ASSERT_NE(w, nullptr);
    const SIZE top = WindowSize(host.Top());
    const SIZE container = c.container ? WindowSize(host.Container()) : SIZE{};

    editor.UI()->ResizeEditor(300, 150, 1.f);
    EXPECT_EQ(WindowSize(w).cx, 300);
    EXPECT_EQ(WindowSize(w).cy, 150);
    // Resizing from 200 x 100 to 300 x 150 grows the width by 100 and the height by 50, unless the
    // host already resized itself.
    const LONG grow = c.hostResizedItself ? 0 : 100;
    EXPECT_EQ(WindowSize(host.Top()).cx, top.cx + grow) << c.container << c.hostResizedItself;
    EXPECT_EQ(WindowSize(host.Top()).cy, top.cy + grow / 2);
    if (c.container)
    {
      EXPECT_EQ(WindowSize(host.Container()).cx, container.cx + grow);
      EXPECT_EQ(WindowSize(host.Container()).cy, container.cy + grow / 2);
    }
    EXPECT_EQ(editor.UI()->PixelBuffer().Width(), 300);
    editor.Close();
  }
}

// Shows that CountsNow sees a new GDI object, kernel handle and window, so equal counts in the
// leak test mean something.
TEST(IGraphicsWinLifetime, ProbedCountsSeeNewObjects)
{
  const ProcessCounts before = CountsNow();
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HostWindow host(100, 100);
  const ProcessCounts during = CountsNow();
  EXPECT_GE(during.gdiObjects, before.gdiObjects + 1);
  EXPECT_GE(during.handles, before.handles + 1);
  EXPECT_GE(during.windows, before.windows + 1);
  DeleteObject(brush);
  CloseHandle(event);
}

TEST(IGraphicsWinLifetime, OpenCloseCyclesLeaveNothingBehind)
{
  HostWindow host(300, 200);
  for (const bool vblank : {true, false})
  {
    auto cycle = [&]
    {
      TestEditor editor(200, 100, 18, 1.f,
                        [vblank](TestGraphicsWin& g)
                        {
                          g.SetUseVBlankThread(vblank);
                          g.SetTooltipsOn(true);
                        });
      ASSERT_NE(editor.Open(host.Parent()), nullptr);
      PumpUntil([&] { return PaintedOnce(editor); });
      editor.Close();
      PumpFor(5);
    };
    // Objects loaded once and kept for the process are created here, outside the baseline.
    cycle(); // the first opening loads what stays loaded (libraries, common controls)
    const ProcessCounts before = CountsNow();
    // A hundred cycles turn a leak of one object per cycle into a clear difference.
    for (int i = 0; i < 100; ++i)
      cycle();
    // Gives deferred destruction and thread exit time to finish before the counts are taken.
    PumpFor(100);
    const ProcessCounts after = CountsNow();
    EXPECT_FALSE(ClassRegistered());
    EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 0);
    EXPECT_EQ(after.threads, before.threads) << "vblank " << vblank;
    EXPECT_EQ(after.handles, before.handles) << "vblank " << vblank;
    EXPECT_EQ(after.gdiObjects, before.gdiObjects) << "vblank " << vblank;
    EXPECT_EQ(after.windows, before.windows) << "vblank " << vblank;
  }
}

} // namespace
} // namespace igraphics::test
