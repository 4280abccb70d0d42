#include "RunLoopEvents.h"

#include <utility>

#include "RunLoopHandler.h"

namespace iplug {

std::unique_ptr<IEventWatch> RunLoopEvents::WatchReadable(int fd, std::function<void()> onReadable) {
  return RunLoopRegistration::Watch(mRunLoop, fd, std::move(onReadable));
}

}  // namespace iplug
