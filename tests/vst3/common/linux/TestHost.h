#pragma once
// The test host's loop on Linux: a run loop (Steinberg::Linux::IRunLoop) whose timers and
// file-descriptor events the test fires by hand, on the host context or on a view's frame.
#include <poll.h>

#include <vector>

#include "HostApplication.h"

namespace vst3test {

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

using RunLoopHost = HostApplicationOf<RunLoopObject<Steinberg::Vst::IHostApplication>>;
using RunLoopFrame = PlugFrameOf<RunLoopObject<Steinberg::IPlugFrame>>;

// The host context of the test host's instances.
using TestHost = RunLoopHost;

}  // namespace vst3test
