#pragma once
// The host side of the tests: the host context handed to initialize (IHostApplication), a
// Linux run loop whose timers and file-descriptor events the test fires by hand (on the
// host context or on a view's frame), frames that record the view's resize requests, and
// component handlers that record what the plug-in tells the host, with or without the
// host's context menus.
#include <poll.h>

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

// A host object of the given interfaces that also offers a Linux run loop. The test turns
// the loop: FireTimers and FireEvents as the loop would when due, or Turn for real
// descriptors.
template <class... Faces>
class RunLoopObject : public HostObject<Faces..., Steinberg::Linux::IRunLoop> {
 public:
  Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                     Steinberg::Linux::FileDescriptor fd) override {
    if (!handler) return Steinberg::kInvalidArgument;
    handler->addRef();
    eventHandlers.push_back({handler, fd});
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override {
    for (auto it = eventHandlers.begin(); it != eventHandlers.end(); ++it) {
      if (it->handler != handler) continue;
      eventHandlers.erase(it);
      handler->release();
      return Steinberg::kResultOk;
    }
    return Steinberg::kInvalidArgument;
  }
  Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                              Steinberg::Linux::TimerInterval milliseconds) override {
    if (!handler) return Steinberg::kInvalidArgument;
    handler->addRef();
    timers.push_back({handler, milliseconds});
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override {
    for (auto it = timers.begin(); it != timers.end(); ++it) {
      if (it->handler != handler) continue;
      timers.erase(it);
      handler->release();
      return Steinberg::kResultOk;
    }
    return Steinberg::kInvalidArgument;
  }

  // Runs every registered timer once, as the loop would when they are due.
  void FireTimers() {
    const std::vector<Timer> due = timers;
    for (const Timer& timer : due)
      if (Registered(timers, timer.handler)) timer.handler->onTimer();  // not unregistered by an earlier one
  }

  // Tells every handler registered for fd that it is readable, as the loop would.
  void FireEvents(Steinberg::Linux::FileDescriptor fd) {
    const std::vector<EventHandler> registered = eventHandlers;
    for (const EventHandler& entry : registered)
      if (entry.fd == fd && Registered(eventHandlers, entry.handler)) entry.handler->onFDIsSet(fd);
  }

  // One turn of the loop: waits up to waitMs for a registered descriptor to become
  // readable, fires the handlers of those that are, then every timer.
  void Turn(int waitMs) {
    std::vector<pollfd> fds;
    for (const EventHandler& entry : eventHandlers) fds.push_back({entry.fd, POLLIN, 0});
    if (!fds.empty() && poll(fds.data(), fds.size(), waitMs) > 0) {
      for (const pollfd& p : fds)
        if (p.revents != 0) FireEvents(p.fd);
    }
    FireTimers();
  }

  struct Timer {
    Steinberg::Linux::ITimerHandler* handler;
    Steinberg::Linux::TimerInterval milliseconds;
  };
  std::vector<Timer> timers;
  struct EventHandler {
    Steinberg::Linux::IEventHandler* handler;
    Steinberg::Linux::FileDescriptor fd;
  };
  std::vector<EventHandler> eventHandlers;

 private:
  template <class Entry, class Handler>
  static bool Registered(const std::vector<Entry>& entries, Handler* handler) {
    for (const Entry& e : entries)
      if (e.handler == handler) return true;
    return false;
  }
};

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
using RunLoopHost = HostApplicationOf<RunLoopObject<Steinberg::Vst::IHostApplication>>;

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
using RunLoopFrame = PlugFrameOf<RunLoopObject<Steinberg::IPlugFrame>>;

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
