#pragma once
// Watches on file descriptors (the editor window's X connection) on a VST3 host's Linux run
// loop (Steinberg::Linux::IRunLoop): the host calls back when a descriptor is readable; no
// thread of our own. Registering, unregistering and the callbacks all happen on the
// user-interface thread.
#include <functional>
#include <memory>

#include "IEventSource.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

namespace iplug {

class RunLoopEvents : public IEventSource {
 public:
  // Holds a reference to the run loop for as long as it or one of its watches lives.
  explicit RunLoopEvents(Steinberg::Linux::IRunLoop* runLoop) : mRunLoop(runLoop) {}

  // Registers an event handler for fd with the run loop; null when the run loop refuses
  // it. Destroying the watch unregisters it; onReadable never runs afterwards.
  std::unique_ptr<IEventWatch> WatchReadable(int fd, std::function<void()> onReadable) override;

 private:
  Steinberg::IPtr<Steinberg::Linux::IRunLoop> mRunLoop;
};

}  // namespace iplug
