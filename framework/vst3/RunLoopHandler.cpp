#include "RunLoopHandler.h"

namespace iplug {

namespace Linux = Steinberg::Linux;

Steinberg::tresult PLUGIN_API RunLoopHandler::queryInterface(const Steinberg::TUID interfaceId, void** obj) noexcept {
  using Steinberg::FUnknownPrivate::iidEqual;
  if (!obj) return Steinberg::kInvalidArgument;
  if (iidEqual(interfaceId, Steinberg::FUnknown::iid) || iidEqual(interfaceId, Linux::ITimerHandler::iid)) {
    *obj = static_cast<Linux::ITimerHandler*>(this);
  } else if (iidEqual(interfaceId, Linux::IEventHandler::iid)) {
    *obj = static_cast<Linux::IEventHandler*>(this);
  } else {
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  addRef();
  return Steinberg::kResultOk;
}

RunLoopRegistration::RunLoopRegistration(Steinberg::IPtr<Linux::IRunLoop> runLoop, std::function<void()> callback,
                                         bool timer)
    : mRunLoop(std::move(runLoop)),
      mHandler(Steinberg::owned(
          new RunLoopHandler(std::move(callback), timer ? "VST3 run-loop timer callback" : "VST3 run-loop event callback"))),
      mTimer(timer) {}

std::unique_ptr<RunLoopRegistration> RunLoopRegistration::Timer(Steinberg::IPtr<Linux::IRunLoop> runLoop, int periodMs,
                                                                std::function<void()> callback) {
  if (!runLoop || periodMs <= 0) return nullptr;
  std::unique_ptr<RunLoopRegistration> r(new RunLoopRegistration(std::move(runLoop), std::move(callback), true));
  r->mRegistered =
      r->mRunLoop->registerTimer(r->mHandler, static_cast<Linux::TimerInterval>(periodMs)) == Steinberg::kResultOk;
  return r->mRegistered ? std::move(r) : nullptr;
}

std::unique_ptr<RunLoopRegistration> RunLoopRegistration::Watch(Steinberg::IPtr<Linux::IRunLoop> runLoop, int fd,
                                                                std::function<void()> callback) {
  if (!runLoop || fd < 0) return nullptr;
  std::unique_ptr<RunLoopRegistration> r(new RunLoopRegistration(std::move(runLoop), std::move(callback), false));
  r->mRegistered = r->mRunLoop->registerEventHandler(r->mHandler, fd) == Steinberg::kResultOk;
  return r->mRegistered ? std::move(r) : nullptr;
}

RunLoopRegistration::~RunLoopRegistration() {
  mHandler->Detach();
  if (!mRegistered) return;
  if (mTimer) {
    mRunLoop->unregisterTimer(mHandler);
  } else {
    mRunLoop->unregisterEventHandler(mHandler);
  }
}

}  // namespace iplug
