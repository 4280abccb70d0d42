#pragma once
// The framework's timers and file-descriptor watches on a GLib main context: the standalone
// program's loop (GTK runs it). No thread of our own; every callback runs in the thread that
// iterates the context, the user-interface thread. Periods in milliseconds.
#include <functional>
#include <memory>

#include "IEventSource.h"
#include "ITimer.h"

typedef struct _GMainContext GMainContext;

namespace iplug {

class GLibLoop : public ITimerFactory, public IEventSource {
 public:
  // Sources go to context; null means the global default context, which GTK iterates.
  // The context must outlive every timer and watch.
  explicit GLibLoop(GMainContext* context = nullptr) : mContext(context) {}

  // A timeout source; destroying the timer removes it, also from inside its own tick.
  std::unique_ptr<ITimer> StartTimer(int periodMs, std::function<void()> onTick) override;
  // A Unix file-descriptor source for input, hang-up and errors; destroying the watch
  // removes it, also from inside its own callback.
  std::unique_ptr<IEventWatch> WatchReadable(int fd, std::function<void()> onReadable) override;

 private:
  GMainContext* mContext;
};

}  // namespace iplug
