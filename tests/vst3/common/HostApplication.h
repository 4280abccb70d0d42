#pragma once
// The host context handed to initialize (IHostApplication), a component handler that
// records what the plug-in tells the host, and a host whose context also offers a Linux
// run loop whose timers and file-descriptor events the test fires by hand.
#include <vector>

#include "HostObject.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

namespace vst3test {

inline Steinberg::tresult HostName(Steinberg::Vst::String128 name) {
  const char16_t text[] = u"Orvel test host";
  std::copy(std::begin(text), std::end(text), name);
  return Steinberg::kResultOk;
}

class HostApplication : public HostObject<Steinberg::Vst::IHostApplication> {
 public:
  Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override { return HostName(name); }
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** obj) override {
    if (obj) *obj = nullptr;
    return Steinberg::kNotImplemented;
  }
};

class RunLoopHost : public HostObject<Steinberg::Vst::IHostApplication, Steinberg::Linux::IRunLoop> {
 public:
  Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override { return HostName(name); }
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** obj) override {
    if (obj) *obj = nullptr;
    return Steinberg::kNotImplemented;
  }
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
    for (const Timer& timer : due) timer.handler->onTimer();
  }

  // Tells every handler registered for fd that it is readable, as the loop would.
  void FireEvents(Steinberg::Linux::FileDescriptor fd) {
    const std::vector<EventHandler> registered = eventHandlers;
    for (const EventHandler& entry : registered)
      if (entry.fd == fd) entry.handler->onFDIsSet(fd);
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
};

struct HandlerEvent {
  enum EKind { kBegin, kPerform, kEnd, kRestart };
  EKind kind;
  Steinberg::int64 value;  // parameter ID, or the restart flags
  double normalized = -1.0;
  bool operator==(const HandlerEvent&) const = default;
};

class ComponentHandler : public HostObject<Steinberg::Vst::IComponentHandler> {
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

}  // namespace vst3test
