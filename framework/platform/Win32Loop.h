#pragma once
// The framework's loop on Windows: repeating timers on the Win32 message loop of the thread
// that makes the loop (a VST3 host's user-interface thread, or the standalone program's),
// through a message-only window of the loop's own, whose WM_TIMER messages that thread's
// message loop dispatches. There are no descriptors to watch on Windows: WatchReadable
// refuses every one. No thread of its own: made, used and destroyed on one thread. Periods
// in milliseconds.
#include <memory>

#include "IEventSource.h"
#include "ITimer.h"

namespace iplug {

class Win32Loop final : public ITimerFactory, public IEventSource {
 public:
  // Null when the window cannot be made.
  static std::unique_ptr<Win32Loop> Create();
  // Destroys the window with every timer still running; their ITimer objects may outlive it.
  ~Win32Loop() override;
  Win32Loop(const Win32Loop&) = delete;
  Win32Loop& operator=(const Win32Loop&) = delete;

  // See ITimerFactory; null when Windows refuses the timer.
  std::unique_ptr<ITimer> StartTimer(int periodMs, std::function<void()> onTick) override;
  // Always null.
  std::unique_ptr<IEventWatch> WatchReadable(int fd, std::function<void()> onReadable) override;

  struct Window;

 private:
  explicit Win32Loop(std::shared_ptr<Window> window) : mWindow(std::move(window)) {}
  std::shared_ptr<Window> mWindow;
};

}  // namespace iplug
