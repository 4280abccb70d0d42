#include <chrono>

#include "IClock.h"

namespace iplug {
namespace {

class SteadyClock final : public IClock {
 public:
  std::int64_t NowNs() const noexcept override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace

const IClock& MonotonicClock() noexcept {
  static const SteadyClock clock;
  return clock;
}

}  // namespace iplug
