#pragma once
// The framework's timers on a VST3 host's Linux run loop (Steinberg::Linux::IRunLoop), the
// plug-in's user-interface thread loop: no thread of our own. The host calls the ticks,
// and every registering and unregistering happens, on the user-interface thread.
// Periods in milliseconds.
#include <functional>
#include <memory>

#include "ITimer.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

namespace iplug {

class RunLoopTimers : public ITimerFactory {
 public:
  // Holds a reference to the run loop for as long as it or one of its timers lives.
  explicit RunLoopTimers(Steinberg::Linux::IRunLoop* runLoop) : mRunLoop(runLoop) {}

  // Registers a timer handler with the run loop; null when the run loop refuses it.
  // Destroying the timer unregisters it; onTick never runs afterwards.
  std::unique_ptr<ITimer> StartTimer(int periodMs, std::function<void()> onTick) override;

 private:
  Steinberg::IPtr<Steinberg::Linux::IRunLoop> mRunLoop;
};

}  // namespace iplug
