#pragma once
// What a VST3 host's Linux run loop calls back, and how it is registered. RunLoopHandler is
// a reference-counted handler that is both a timer handler and a file-descriptor event
// handler and forwards either call to one function until detached; RunLoopRegistration
// keeps one registered, as a timer or for a descriptor, until it is destroyed. Shared by
// RunLoopTimers and RunLoopEvents. User-interface thread (the host's run loop); reference
// counting may come from any thread. Periods in milliseconds.
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "CallbackGuard.h"
#include "IEventSource.h"
#include "ITimer.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

namespace iplug {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"  // deleted by release() only

class RunLoopHandler final : public Steinberg::Linux::ITimerHandler, public Steinberg::Linux::IEventHandler {
 public:
  RunLoopHandler(std::function<void()> callback, const char* what)
      : mCallback(std::move(callback)), mGuard(what) {}

  // Nothing the callback throws reaches the host: it is reported on standard error, and
  // the handler stays registered.
  void PLUGIN_API onTimer() noexcept override { Call(); }
  void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor) noexcept override { Call(); }
  // The callback never runs again. It may be called from inside the callback (a timer
  // stopped by its own tick): the callback lives on until the handler is released.
  void Detach() noexcept { mDetached = true; }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) noexcept override;
  Steinberg::uint32 PLUGIN_API addRef() noexcept override { return ++mRefCount; }
  Steinberg::uint32 PLUGIN_API release() noexcept override {
    const Steinberg::uint32 left = --mRefCount;
    if (left == 0) delete this;
    return left;
  }

 private:
  ~RunLoopHandler() = default;
  void Call() noexcept {
    if (mDetached || !mCallback) return;
    addRef();  // the callback may drop every other reference
    mGuard.Run(mCallback);
    release();
  }

  std::atomic<Steinberg::uint32> mRefCount{1};
  std::function<void()> mCallback;
  CallbackGuard mGuard;
  bool mDetached = false;
};

#pragma GCC diagnostic pop

class RunLoopRegistration final : public ITimer, public IEventWatch {
 public:
  // A handler calling callback every periodMs, or whenever fd is readable; null when the
  // run loop refuses it.
  static std::unique_ptr<RunLoopRegistration> Timer(Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop, int periodMs,
                                                    std::function<void()> callback);
  static std::unique_ptr<RunLoopRegistration> Watch(Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop, int fd,
                                                    std::function<void()> callback);
  // Detaches the handler and unregisters it.
  ~RunLoopRegistration() override;
  RunLoopRegistration(const RunLoopRegistration&) = delete;
  RunLoopRegistration& operator=(const RunLoopRegistration&) = delete;

 private:
  RunLoopRegistration(Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop, std::function<void()> callback, bool timer);

  Steinberg::IPtr<Steinberg::Linux::IRunLoop> mRunLoop;
  Steinberg::IPtr<RunLoopHandler> mHandler;
  bool mTimer;
  bool mRegistered = false;
};

}  // namespace iplug
