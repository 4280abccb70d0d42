#pragma once
// What every callback that a foreign loop calls (the GLib loop, a VST3 host's run loop, the
// editor window's frames and X events, the idle timer) runs its body through: an exception
// is reported on standard error and goes no further, so none reaches the loop's C code and
// the loop carries on. A callback that keeps failing is reported once, until it succeeds
// again. User-interface thread.
#include <exception>

namespace iplug {

class CallbackGuard {
 public:
  // where names the callback in the report; a string of static storage.
  explicit CallbackGuard(const char* where) noexcept : mWhere(where) {}

  // Runs body; false when it threw.
  template <class Body>
  bool Run(Body&& body) noexcept {
    try {
      body();
      mFailing = false;
      return true;
    } catch (...) {
      Report(std::current_exception());
      return false;
    }
  }

 private:
  void Report(const std::exception_ptr& error) noexcept;

  const char* mWhere;
  bool mFailing = false;
};

}  // namespace iplug
