#include "RunLoopTimers.h"

#include <utility>

#include "RunLoopHandler.h"

namespace iplug {

std::unique_ptr<ITimer> RunLoopTimers::StartTimer(int periodMs, std::function<void()> onTick) {
  return RunLoopRegistration::Timer(mRunLoop, periodMs, std::move(onTick));
}

}  // namespace iplug
