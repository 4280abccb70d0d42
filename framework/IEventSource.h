#pragma once
// Watches on file descriptors (an X server connection, a pipe), driven by the platform's
// loop alongside its timers (ITimer.h): a GLib main loop in the standalone program, the
// host's run loop in the VST3 plug-in. The framework starts no threads of its own; every
// callback runs on the user-interface thread.
#include <functional>
#include <memory>

namespace iplug {

// A running watch; destroying it stops it, and its callback never runs afterwards.
class IEventWatch {
 public:
  virtual ~IEventWatch() = default;
};

// Implemented by the loop that drives the watches.
class IEventSource {
 public:
  virtual ~IEventSource() = default;
  // Calls onReadable on the user-interface thread whenever fd has data to read (or has
  // been closed by its other end) until the returned watch is destroyed, which onReadable
  // may do itself. The descriptor stays the caller's and must outlive the watch. Null when
  // the loop cannot watch it. An exception from onReadable is reported on standard error
  // and goes no further; the watch goes on (CallbackGuard).
  virtual std::unique_ptr<IEventWatch> WatchReadable(int fd, std::function<void()> onReadable) = 0;
};

}  // namespace iplug
