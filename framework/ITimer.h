#pragma once
// Repeating timers on the user-interface thread, driven by the platform's loop (a GLib main
// loop in the standalone program, the host's run loop in the VST3 plug-in); the framework
// starts no threads of its own. Periods in milliseconds.
#include <functional>
#include <memory>

namespace iplug {

// A running timer; destroying it stops it, and its callback never runs afterwards.
class ITimer {
 public:
  virtual ~ITimer() = default;
};

// Implemented by the loop that drives the timers.
class ITimerFactory {
 public:
  virtual ~ITimerFactory() = default;
  // Calls onTick about every periodMs on the user-interface thread until the returned
  // timer is destroyed, which onTick may do itself. Null when the loop cannot run a timer.
  // An exception from onTick is reported on standard error and goes no further; the timer
  // goes on ticking (CallbackGuard).
  virtual std::unique_ptr<ITimer> StartTimer(int periodMs, std::function<void()> onTick) = 0;
};

}  // namespace iplug
