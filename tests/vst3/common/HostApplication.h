#pragma once
// The host side of the tests: the host context handed to initialize (IHostApplication),
// frames that record the view's resize requests, and component handlers that record what
// the plug-in tells the host, with or without the host's context menus. The platform's host
// loop follows at the end (TestHost.h: on Linux a run loop whose timers and file-descriptor
// events the test fires by hand, on Windows the thread's message loop).
#include <algorithm>
#include <vector>

#include "HostObject.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

namespace vst3test {

inline Steinberg::tresult HostName(Steinberg::Vst::String128 name) {
  const char16_t text[] = u"Orvel test host";
  std::copy(std::begin(text), std::end(text), name);
  return Steinberg::kResultOk;
}

template <class Base>
class HostApplicationOf : public Base {
 public:
  Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override { return HostName(name); }
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** obj) override {
    if (obj) *obj = nullptr;
    return Steinberg::kNotImplemented;
  }
};

using HostApplication = HostApplicationOf<HostObject<Steinberg::Vst::IHostApplication>>;

// A view's frame: records the sizes the view asks for and, as hosts do, resizes the view
// to each at once (onSize).
template <class Base>
class PlugFrameOf : public Base {
 public:
  Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override {
    if (!view || !newSize) return Steinberg::kInvalidArgument;
    resizes.push_back(*newSize);
    view->onSize(newSize);
    return Steinberg::kResultOk;
  }
  std::vector<Steinberg::ViewRect> resizes;
};

using PlugFrame = PlugFrameOf<HostObject<Steinberg::IPlugFrame>>;

struct HandlerEvent {
  enum EKind { kBegin, kPerform, kEnd, kRestart };
  EKind kind;
  Steinberg::int64 value;  // parameter ID, or the restart flags
  double normalized = -1.0;
  bool operator==(const HandlerEvent&) const = default;
};

template <class... Extra>
class RecordingHandler : public HostObject<Steinberg::Vst::IComponentHandler, Extra...> {
 public:
  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override {
    events.push_back({HandlerEvent::kBegin, id});
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override {
    events.push_back({HandlerEvent::kPerform, id, value});
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override {
    events.push_back({HandlerEvent::kEnd, id});
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override {
    events.push_back({HandlerEvent::kRestart, flags});
    return Steinberg::kResultOk;
  }
  int Restarts(Steinberg::int32 flag) const {
    int n = 0;
    for (const HandlerEvent& e : events) n += e.kind == HandlerEvent::kRestart && (e.value & flag) != 0;
    return n;
  }

  std::vector<HandlerEvent> events;
};

// A component handler without context menus.
using ComponentHandler = RecordingHandler<>;

// The host's context menu: empty, it records where it pops up.
class HostContextMenu : public HostObject<Steinberg::Vst::IContextMenu> {
 public:
  Steinberg::int32 PLUGIN_API getItemCount() override { return 0; }
  Steinberg::tresult PLUGIN_API getItem(Steinberg::int32, Item&, Steinberg::Vst::IContextMenuTarget**) override {
    return Steinberg::kInvalidArgument;
  }
  Steinberg::tresult PLUGIN_API addItem(const Item&, Steinberg::Vst::IContextMenuTarget*) override {
    return Steinberg::kNotImplemented;
  }
  Steinberg::tresult PLUGIN_API removeItem(const Item&, Steinberg::Vst::IContextMenuTarget*) override {
    return Steinberg::kNotImplemented;
  }
  Steinberg::tresult PLUGIN_API popup(Steinberg::UCoord x, Steinberg::UCoord y) override {
    popups.push_back({x, y});
    return Steinberg::kResultOk;
  }
  struct Point {
    Steinberg::UCoord x, y;
    bool operator==(const Point&) const = default;
  };
  std::vector<Point> popups;
};

// A component handler that offers the host's context menus (IComponentHandler3).
class MenuComponentHandler : public RecordingHandler<Steinberg::Vst::IComponentHandler3> {
 public:
  Steinberg::Vst::IContextMenu* PLUGIN_API createContextMenu(Steinberg::IPlugView* view,
                                                             const Steinberg::Vst::ParamID* paramID) override {
    menuRequests.push_back({view, paramID ? static_cast<Steinberg::int64>(*paramID) : -1});
    menu.addRef();
    return &menu;
  }
  struct MenuRequest {
    Steinberg::IPlugView* view;
    Steinberg::int64 paramId;  // -1 for none
    bool operator==(const MenuRequest&) const = default;
  };
  std::vector<MenuRequest> menuRequests;
  HostContextMenu menu;
};

}  // namespace vst3test

// The platform's host loop (tests/vst3/common/<platform>/TestHost.h): TestHost, the host
// context of the test host's instances.
#include "TestHost.h"
