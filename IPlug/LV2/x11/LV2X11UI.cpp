/*
 * Implements the LV2 UI binary's entry points for an X11 editor. LV2UIDescriptorAt gives the host
 * one descriptor per bundle, and its callbacks wrap LV2X11UI in try/catch so no exception reaches
 * the host. Create matches the plug-in URI, gathers the host's features, builds a private plug-in
 * object and opens its editor. PortEvent then feeds control values and feedback atoms into that
 * object, while WritePort, Touch and Resize carry the editor's requests back. mWritten links
 * WritePort to PortEvent so the host's echo of the UI's own write is dropped.
 */
#include "IPlug/LV2/x11/LV2X11UI.h"

#include "IPlug/HostParamChange.h"
#include "IPlug/ISender.h"
#include "graphics/x11/IGraphicsX11.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>

namespace iplug
{
namespace
{
// Compares bitwise, so 0.0 and -0.0 differ and a NaN slot matches only an identical NaN pattern.
bool SameBits(float a, float b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

LV2X11UI::~LV2X11UI()
{
  // Also runs when Create abandons a half-built UI; mPlug is null there if the factory failed. The
  // editor closes before the UI host is cleared.
  if (mPlug)
  {
    mPlug->CloseEditorView();
    mPlug->SetUIHost(nullptr);
  }
}

LV2X11UI* LV2X11UI::Create(const LV2Bundle& bundle, const char* pluginURI, LV2UI_Write_Function write,
                           LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
  const LV2PluginDefinition* plugin = nullptr;
  // A null pluginURI skips the search and fails below; with duplicate URIs the last definition
  // wins.
  for (int i = 0; i < bundle.mNPlugins && pluginURI; ++i)
    if (!std::strcmp(bundle.mPlugins[i].mURI, pluginURI))
      plugin = &bundle.mPlugins[i];
  if (!plugin)
  {
    std::fprintf(stderr, "%s: no UI for the plug-in %s\n", bundle.mUIURI, pluginURI ? pluginURI : "(none)");
    return nullptr;
  }
  void* parent = nullptr;
  LV2_URID_Map* map = nullptr;
  std::unique_ptr<LV2X11UI> ui(new LV2X11UI());
  // The feature list ends at a null entry; without ui:parent, parent stays null.
  for (const LV2_Feature* const* f = features; f && *f; ++f)
  {
    const char* uri = (*f)->URI;
    if (!uri)
      continue;
    if (!std::strcmp(uri, LV2_UI__parent))
      parent = (*f)->data;
    else if (!std::strcmp(uri, LV2_UI__resize))
      ui->mResize = static_cast<const LV2UI_Resize*>((*f)->data);
    else if (!std::strcmp(uri, LV2_UI__touch))
      ui->mTouch = static_cast<const LV2UI_Touch*>((*f)->data);
    else if (!std::strcmp(uri, LV2_URID__map))
      map = static_cast<LV2_URID_Map*>((*f)->data);
  }
  if (!map)
  {
    std::fprintf(stderr, "%s: the host offers no urid:map\n", bundle.mUIURI);
    return nullptr;
  }
  // SetUIHost must precede OpenEditorView, because the editor requests its size through Resize
  // while opening.
  ui->mPlug.reset(bundle.mCreate());
  if (!ui->mPlug)
    return nullptr;
  ui->mPorts = LV2PortLayout{ui->mPlug->NParams(), plugin->mChannels};
  ui->mURIDs = LV2FeedbackURIDs::Map(map, bundle.mProjectURI);
  ui->mWrite = write;
  ui->mController = controller;
  // One NaN slot per parameter means no write is awaiting its echo, so the host's first value for
  // each port is applied.
  ui->mWritten.assign(static_cast<size_t>(ui->mPlug->NParams()), std::numeric_limits<float>::quiet_NaN());
  ui->mPlug->SetUIHost(ui.get());

  ui->mPlug->OpenEditorView(parent);
  ui->mWindow = dynamic_cast<igraphics::IGraphicsX11*>(ui->mPlug->GetUI());
  if (!ui->mWindow || !ui->mWindow->WindowIsOpen())
  {
    std::fprintf(stderr, "%s: %s\n", bundle.mUIURI,
                 ui->mWindow ? ui->mWindow->LastError().c_str() : "the editor could not be made");
    return nullptr;
  }
  IPlugLV2* plug = ui->mPlug.get();
  // The raw plug pointer is used safely here because the destructor closes the editor before mPlug
  // is destroyed.
  ui->mWindow->SetEditorTick([plug] { plug->OnTimer(); });
  if (widget)
    *widget = reinterpret_cast<LV2UI_Widget>(static_cast<std::uintptr_t>(ui->mWindow->EditorWindow()));
  // (The editor asked the host for its size while it opened, through Resize.)
  return ui.release();
}

void LV2X11UI::PortEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
  if (!buffer)
    return;
  // Clamps before the int cast, so port 0xFFFFFFFF becomes 2^30, past any parameter index, instead
  // of a negative number.
  const int p = static_cast<int>(std::min<uint32_t>(port, 1u << 30));
  if (format == 0 && p < mPlug->NParams() && bufferSize == sizeof(float))
  {
    float value = 0.f;
    std::memcpy(&value, buffer, sizeof value);
    float& written = mWritten[static_cast<size_t>(p)];
    const bool echo = SameBits(value, written);
    // Cleared on every event, so only the first event after a write counts as its echo. If the UI
    // writes 0.5 and the host echoes 0.5, the echo is dropped; a later 0.5 from the host is
    // applied.
    written = std::numeric_limits<float>::quiet_NaN();
    if (echo || std::isnan(value))
      return;
    ApplyHostParamChange(*mPlug, p, mPlug->GetParam(p)->ToUnit(static_cast<double>(value)));
  }
  else if (format != 0 && format == mURIDs.mEventTransfer && p == mPorts.FeedbackOut())
  {
    LV2FeedbackRecord record;
    if (!ReadLV2Feedback(static_cast<const LV2_Atom*>(buffer), bufferSize, mURIDs, record))
      return;
    if (ISenderRecords* sender = mPlug->FeedbackSender(record.mSender))
      sender->PushRecord(record.mData, static_cast<int>(record.mSize));
  }
}

int LV2X11UI::Idle()
{
  return mWindow && mWindow->Idle() ? 0 : 1;
}

int LV2X11UI::HostResized(int w, int h)
{
  if (!mWindow)
    return 1;
  mWindow->OnHostResized(w, h);
  return 0;
}

void LV2X11UI::WritePort(uint32_t port, float value)
{
  // Only parameter ports are tracked for echoes; other ports are still written.
  if (port < mWritten.size())
    mWritten[port] = value;
  if (mWrite)
    mWrite(mController, port, sizeof value, 0, &value);
}

void LV2X11UI::Touch(uint32_t port, bool grabbed)
{
  if (mTouch && mTouch->touch)
    mTouch->touch(mTouch->handle, port, grabbed);
}

bool LV2X11UI::Resize(int w, int h)
{
  // True only when the host offered ui:resize and its callback returned 0.
  return mResize && mResize->ui_resize && mResize->ui_resize(mResize->handle, w, h) == 0;
}

namespace
{
struct UIDescriptor
{
  LV2UI_Descriptor mLV2;
  const LV2Bundle* mBundle;
};
// The host holds a pointer to mLV2, and Instantiate casts it back to UIDescriptor to reach the
// bundle; that cast needs mLV2 at offset 0.
static_assert(offsetof(UIDescriptor, mLV2) == 0);

LV2X11UI* UI(LV2UI_Handle handle)
{
  return static_cast<LV2X11UI*>(handle);
}

LV2UI_Handle Instantiate(const LV2UI_Descriptor* lv2, const char* pluginURI, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
  try
  {
    return LV2X11UI::Create(*reinterpret_cast<const UIDescriptor*>(lv2)->mBundle, pluginURI, write, controller, widget,
                            features);
  }
  catch (...)
  {
    return nullptr;
  }
}

void Cleanup(LV2UI_Handle handle)
{
  delete UI(handle);
}

void PortEvent(LV2UI_Handle handle, uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
  try
  {
    UI(handle)->PortEvent(port, bufferSize, format, buffer);
  }
  catch (...)
  {
  }
}

int Idle(LV2UI_Handle handle)
{
  try
  {
    return UI(handle)->Idle();
  }
  catch (...)
  {
    return 1;
  }
}

int HostResized(LV2UI_Feature_Handle handle, int w, int h)
{
  try
  {
    return UI(handle)->HostResized(w, h);
  }
  catch (...)
  {
    return 1;
  }
}

const void* ExtensionData(const char* uri)
{
  static const LV2UI_Idle_Interface sIdle = {Idle};
  static const LV2UI_Resize sResize = {nullptr, HostResized};
  if (uri && !std::strcmp(uri, LV2_UI__idleInterface))
    return &sIdle;
  if (uri && !std::strcmp(uri, LV2_UI__resize))
    return &sResize;
  return nullptr;
}
} // namespace

const LV2UI_Descriptor* LV2UIDescriptorAt(const LV2Bundle& bundle, uint32_t index)
{
  // Descriptors are never freed, so pointers handed to the host stay valid. unique_ptr keeps each
  // address stable as the vector grows, and a bundle address is registered at most once.
  static std::mutex sLock;
  static std::vector<std::unique_ptr<UIDescriptor>> sDescriptors;
  if (index != 0 || !bundle.HasUI())
    return nullptr;
  std::lock_guard<std::mutex> lock(sLock);
  for (auto& d : sDescriptors)
    if (d->mBundle == &bundle)
      return &d->mLV2;
  sDescriptors.push_back(std::make_unique<UIDescriptor>(
      UIDescriptor{{bundle.mUIURI, Instantiate, Cleanup, PortEvent, ExtensionData}, &bundle}));
  return &sDescriptors.back()->mLV2;
}
} // namespace iplug
