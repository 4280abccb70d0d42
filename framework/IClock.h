#pragma once
// A monotonic clock in nanoseconds. The framework's MonotonicClock is the system's; tests
// inject their own. Any thread.
#include <cstdint>

namespace iplug {

class IClock {
 public:
  virtual ~IClock() = default;
  // Nanoseconds since an arbitrary start; never goes backwards.
  virtual std::int64_t NowNs() const noexcept = 0;
};

// The process-wide system monotonic clock.
const IClock& MonotonicClock() noexcept;

}  // namespace iplug
