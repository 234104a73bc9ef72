#pragma once

#include <lilv/lilv.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace orvane::validate
{
// The host's side of a plug-in's ui:X11UI: the UI binary loaded from the bundle, each opening
// in a new X11 window of ours (the ui:parent) on $DISPLAY, with urid:map, ui:resize and
// ui:idleInterface offered and no instance-access. The host sends port events for the control
// values that changed before each idle call, as hosts do from their UI thread. Everything runs
// on one thread.
class LV2Editor
{
public:
  // [ui] Where the UI's port writes go (port index, value in the port's units).
  using WritePort = std::function<void(uint32_t port, float value)>;
  // (port index, value) of every control input, as the host has them now.
  using PortValues = std::vector<std::pair<uint32_t, float>>;

  LV2Editor(const LilvPlugin* plugin, LV2_URID_Map* map, WritePort write);
  ~LV2Editor();
  LV2Editor(const LV2Editor&) = delete;
  LV2Editor& operator=(const LV2Editor&) = delete;

  // What Problem() says when there is no display, or no X11 UI to open.
  static constexpr const char* kNoDisplay = "no display";
  static constexpr const char* kNoUI = "the plug-in declares no ui:X11UI";

  // [ui] Opens the UI; false with Problem() telling why.
  bool Open();
  // [ui] Cleans the UI up and destroys its parent window.
  void Close();
  // [ui] The port events, then the UI's idle call and the X events of the host's connection.
  void Idle(const PortValues& controls);
  // [ui] The host makes its window scale times the editor's size at opening and tells the UI
  // (its ui:resize), then idles as a host does; what went wrong, or empty when the editor's
  // window followed.
  std::string HostResize(float scale, const PortValues& controls);
  const std::string& Problem() const { return mProblem; }

private:
  bool LoadBinary();
  // The size of a child of the parent window, {0, 0} when it is gone.
  std::pair<int, int> WindowSize(unsigned long window) const;

  const LilvPlugin* mPlugin;
  LV2_URID_Map* mMap;
  WritePort mWrite;
  std::string mProblem;

  ::_XDisplay* mDisplay = nullptr; // the host's connection, for the instance's life
  void* mLibrary = nullptr;
  const LV2UI_Descriptor* mDescriptor = nullptr;
  std::string mBundlePath;
  unsigned long mParent = 0;
  unsigned long mWidget = 0;
  LV2UI_Handle mUI = nullptr;
  std::pair<int, int> mOpenedSize{0, 0};
  std::map<uint32_t, float> mSent; // the values the UI has heard, by port
  LV2UI_Resize mHostResize{};
};
} // namespace orvane::validate
