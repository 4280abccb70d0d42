#include "RunLoopTimers.h"

#include <atomic>
#include <utility>

namespace iplug {

namespace {

using Steinberg::tresult;
using Steinberg::uint32;
namespace Linux = Steinberg::Linux;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"  // deleted by release() only

// What the run loop calls: a reference-counted handler that forwards to onTick until the
// timer that owns it detaches it.
class TimerHandler final : public Linux::ITimerHandler {
 public:
  explicit TimerHandler(std::function<void()> onTick) : mTick(std::move(onTick)) {}

  // onTick must not throw (ITimerFactory); were it to, noexcept ends the process here
  // rather than let the exception into the host.
  void PLUGIN_API onTimer() noexcept override {
    if (mTick) mTick();
  }
  void Detach() noexcept { mTick = nullptr; }

  tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) noexcept override {
    if (!obj) return Steinberg::kInvalidArgument;
    if (Steinberg::FUnknownPrivate::iidEqual(interfaceId, Steinberg::FUnknown::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(interfaceId, Linux::ITimerHandler::iid)) {
      addRef();
      *obj = static_cast<Linux::ITimerHandler*>(this);
      return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  uint32 PLUGIN_API addRef() noexcept override { return ++mRefCount; }
  uint32 PLUGIN_API release() noexcept override {
    const uint32 left = --mRefCount;
    if (left == 0) delete this;
    return left;
  }

 private:
  ~TimerHandler() = default;

  std::atomic<uint32> mRefCount{1};
  std::function<void()> mTick;
};

#pragma GCC diagnostic pop

class RunLoopTimer final : public ITimer {
 public:
  RunLoopTimer(Steinberg::IPtr<Linux::IRunLoop> runLoop, Steinberg::IPtr<TimerHandler> handler)
      : mRunLoop(std::move(runLoop)), mHandler(std::move(handler)) {}
  ~RunLoopTimer() override {
    mHandler->Detach();
    if (mRegistered) mRunLoop->unregisterTimer(mHandler);
  }
  bool Register(int periodMs) {
    mRegistered = mRunLoop->registerTimer(mHandler, static_cast<Linux::TimerInterval>(periodMs)) == Steinberg::kResultOk;
    return mRegistered;
  }

 private:
  Steinberg::IPtr<Linux::IRunLoop> mRunLoop;
  Steinberg::IPtr<TimerHandler> mHandler;
  bool mRegistered = false;
};

}  // namespace

std::unique_ptr<ITimer> RunLoopTimers::StartTimer(int periodMs, std::function<void()> onTick) {
  if (!mRunLoop || periodMs <= 0) return nullptr;
  auto timer = std::make_unique<RunLoopTimer>(mRunLoop, Steinberg::owned(new TimerHandler(std::move(onTick))));
  if (!timer->Register(periodMs)) return nullptr;
  return timer;
}

}  // namespace iplug
