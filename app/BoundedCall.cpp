/*
 * Runs a call on a thread of its own and waits for it on a condition variable, up to a limit. The
 * state both sides touch lives in a shared PendingCall, so a detached thread can outlive the
 * caller.
 */
#include "BoundedCall.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

void RunGuarded(const std::function<void()>& call) noexcept {
  try {
    call();
  } catch (...) {
  }
}

// Shared by the caller and the call's thread: the last of them to go releases it.
struct PendingCall {
  std::function<void()> call;
  std::mutex lock;
  std::condition_variable returned;
  bool done = false;

  void Run() noexcept {
    RunGuarded(call);
    const std::lock_guard guard(lock);
    done = true;
    returned.notify_all();
  }
};

}  // namespace

bool CallWithin(std::chrono::milliseconds limit, std::function<void()> call) noexcept {
  std::shared_ptr<PendingCall> pending;
  try {
    pending = std::make_shared<PendingCall>();
  } catch (...) {
    // When there is no memory for the shared state, the call runs here, unbounded, and counts as
    // returned.
    RunGuarded(call);
    return true;
  }
  pending->call = std::move(call);
  std::thread thread;
  try {
    thread = std::thread([pending] { pending->Run(); });
  } catch (...) {
    // When no thread can be made, the call runs here, and the wait below is skipped.
    pending->Run();
    return true;
  }
  std::unique_lock guard(pending->lock);
  // The predicate covers spurious wakeups and a call that finished before the wait began.
  if (pending->returned.wait_for(guard, limit, [&] { return pending->done; })) {
    guard.unlock();
    thread.join();
    return true;
  }
  // The detached thread keeps its own copy of pending alive and ends when the call returns.
  thread.detach();
  return false;
}
