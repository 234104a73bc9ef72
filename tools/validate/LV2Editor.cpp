/*
 * Hosts a plug-in's X11 user interface. lilv names the UI and its binary, the binary is loaded
 * with dlopen, and each Open creates a parent window on one lazily opened display connection and
 * instantiates the UI into it. The descriptor found on the first successful load is reused by
 * later openings. Close cleans up the UI and destroys the parent window, and does nothing when
 * neither exists. Idle forwards only control values that differ from what the UI last heard, then
 * lets the UI idle and drains the X queue, and HostResize resizes the parent from the size
 * recorded at opening and checks that the UI's window followed.
 */
#include "LV2Editor.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <thread>

#include <X11/Xlib.h>

namespace orvane::validate
{
namespace
{
// The UI's timer runs at 20 ms: an idle call later than that always finds a tick due.
constexpr auto kIdleInterval = std::chrono::milliseconds(21);
// Five idles at 21 ms give the UI about 105 ms to follow a new size.
constexpr int kIdlesAfterResize = 5;

// lilv_file_uri_parse returns an allocated path that lilv_free releases; a null URI or one that
// does not parse gives an empty string.
std::string FilePath(const LilvNode* uri)
{
  if (!uri)
    return {};
  char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
  std::string out = path ? path : "";
  lilv_free(path);
  return out;
}

// Comparing bits rather than values means a NaN matches an identical NaN and 0.0 differs from
// -0.0, so the UI hears any change in the stored pattern.
bool SameBits(float a, float b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

LV2Editor::LV2Editor(const LilvPlugin* plugin, LV2_URID_Map* map, WritePort write)
    : mPlugin(plugin), mMap(map), mWrite(std::move(write))
{
  mHostResize.handle = this;
  // The handle is this editor, so the object must stay in place while a UI holds the feature; the
  // captureless lambda converts to the plain function pointer the struct needs, and it returns
  // nonzero when there is no parent window or the size is not positive.
  mHostResize.ui_resize = [](LV2UI_Feature_Handle handle, int w, int h)
  {
    // The UI asks for its size: the host's window takes it.
    auto* editor = static_cast<LV2Editor*>(handle);
    if (!editor->mParent || w <= 0 || h <= 0)
      return 1;
    XResizeWindow(editor->mDisplay, editor->mParent, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFlush(editor->mDisplay);
    return 0;
  };
}

// The UI is cleaned up while its library is still loaded and before the display connection that
// its windows use is closed.
LV2Editor::~LV2Editor()
{
  Close();
  if (mLibrary)
    dlclose(mLibrary);
  if (mDisplay)
    XCloseDisplay(mDisplay);
}

bool LV2Editor::LoadBinary()
{
  // A failed load is not remembered, so the next Open searches again.
  if (mDescriptor)
    return true;
  std::string uri, binary;
  LilvUIs* uis = lilv_plugin_get_uis(mPlugin);
  LILV_FOREACH(uis, it, uis)
  {
    const LilvUI* ui = lilv_uis_get(uis, it);
    const LilvNodes* classes = lilv_ui_get_classes(ui);
    bool x11 = false;
    LILV_FOREACH(nodes, c, classes)
    x11 = x11 || !std::strcmp(lilv_node_as_uri(lilv_nodes_get(classes, c)), LV2_UI__X11UI);
    // Only the first UI listing ui:X11UI is used, and its own bundle path is the one later passed
    // to instantiate.
    if (x11 && uri.empty())
    {
      uri = lilv_node_as_uri(lilv_ui_get_uri(ui));
      binary = FilePath(lilv_ui_get_binary_uri(ui));
      mBundlePath = FilePath(lilv_ui_get_bundle_uri(ui));
    }
  }
  lilv_uis_free(uis);
  if (uri.empty())
  {
    mProblem = kNoUI;
    return false;
  }
  // Kept mapped after dlclose, as hosts keep UI libraries: the library's process-wide caches (fonts,
  // pictures) stay reachable instead of looking leaked once its code is gone.
  mLibrary = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  const auto entry =
      mLibrary ? reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(mLibrary, "lv2ui_descriptor")) : nullptr;
  if (!entry)
  {
    const char* why = dlerror();
    mProblem = binary + ": " + (why ? why : "no lv2ui_descriptor");
    return false;
  }
  // The descriptor function is called with rising indices until it returns null; if several
  // descriptors carry the URI, the last one is kept.
  for (uint32_t i = 0; const LV2UI_Descriptor* d = entry(i); ++i)
    if (d->URI && uri == d->URI)
      mDescriptor = d;
  if (!mDescriptor)
    mProblem = binary + " has no descriptor for " + uri;
  return mDescriptor != nullptr;
}

bool LV2Editor::Open()
{
  // Any earlier UI is torn down first, so calling Open twice leaves a single UI.
  Close();
  // The display is opened once and kept for later openings; a failure sets kNoDisplay, which the
  // plug-in side treats as nothing to open.
  if (!mDisplay && !(mDisplay = XOpenDisplay(nullptr)))
  {
    mProblem = kNoDisplay;
    return false;
  }
  if (!LoadBinary())
    return false;
  // The parent starts at 100 x 100, and a ui:resize request from the UI resizes it through
  // mHostResize.
  mParent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 100, 100, 0, 0, 0);
  XMapWindow(mDisplay, mParent);
  // Synced so that the server knows the parent window before the UI creates a child of it.
  XSync(mDisplay, False);

  const LV2_Feature map{LV2_URID__map, mMap};
  const LV2_Feature parent{LV2_UI__parent, reinterpret_cast<void*>(mParent)};
  const LV2_Feature resize{LV2_UI__resize, &mHostResize};
  // Offered with no data: the feature only tells the UI that the host will call its idle
  // interface.
  const LV2_Feature idle{LV2_UI__idleInterface, nullptr};
  const LV2_Feature* features[] = {&map, &parent, &resize, &idle, nullptr};
  const LV2UI_Write_Function write =
      [](LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
  {
    auto* editor = static_cast<LV2Editor*>(controller);
    float value = 0.f;
    // Only float writes (format 0, four bytes) are passed on; any other protocol is ignored.
    if (format != 0 || size != sizeof value || !buffer)
      return;
    std::memcpy(&value, buffer, sizeof value);
    editor->mSent[port] = value; // the UI knows its own value: no echo
    editor->mWrite(port, value);
  };
  LV2UI_Widget widget = nullptr;
  // Cleared so that the new UI receives every control value at its first Idle.
  mSent.clear();
  mUI = mDescriptor->instantiate(mDescriptor, lilv_node_as_uri(lilv_plugin_get_uri(mPlugin)), mBundlePath.c_str(),
                                 write, this, &widget, features);
  mWidget = reinterpret_cast<unsigned long>(widget);
  // A UI that instantiated but gave no window is cleaned up by Close, which also destroys the
  // parent.
  if (!mUI || !mWidget)
  {
    mProblem = mUI ? "the UI gave no window" : "the UI did not instantiate";
    Close();
    return false;
  }
  XSync(mDisplay, False);
  // The synced size becomes the base for HostResize: an 800 x 600 window at scale 1.5 asks for
  // 1200 x 900.
  mOpenedSize = WindowSize(mWidget);
  return true;
}

void LV2Editor::Close()
{
  if (mUI)
    mDescriptor->cleanup(mUI);
  mUI = nullptr;
  mWidget = 0;
  if (mParent)
  {
    // Destroying the parent also destroys the UI's window beneath it.
    XDestroyWindow(mDisplay, mParent);
    XSync(mDisplay, False);
  }
  mParent = 0;
}

void LV2Editor::Idle(const PortValues& controls)
{
  if (!mUI)
    return;
  for (const auto& [port, value] : controls)
  {
    const auto sent = mSent.find(port);
    // Skipped when the UI already heard the same bits, whether they were sent here or written by
    // the UI itself.
    if (sent != mSent.end() && SameBits(sent->second, value))
      continue;
    mSent[port] = value;
    mDescriptor->port_event(mUI, port, sizeof value, 0, &value);
  }
  // The idle interface is looked up on every call; a UI without one gets only port events.
  if (const auto* idle = static_cast<const LV2UI_Idle_Interface*>(mDescriptor->extension_data(LV2_UI__idleInterface)))
    idle->idle(mUI);
  // Events on the host's connection are read and discarded so that its queue does not grow.
  while (XPending(mDisplay) > 0)
  {
    XEvent event;
    XNextEvent(mDisplay, &event);
  }
}

std::string LV2Editor::HostResize(float scale, const PortValues& controls)
{
  if (!mUI)
    return "no editor is open";
  const auto* resize = static_cast<const LV2UI_Resize*>(mDescriptor->extension_data(LV2_UI__resize));
  if (!resize || !resize->ui_resize)
    return "the UI takes no size from the host (no ui:resize interface)";
  const int w = static_cast<int>(std::lround(scale * static_cast<float>(mOpenedSize.first)));
  const int h = static_cast<int>(std::lround(scale * static_cast<float>(mOpenedSize.second)));
  // The host window takes the new size and is synced before the UI's own ui:resize is called.
  XResizeWindow(mDisplay, mParent, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XSync(mDisplay, False);
  if (resize->ui_resize(mUI, w, h) != 0)
    return "the UI refused the host's size " + std::to_string(w) + " x " + std::to_string(h);
  // Idling between the sleeps lets the UI's timer handle the new size before the window is
  // measured.
  for (int i = 0; i < kIdlesAfterResize; ++i)
  {
    std::this_thread::sleep_for(kIdleInterval);
    Idle(controls);
  }
  XSync(mDisplay, False);
  // A widget that is no longer a child of the parent reads as 0 x 0 and so fails the comparison.
  const auto [gotW, gotH] = WindowSize(mWidget);
  if (gotW != w || gotH != h)
    return "the host made its window " + std::to_string(w) + " x " + std::to_string(h) + ", the editor's is " +
           std::to_string(gotW) + " x " + std::to_string(gotH);
  return {};
}

std::pair<int, int> LV2Editor::WindowSize(unsigned long window) const
{
  // Asked only of a child of our window that still exists: an X error on a gone window would go
  // to the process's one error handler.
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  bool present = false;
  // XQueryTree allocates the child list, which is freed below even when the widget is not among
  // it.
  if (mParent && XQueryTree(mDisplay, mParent, &root, &parent, &children, &n))
    for (unsigned i = 0; i < n; ++i)
      present = present || children[i] == window;
  if (children)
    XFree(children);
  XWindowAttributes attributes{};
  if (!present || !XGetWindowAttributes(mDisplay, window, &attributes))
    return {0, 0};
  return {attributes.width, attributes.height};
}
} // namespace orvane::validate
